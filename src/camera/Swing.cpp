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
    const float step = deltaTime() * speed * static_cast<float>(direction);
    // Under a parent of unit scale a step along the prop's own axis is the same step in the parent's
    // space: a dive's sea grass sways without working out and undoing its world pose every frame.
    const Transform* parent = t.parent();
    if (!parent || parent->lossyScale() == axis::one)
        t.setLocalPosition(t.localPosition() + engine::rotate(t.localRotation(), *a) * step);
    else
        t.setPosition(t.position() + t.transformDirection(*a) * step);
}
