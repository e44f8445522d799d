/*
 * Spins the prop every frame and, once startPickupAnimation has set the flag, carries it off until
 * it is high enough to be destroyed.
 */
#include "camera/Bonus.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

using namespace engine;

void Bonus::start() {
    pickupAnimation = false;
    if (randomRotation) transform().rotate(axis::up, Random::range(-60.0f, 60.0f), Space::Self);
}

void Bonus::update() {
    const float dt = deltaTime();
    // The default speed of 2 gives 120 degrees a second.
    transform().rotate(axis::up, dt * rotationSpeed * 60.0f, Space::Self);
    if (!pickupAnimation) return;
    // Without a main camera the prop keeps spinning in place.
    if (Camera* eye = Camera::main()) {
        transform().translate(eye->transform().right() * dt * 10.0f, Space::World);
        transform().translate(eye->transform().up() * dt * 50.0f, Space::World);
    }
    if (transform().position().y > 20.0f) destroy(&gameObject());
}
