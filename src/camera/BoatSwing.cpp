#include "camera/BoatSwing.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

using namespace engine;

void BoatSwing::fixedUpdate() {
    // The increments add up tick by tick: about 2.5 degrees of swing at 50 ticks a second.
    const float s = 0.05f * std::sin(static_cast<float>(time()));
    Vec3 e = transform().localEulerAngles();
    transform().setLocalEulerAngles({e.x + s, e.y, e.z + s});
}
