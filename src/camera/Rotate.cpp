/*
 * Scales each turn by frame time, so speed 2 gives 120 degrees a second; an unrecognised axis
 * leaves the prop still.
 */
#include "camera/Rotate.h"

#include "camera/PropAxis.h"
#include "flow/DiveState.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

using namespace engine;

void Rotate::update() {
    if (dive::isOver()) return;
    const float degrees = deltaTime() * speed * 60.0f * static_cast<float>(direction);
    if (auto a = propAxis(axis)) transform().rotate(*a, degrees, Space::Self);
}
