#pragma once
// The game's sounds, synthesised from a few oscillators and filtered noise. Deterministic: the same clip
// comes out on every run. Each is synthesised when it first plays through a real output, so a headless
// run makes none.

#include "platform/audio/AudioClip.h"
#include "platform/core/Scene.h"

class SoundManager;

namespace content::sounds {

struct Library {
    engine::AudioClipPtr click, coin, pop, hint, reward, drop, crash;
    engine::AudioClipPtr levelCompleted, levelFailed;
    engine::AudioClipPtr speargunFire, spearHit, bubbleExhale, gulp, blackout;
    engine::AudioClipPtr surfaceWaves, underwaterLoop, enterWater, leaveWater;
    engine::AudioClipPtr heartbeat, finStroke;
    engine::AudioClipPtr shutter;
};

// Made once, on first use; the samples when first played.
const Library& library();

// The scene's "SoundManager", its audio source and every clip of the library in its place.
SoundManager& soundManager(engine::Scene& scene);

}  // namespace content::sounds
