/*
 * Counts down to the next puff while the diver is under water and conscious; surfacing or a
 * blackout ends the count, and the next descent starts again from `firstAfter`.
 */
#include "camera/MaskBubbles.h"

#include "camera/ParticleManager.h"
#include "diver/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

using namespace engine;

void MaskBubbles::update() {
    const PlayerController* diver = PlayerController::ins;
    const bool under = diver && diver->isUnderWater() && !diver->isBlackout();
    if (!under) {
        wasUnder = false;
        return;
    }
    if (!wasUnder) {
        wasUnder = true;
        untilPuff = firstAfter;
    }
    untilPuff -= deltaTime();
    if (untilPuff > 0.0f) return;
    // The top 24 bits give a draw from 0 up to, but not including, 1; a draw of 0.5 makes the
    // default gap 9 seconds.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const float draw = static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    untilPuff = leastGap + (mostGap - leastGap) * draw;
    ParticleManager* pm = ParticleManager::ins;
    if (!pm || !pm->bubbleParticle) return;
    // From under the mask's skirt, just in front of the glass.
    const Transform& eye = transform();
    pm->createParticle(pm->bubbleParticle, eye.position() + eye.forward() * 0.12f - eye.up() * 0.07f,
                       identityQuat(), 2.0f);
}
