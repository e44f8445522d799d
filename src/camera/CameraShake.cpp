/*
 * Turns the camera's local rotation in two separate ways. shakeCamera sets an end time that update
 * checks each frame, calling shake until shortly before it; swayCamera keeps its own state and
 * moves only when called.
 */
#include "camera/CameraShake.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

using namespace engine;

void CameraShake::start() {
    // shakeDuration holds a point in time, so setting it to now means no shake is running.
    shakeDuration = static_cast<float>(time());
    swayTime = 0.0f;
    swayFactor = 0.0f;
}

void CameraShake::shakeCamera(float duration, float amount) {
    shakeDuration = static_cast<float>(time()) + duration;
    shakeAmount = amount;
    defaultRotation = transform().localRotation();
}

bool CameraShake::isShaking() const {
    return shakeDuration > static_cast<float>(time());
}

void CameraShake::update() {
    const auto now = static_cast<float>(time());
    if (shakeDuration > now + 0.1f) {
        shake();
    } else if (now < shakeDuration) {
        // Inside the last tenth of a second: put the camera back once and end the shake.
        transform().setLocalRotation(defaultRotation);
        // Makes isShaking false at once and keeps this branch from running again.
        shakeDuration = now;
    }
}

void CameraShake::shake() {
    const Vec3 r = Random::insideUnitSphere();
    // At 60 frames a second the factor is half of shakeAmount.
    const float k = shakeAmount * deltaTime() * 30.0f;
    transform().setLocalRotation(euler(r.x * k, r.y * k, 0.0f));
}

void CameraShake::swayCamera() {
    const auto now = static_cast<float>(time());
    const float dt = deltaTime();
    if (swayTime < now) {
        const Vec3 r = Random::insideUnitSphere();
        targetSwayRotation = {2.0f * r.x * dt * 30.0f, 2.0f * r.y * dt * 30.0f, 0.0f};
        swayTime = now + 3.0f;
        swayFactor = 0.0f;
    }
    // Close enough to the target: zeroing the time makes the next call pick a new one before the 3
    // seconds are up.
    if (distance(swayRotation, targetSwayRotation) < 0.2f) swayTime = 0.0f;
    // Grows by only 0.02 a second, which keeps the blend small and the sway slow.
    swayFactor += dt * 0.02f;
    const float t = clamp01(swayFactor);
    // From rest (a zero vector) there is no direction to turn: move in a straight line instead.
    if (sqrMagnitude(swayRotation) < 1e-12f || sqrMagnitude(targetSwayRotation) < 1e-12f)
        swayRotation = lerp(swayRotation, targetSwayRotation, t);
    else
        swayRotation = slerp(swayRotation, targetSwayRotation, t);
    swayRotation.z = 0.0f;
    transform().setLocalRotation(euler(swayRotation.x, swayRotation.y, swayRotation.z));
}
