#include "camera/Swing.h"

#include "camera/PropAxis.h"
#include "flow/DiveState.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

using namespace engine;

void Swing::start() {
    swingTime = static_cast<float>(time());
}

void Swing::update() {
    if (dive::isOver()) return;
    const auto now = static_cast<float>(time());
    // The first tick already reverses, so the first leg runs against the configured direction.
    if (swingTime <= now) {
        direction = -direction;
        swingTime = now + duration;
    }
    auto a = propAxis(axis);
    if (!a) return;
    Transform& t = transform();
    const Vec3 along = t.transformDirection(*a);
    t.setPosition(t.position() + along * deltaTime() * speed * static_cast<float>(direction));
}
