#pragma once
// The sounds that tell the dive as it goes: the sea's waves at the surface, muffled away under it; the
// underwater hum, lower the deeper the diver is; the diver's heartbeat under water, slowing as the
// breath-hold goes on (the diving reflex) and racing when the breath runs low; and a fin stroke every
// kick while the diver swims down or up. Silent while the sound setting is off.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class DiveSoundscape : public engine::Behaviour {
public:
    engine::AudioClipPtr heartbeat;          // one beat, played at the heart's rate
    engine::AudioClipPtr finStroke;          // one kick
    engine::Ref<engine::AudioSource> waves;  // the surface's loop
    engine::Ref<engine::GameObject> eye;     // the camera whose "UnderWaterSound" loop is the hum
    float surfaceVolume = 0.6f;              // the waves' volume at the surface
    float deepest = 35.0f;                   // metres down where the hum is at its lowest
    float strokesPerSecond = 0.9f;

    // Beats a minute for a diver `underWaterFor` seconds into the breath-hold with `oxygen` of the breath
    // left (1 full): from 80 the reflex slows it towards 50 over the first half minute; below a third of
    // the breath it races, up to 130 as the breath runs out.
    static float heartRate(float underWaterFor, float oxygen);
    // The heartbeat's loudness: quiet while the breath lasts, loud as it runs out.
    static float heartVolume(float oxygen);
    // The hum's pitch `depth` metres down: 1 at the surface, 0.55 at `deepest` and below.
    static float humPitch(float depth, float deepest);

    float underWaterFor() const { return underFor; }

protected:
    void start() override;
    void update() override;

private:
    engine::Ref<engine::AudioSource> hum;
    float underFor = 0.0f;
    float untilBeat = 0.0f;
    float untilStroke = 0.0f;
};
