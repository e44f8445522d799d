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

void bindMaterial(const Program& program, const Material* material, GpuResources& gpu,
                  const std::vector<BoundTexture>& extra = {});

}  // namespace engine::gl
