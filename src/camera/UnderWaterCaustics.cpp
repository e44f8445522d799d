/*
 * Sets up the child projector and its material once, at start, so later changes to the public
 * fields have no effect here. Without a projector or a material it logs a warning and stops.
 */
#include "camera/UnderWaterCaustics.h"

#include "platform/core/Log.h"

using namespace engine;

void UnderWaterCaustics::start() {
    _projector = getComponentInChildren<Projector>();
    if (!_projector) {
        log::warning("UnderWaterCaustics on '" + gameObject().name() + "' has no projector below it");
        return;
    }
    Projector& p = *_projector;
    p.nearClipPlane = 0.01f;
    p.farClipPlane = depth;
    p.fieldOfView = 1.0f;
    p.aspectRatio = 1.0f;
    p.orthographic = true;
    p.orthographicSize = projectorSize;
    p.ignoreLayers = _ignoreLayers;
    if (causticMaterial) p.material = causticMaterial;
    if (!p.material) {
        log::warning("UnderWaterCaustics on '" + gameObject().name() + "' has no caustics material");
        return;
    }
    // No copy is made: the values go into the material itself, and any other user of it sees them.
    Material& m = *p.material;
    // Held to the authored ranges here, where a zero would divide.
    const float scale = clamp(causticScale, 0.1f, 5.0f), size = clamp(projectorSize, 1.0f, 1000.0f);
    // This equals size / (2 * scale): size 200 at scale 1 gives 100 repeats and size 400 gives
    // 200, so the pattern keeps its size on the floor.
    const float s = 100.0f / (scale * (200.0f / size));
    m.setTextureScale(Material::kMainTex, {s, s});
    m.setColor(causticsColor);
    heightOfWaterSurface = clamp(heightOfWaterSurface, -10000.0f, 10000.0f);
    m.setFloat(kHeight, heightOfWaterSurface - 1.0f);
    m.setFloat(kEdgeBlend, 0.9f);
    m.setFloat(kDepthBlend, depth * 30.0f);
    m.setFloat(kDepthFade, depth * 0.1f);
    m.setFloat(kMultiply, intensity);
    m.setFloat(kDiffraction, diffraction);
}
