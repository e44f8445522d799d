#pragma once
// The diver's fins as the diver sees them floating at the surface: a copy of the worn pair hung below
// the eye and a little behind it, turned with the diver's heading but not with the view's pitch, so they
// come into the bottom of the picture only when the view looks steeply down. Under water the diver lies
// or swims along its view, with the fins behind it and out of any view, so the copy is hidden there:
// head first on the way down, lying on the floor and on the way up.
// Which pair shows follows the worn models (the children of `worn` that are active), matched by name.
// Drawn by the speargun's camera.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

class FinsInView : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> worn;     // the worn fins' root, one child per pair
    engine::Ref<engine::GameObject> eye;      // the diver's camera
    engine::Vec3 offset{0.0f, -1.3f, -0.3f};  // from the eye, in the heading's frame

protected:
    void lateUpdate() override;
};
