#include "flow/HandMove.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

using namespace engine;

void HandMove::start() {
    startPosition = transform().position();
}

void HandMove::update() {
    Transform& t = transform();
    t.setPosition(t.position() - t.right() * deltaTime() * 2.0f);
    if (distance(t.position(), startPosition) > 4.0f) t.setPosition(startPosition);
}
