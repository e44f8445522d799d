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
    struct Frame;
    // The live meshes this camera sees, split into opaque and see-through.
    void sortMeshes(Frame& f);
    // The opaque meshes, in the scene's order.
    void drawOpaque(Frame& f);
    // Each projector over the opaque meshes it reaches.
    void drawProjected(Frame& f);
    // See-through meshes, particles and lines, farthest first.
    void drawTransparent(Frame& f);

    ShaderLibrary& shaders_;
    GpuResources& gpu_;
};

// Face culling, depth writes and blending as a shader file's pragmas say.
void applyDrawState(const DrawState& state);

// The colour a camera clears to.
Color clearColor(const Camera& camera);

}  // namespace engine::gl
