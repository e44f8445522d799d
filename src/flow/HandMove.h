#pragma once
// Slides a hand pointer against its right direction and back, to draw the eye.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class HandMove : public engine::Behaviour {
protected:
    void start() override;
    void update() override;

private:
    engine::Vec3 startPosition{0.0f};
};
