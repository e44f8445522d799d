/*
 * Gives each water face a material of its own in awake(), which must come first because
 * applyTiling() and update() reach the faces through matSurf and matUnd and skip a missing one.
 */
#include "camera/WaterColor.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace {

MaterialPtr tintedCopy(MeshRenderer& renderer, Color color) {
    // Copying the shared material keeps the tint away from other renderers that use it.
    auto copy = renderer.sharedMaterial() ? std::make_shared<Material>(*renderer.sharedMaterial())
                                          : std::make_shared<Material>();
    copy->setColor(color);
    renderer.setMaterial(copy);
    return copy;
}

}  // namespace

void WaterColor::awake() {
    if (surface) matSurf = tintedCopy(*surface, SurfaceColor);
    if (under) matUnd = tintedCopy(*under, UnderColor);
    applyTiling();
}

void WaterColor::applyTiling() {
    const Vec3 scale = transform().localScale();
    // With textureTilling 1, a surface scaled 20 by 30 repeats its textures 20 times along x and
    // 30 along z.
    const Vec2 tiling{clamp(textureTilling * scale.x, 0.001f, 1000.0f),
                      clamp(textureTilling * scale.z, 0.001f, 1000.0f)};
    for (const MaterialPtr& m : {matSurf, matUnd}) {
        if (!m) continue;
        m->setTextureScale(Material::kMainTex, tiling);
        m->setTextureScale(Material::kDetailTex, tiling);
    }
}

void WaterColor::update() {
    // Scaling by deltaTime() makes these speeds per second: after 10 seconds offset1 has moved by
    // (0.1, 0.2).
    offset1 += Vec2(0.01f, 0.02f) * deltaTime();
    offset2 += Vec2(-0.02f, -0.015f) * deltaTime();
    for (const MaterialPtr& m : {matSurf, matUnd}) {
        if (!m) continue;
        m->setTextureOffset(Material::kMainTex, offset1);
        m->setTextureOffset(Material::kDetailTex, offset2);
    }
}
