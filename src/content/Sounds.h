#pragma once
// The game's sounds, synthesised at start-up from a few oscillators and filtered noise. Deterministic:
// the same clip comes out on every run.

#include "platform/audio/AudioClip.h"

namespace content::sounds {

struct Library {
    engine::AudioClipPtr click, coin, pop, hint, reward, drop, crash;
    engine::AudioClipPtr levelCompleted, levelFailed;
    engine::AudioClipPtr speargunFire, bubbleExhale, gulp, blackout;
    engine::AudioClipPtr surfaceWaves, underwaterLoop, enterWater, leaveWater;
};

// Made once, on first use.
const Library& library();

}  // namespace content::sounds
