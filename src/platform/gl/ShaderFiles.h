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
//   paints SHADER          paints the light of a projector drawing with SHADER in its own pass (from
//                          u_Projector, u_ProjectorOn and the projector material as p_NAME), so the
//                          projector draws nothing more over it
//   placed                 the vertex shader places the mesh (round the eye): never culled by its bounds
//   fold [NAME]            a full-screen pass that reads its source once per pixel, through foldUv and
//                          foldColor (include/Fold.glsl): a run of such copies folds into one program
//                          (with NAME: only while the material's float NAME is 0)
//
// The files are written once for both dialects: OpenGL 3.3 core on the desktop and GLSL ES 3.00 in the
// browser (WebGL 2), where the prologue also sets the default precisions. A uniform may have an initial
// value, `uniform vec4 _Color = vec4(1.0);` (a number, or vecN( ) of one number or of N); GLSL ES has no
// uniform initialisers, so the expander takes the value out of the source in both dialects and the
// program sets it right after linking.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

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
    std::string paints;
    bool placed = false;
    bool fold = false;
    std::string foldWhenZero;
};

enum class Dialect { Desktop, Es };
#ifdef __EMSCRIPTEN__
inline constexpr Dialect kDialect = Dialect::Es;
#else
inline constexpr Dialect kDialect = Dialect::Desktop;
#endif

// A uniform's initial value as the file gives it: `components` of `value` are used (1 for a float).
struct UniformDefault {
    std::string name;
    int components = 1;
    Vec4 value{0.0f};
    friend bool operator==(const UniformDefault&, const UniformDefault&) = default;
};

// `uniform TYPE NAME = VALUE; // note` as `uniform TYPE NAME; // note` and the value; nothing when the
// value is not a number or vecN( ) of the declared float type.
struct LiftedUniform {
    std::string declaration;
    UniformDefault value;
};
std::optional<LiftedUniform> liftUniformValue(std::string_view line);

struct StageSources {
    std::string vertex;
    std::string fragment;
    DrawState state;
    std::vector<UniformDefault> defaults;  // in the order the files declare them
    std::string error;  // a missing file or include, an unknown pragma, an initial value not understood
    bool ok() const { return error.empty(); }
};

// The two stages of `path` for one pass, ready for the compiler of `dialect`.
StageSources stageSources(std::string_view path, int pass = 0, Dialect dialect = kDialect);

// One program for a run of one-sample passes (`#pragma apnea fold`), each given as its file and pass, in
// the order the copies ran: the pixel reads the first pass's source once, where the passes' foldUv
// chain puts it (the last pass's first), and hands the colour through their foldColor in order. Two
// passes that declare the same uniform do not fold: the compiler refuses the program.
StageSources foldedSources(const std::vector<std::pair<std::string, int>>& passes,
                           Dialect dialect = kDialect);

// The file behind an engine shader name: "UnderWater/Fisheye" is "UnderWater/Fisheye.glsl".
std::string shaderFileFor(std::string_view shaderName);

// Files that are programs (not pieces shared through #include, which live in "include/").
std::vector<std::string_view> programFiles();

}  // namespace engine::gl
