#pragma once
// Slides a hand pointer against its right direction and back, to draw the eye.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class HandMove : public engine::Behaviour {
public:
    // In the units of the object's space: a hand on a canvas slides in reference pixels.
    float speed = 2.0f;     // per second
    float distance = 4.0f;  // how far it goes before it jumps back

protected:
    void start() override;
    void update() override;

private:
    engine::Vec3 startPosition{0.0f};
};
