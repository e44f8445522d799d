/*
 * Notes where each eye rests at start, then every half second sets both eyes to that place plus
 * one random offset they share. Offsets are taken from the resting place, not from the last pose,
 * so they never add up.
 */
#include "fish/FishEyeController.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace {

void twitch(GameObject* eye, Vec3 rest, float a, float b) {
    if (!eye) return;
    Transform& t = eye->transform();
    // x is read back from the eye itself; only y and z are measured from rest.
    t.setLocalPosition({t.localPosition().x, rest.y + a, rest.z + b});
}

}  // namespace

void FishEyeController::start() {
    if (leftEye) leftEyePosition = leftEye->transform().localPosition();
    if (rightEye) rightEyePosition = rightEye->transform().localPosition();
}

void FishEyeController::fixedUpdate() {
    const float now = time();
    if (now < nextUpdateTime) return;
    nextUpdateTime = now + 0.5f;
    const float a = Random::range(-0.00015f, 0.00015f);
    const float b = Random::range(-0.00015f, 0.00015f);
    twitch(leftEye.get(), leftEyePosition, a, b);
    twitch(rightEye.get(), rightEyePosition, a, b);
}
