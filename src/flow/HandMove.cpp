/*
 * Each frame moves the hand against its right direction, and past `distance` from the start it
 * jumps straight back, about every two seconds at the defaults.
 */
#include "flow/HandMove.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

using namespace engine;

void HandMove::start() {
    startPosition = transform().position();
}

void HandMove::update() {
    Transform& t = transform();
    t.setPosition(t.position() - t.right() * deltaTime() * speed);
    if (engine::distance(t.position(), startPosition) > distance) t.setPosition(startPosition);
}
