#pragma once
// Captions of the dive's sound cues for players who play muted, as phones usually are: the gulp for air,
// the low-oxygen warning, the splash in and out of the water, the shot and the hit, each a short line at
// the screen's left edge that fades after a few seconds; the newest at the bottom, at most four. Shown
// only while the "Captions" setting is on.

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class Captions : public engine::Behaviour {
public:
    static constexpr const char* kGulp = "Gulp for air";
    static constexpr const char* kLowOxygen = "Low oxygen!";
    static constexpr const char* kSplash = "Splash";
    static constexpr const char* kShot = "Speargun shot";
    static constexpr const char* kHit = "Hit!";

    float lifetime = 3.0f;                               // seconds a caption stays
    float lowOxygen = 0.3f;                              // the breath under which the warning sounds
    std::vector<engine::Ref<engine::GameObject>> lines;  // configured: the caption plates, bottom first

    static Captions* ins;

    // A sound the dive played; those that carry a cue are captioned.
    void heard(const engine::AudioClipPtr& clip);
    void show(const std::string& caption);

protected:
    void awake() override { ins = this; }
    void onDestroy() override;
    void lateUpdate() override;

private:
    void layout();

    struct Shown {
        std::string text;
        float until;
    };
    std::vector<Shown> shown;
    bool wasUnderWater = false;
    bool wasFired = false;
    bool hadFish = false;
    bool wasLow = false;
};
