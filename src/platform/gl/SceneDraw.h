#pragma once
// Draws what one camera sees into a target: the opaque meshes, the projectors over them, then the
// see-through things back to front (the water surface, particles, lines, the lens drops).

#include <cstdint>

#include "platform/gl/GpuResources.h"
#include "platform/gl/ShaderLibrary.h"
#include "platform/render/Camera.h"

namespace engine::gl {

class SceneDraw {
public:
    SceneDraw(ShaderLibrary& shaders, GpuResources& gpu) : shaders_(shaders), gpu_(gpu) {}

    // Clears as the camera says (its background, or the fog colour while there is fog: the far distance
    // is all fog) and draws.
    void draw(Camera& camera, GpuTarget& target, std::uint64_t frame);

private:
    ShaderLibrary& shaders_;
    GpuResources& gpu_;
};

// The colour a camera clears to.
Color clearColor(const Camera& camera);

}  // namespace engine::gl
