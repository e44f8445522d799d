/*
 * Sets the waves' volume and the hum's pitch every frame from the diver's state, then, under
 * water, runs two countdowns that play the heartbeat and the fin strokes. Surfacing or a blackout
 * restarts the heartbeat's timing.
 */
#include "flow/DiveSoundscape.h"

#include <algorithm>

#include "diver/PlayerController.h"
#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

using namespace engine;

float DiveSoundscape::heartRate(float underWaterFor, float oxygen) {
    // The calm rate falls from 80 to 50 over 30 seconds; below 0.33 oxygen the square pulls it
    // towards 130, gently at first. After 30 seconds at 0.165 it is 50 + 80 × 0.25 = 70.
    const float calm = 80.0f - 30.0f * std::clamp(underWaterFor / 30.0f, 0.0f, 1.0f);
    const float short_ = std::clamp((0.33f - oxygen) / 0.33f, 0.0f, 1.0f);
    return calm + (130.0f - calm) * short_ * short_;
}

float DiveSoundscape::heartVolume(float oxygen) {
    return 0.25f + 0.75f * std::clamp((0.5f - oxygen) / 0.5f, 0.0f, 1.0f);
}

float DiveSoundscape::humPitch(float depth, float deepest) {
    // The floor of 1 keeps the division valid when deepest is 0.
    return 1.0f - 0.45f * std::clamp(depth / std::max(deepest, 1.0f), 0.0f, 1.0f);
}

void DiveSoundscape::start() {
    // The underwater view makes its loop when it wakes, after the scene is built.
    if (!eye) return;
    if (Transform* loop = eye->transform().find("UnderWaterSound"))
        hum = loop->gameObject().getComponent<AudioSource>();
}

void DiveSoundscape::update() {
    const PlayerController* diver = PlayerController::ins;
    const bool muted = GameManager::ins && GameManager::ins->sounds != 1;
    const bool under = diver && diver->isUnderWater();
    const float dt = deltaTime();
    if (waves) waves->volume = muted || under ? 0.0f : surfaceVolume;
    if (!diver) return;
    const float depth = std::max(-diver->getPlayerDepth(), 0.0f);
    if (hum) hum->pitch = humPitch(depth, deepest);
    AudioSource* own = getComponent<AudioSource>();
    if (!under || diver->isBlackout()) {
        underFor = 0.0f;
        untilBeat = 0.0f;
        return;
    }
    underFor += dt;
    untilBeat -= dt;
    untilStroke -= dt;
    if (muted || !own) return;
    if (untilBeat <= 0.0f && heartbeat) {
        own->playOneShot(heartbeat, heartVolume(diver->getOxygenLevel()));
        // Adding to the overshoot keeps the rhythm even; the clamp below prevents a burst of
        // catch-up beats after a muted spell.
        untilBeat += 60.0f / heartRate(underFor, diver->getOxygenLevel());
        untilBeat = std::max(untilBeat, 0.0f);
    }
    const bool kicking = (diver->isDiving() && diver->isDuckDiveCompleted()) || diver->isSwimmingUp();
    if (kicking && untilStroke <= 0.0f && finStroke) {
        own->playOneShot(finStroke, 0.5f);
        untilStroke = 1.0f / std::max(strokesPerSecond, 0.1f);
    } else if (!kicking) {
        // Shortens a long wait, so that a new kick is heard within 0.2 seconds.
        untilStroke = std::min(untilStroke, 0.2f);
    }
}
