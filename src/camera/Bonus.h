#pragma once
// A pickup prop: it spins and, once its pickup starts, flies up and to the right of the view and
// disappears.

#include "platform/core/Component.h"

class Bonus : public engine::Behaviour {
public:
    int amount = 5;
    float rotationSpeed = 2.0f;  // times 60 degrees a second
    bool randomRotation = true;

    void startPickupAnimation() { pickupAnimation = true; }
    bool isPickingUp() const { return pickupAnimation; }

protected:
    void start() override;
    void update() override;

private:
    bool pickupAnimation = false;
};
