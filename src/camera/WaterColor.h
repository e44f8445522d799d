#pragma once
// The water surface seen from above and from below: each face gets its own tinted material, tiled to
// the surface's size, with the main and detail textures drifting in different directions.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

class WaterColor : public engine::Behaviour {
public:
    engine::Color SurfaceColor{0.55f, 0.55f, 0.55f, 0.44f};
    engine::Color UnderColor{0.55f, 0.55f, 0.45f, 0.56f};
    float textureTilling = 1.0f;
    engine::Ref<engine::MeshRenderer> surface;  // the upper face
    engine::Ref<engine::MeshRenderer> under;    // the lower face

    engine::Vec2 getOffset1() const { return offset1; }
    engine::Vec2 getOffset2() const { return offset2; }

protected:
    void awake() override;
    void update() override;

private:
    void applyTiling();

    engine::MaterialPtr matSurf;
    engine::MaterialPtr matUnd;
    engine::Vec2 offset1{0.0f};
    engine::Vec2 offset2{0.0f};
};
