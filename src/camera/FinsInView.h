#pragma once
// The diver's fins as the diver sees them looking down: a copy of the worn pair hung below the eye, turned
// with the diver's heading but not with the view's pitch, so they come into the bottom of the picture only
// when the view looks steeply down (at the surface, on the floor, swimming up; never head first on the way
// down, when they are behind the diver), kicking while the diver swims. Which pair shows follows the worn
// models (the children of `worn` that are active), matched by name. Drawn by the speargun's camera.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

class FinsInView : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> worn;     // the worn fins' root, one child per pair
    engine::Ref<engine::GameObject> eye;      // the diver's camera
    engine::Vec3 offset{0.0f, -1.3f, 0.15f};  // from the eye, in the heading's frame
    float kicksPerSecond = 0.9f;
    float kickDegrees = 14.0f;

protected:
    void lateUpdate() override;

private:
    float kickPhase = 0.0f;
};
