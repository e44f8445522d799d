#pragma once
// The GLSL files of shaders/, embedded into the binary at build time, and what turns one into the
// sources of a vertex and a fragment stage.
//
// One file holds both stages: the vertex part under `#ifdef VERTEX_SHADER`, the fragment part under
// `#ifdef FRAGMENT_SHADER`. `#include "file.glsl"` pulls in a shared file (once per stage). A shader with
// several passes is compiled once per pass with `PASS` defined to the pass index. Lines of the form
// `#pragma apnea WORD [VALUE]` describe how the shader draws and are taken out before compiling:
//
//   passes N               how many passes it has (default 1)
//   cull off               draw both faces
//   blend alpha | add      blend over what is there (default: opaque)
//   zwrite off             leave the depth buffer alone
//   queue transparent      draw after the opaque scene and the projectors (alpha-blended shaders
//                          default to it)
//   grab                   reads what the camera has drawn so far, as _GrabTexture
//   skipzero NAME          not drawn while the material's float NAME is 0 (it would change nothing)

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gl {

struct EmbeddedFile {
    std::string_view path;  // relative to shaders/, e.g. "UnderWater/Fisheye.glsl"
    std::string_view text;
};

// Every embedded file, in path order (generated at build time).
std::span<const EmbeddedFile> embeddedShaderFiles();
// The text of one, or empty with `found` false.
std::string_view embeddedShader(std::string_view path, bool* found = nullptr);

enum class Blend { Opaque, Alpha, Add };

struct DrawState {
    int passes = 1;
    bool cull = true;
    Blend blend = Blend::Opaque;
    bool depthWrite = true;
    bool transparent = false;
    bool grab = false;
    std::string skipWhenZero;
};

struct StageSources {
    std::string vertex;
    std::string fragment;
    DrawState state;
    std::string error;  // a missing file or include, or an unknown pragma
    bool ok() const { return error.empty(); }
};

// The two stages of `path` for one pass, ready for the compiler.
StageSources stageSources(std::string_view path, int pass = 0);

// The file behind an engine shader name: "UnderWater/Fisheye" is "UnderWater/Fisheye.glsl".
std::string shaderFileFor(std::string_view shaderName);

// Files that are programs (not pieces shared through #include, which live in "include/").
std::vector<std::string_view> programFiles();

}  // namespace engine::gl
