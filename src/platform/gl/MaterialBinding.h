#pragma once
// Hands a material's named properties to the program that draws with it. Every uniform the program
// reads whose name is not the engine's own (u_...) is looked up in the material by its type: floats,
// vectors and colours, matrices, textures (with NAME_ST = scale and offset, NAME_TexelSize). What the
// material does not set goes back to the program's own initial value, so nothing leaks from the
// previous draw; a texture it does not set is white, or a neutral stand-in for detail and bump maps.

#include "platform/gl/GlApi.h"

#include <string_view>
#include <utility>
#include <vector>

#include "platform/gl/GpuResources.h"
#include "platform/gl/Program.h"
#include "platform/render/Material.h"

namespace engine::gl {

// A texture the caller binds itself (a copy's source, the grab of the picture so far), with its size.
struct BoundTexture {
    std::string_view name;
    GLuint id = 0;
    int width = 1;
    int height = 1;
};

// Binds the material's properties to the program's uniforms and returns the next free texture unit. With
// a `prefix` ("p") only the uniforms named with it ("p_Color", "p_MainTex") are bound, each from the
// property without it ("_Color", "_MainTex"), with textures from `firstUnit` on: a second material for
// the same draw (a projector whose light the shader paints itself). Without one, the prefixed uniforms
// are left alone.
int bindMaterial(const Program& program, const Material* material, GpuResources& gpu,
                 const std::vector<BoundTexture>& extra = {}, std::string_view prefix = {},
                 int firstUnit = 0);

// The prefix of the uniforms a shader reads from the projector it paints.
inline constexpr std::string_view kProjectorPrefix = "p";

}  // namespace engine::gl
