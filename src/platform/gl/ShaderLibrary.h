#pragma once
// The compiled programs behind the engine's shader names, one per pass, built on first use. A name with
// no GLSL file, or one that does not compile here, is unsupported: the engine's Shader says so (effects
// check it) and draws with it fall back to a plain copy or are skipped, with one error line each.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gl/Program.h"
#include "platform/gl/ShaderFiles.h"

namespace engine::gl {

class ShaderLibrary {
public:
    struct Entry {
        std::vector<std::unique_ptr<Program>> passes;
        DrawState state;
        std::string error;  // empty when every pass built
        bool ok() const { return error.empty(); }
    };

    // Tells the engine's shaders which names this device runs (and takes it back when destroyed).
    ShaderLibrary();
    ~ShaderLibrary();
    ShaderLibrary(const ShaderLibrary&) = delete;
    ShaderLibrary& operator=(const ShaderLibrary&) = delete;

    // Every pass of the shader called `name` ("Standard", "UnderWater/Fisheye"). Never null; check ok().
    const Entry& get(std::string_view name);
    const Program* pass(std::string_view name, int pass);
    // The one program for a run of one-sample passes (ShaderFiles.h, foldedSources), by shader name and
    // pass, built on first use; null (and said once) when they do not fold.
    const Program* folded(const std::vector<std::pair<std::string, int>>& passes);

private:
    std::map<std::string, Entry, std::less<>> entries_;
    std::map<std::string, std::unique_ptr<Program>, std::less<>> folded_;
};

// Builds one shader file's every pass; the entry's error names the file, the pass and the log.
ShaderLibrary::Entry buildShaderFile(std::string_view path);

}  // namespace engine::gl
