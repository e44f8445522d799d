/*
 * Jitters the pitch with the cosine of the clock plus a fresh random phase, so successive steps
 * are unrelated rather than a smooth wave.
 */
#include "diver/RubberAnimation.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

using namespace engine;

void RubberAnimation::fixedUpdate() {
    Transform& t = transform();
    const Vec3 e = t.localEulerAngles();
    const float wobble = std::cos(static_cast<float>(time()) + Random::range(0.1f, 5.0f));
    t.setLocalEulerAngles({clamp(e.x + wobble, 0.0f, 350.0f), e.y, e.z});
}
