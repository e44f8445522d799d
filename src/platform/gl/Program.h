#pragma once
// A linked GLSL program and the uniforms it reads. Needs the window's context current.

#include "platform/gl/GlApi.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/gl/ShaderFiles.h"

namespace engine::gl {

class Program {
public:
    // One active uniform, with the value it had right after linking (its initial value from the shader
    // file, else zero), so a draw can put back what an earlier draw changed.
    struct Uniform {
        std::string name;  // without "[0]" for arrays
        GLenum type = 0;
        GLint location = -1;
        GLint size = 1;
        Vec4 initial{0.0f};
        Mat4 initialMatrix{1.0f};
    };

    // Compiles, links and sets the uniforms' initial values; on failure null, with the compiler's or
    // linker's log in `error`. Leaves the program that was in use in use.
    static std::unique_ptr<Program> build(const std::string& vertex, const std::string& fragment,
                                          const std::string& label, std::string* error,
                                          const std::vector<UniformDefault>& defaults = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    GLuint id() const { return id_; }
    const std::string& label() const { return label_; }
    void use() const { glUseProgram(id_); }

    const std::vector<Uniform>& uniforms() const { return uniforms_; }
    GLint location(std::string_view name) const;  // -1 when the program does not read it

    // Setters for the program in use; a name the program does not read is ignored.
    void set(std::string_view name, float v) const;
    void set(std::string_view name, int v) const;
    void set(std::string_view name, Vec2 v) const;
    void set(std::string_view name, Vec3 v) const;
    void set(std::string_view name, Vec4 v) const;
    void set(std::string_view name, const Mat4& v) const;

private:
    Program() = default;
    GLuint id_ = 0;
    std::string label_;
    std::vector<Uniform> uniforms_;
};

}  // namespace engine::gl
