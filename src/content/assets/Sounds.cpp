#include "content/assets/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "flow/SoundManager.h"
#include "platform/audio/AudioSource.h"

namespace content::sounds {

using engine::AudioClip;
using engine::AudioClipPtr;

namespace {

constexpr int kRate = 22050;
constexpr float kTau = 6.2831853f;

// A deterministic noise source for the hiss of water and air.
struct Noise {
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed | 1u) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

// The samples are made when the clip is first played through a real output, not now.
AudioClipPtr make(const char* name, float seconds, std::function<float(float t, int i)> sample) {
    const int n = static_cast<int>(seconds * kRate);
    return std::make_shared<AudioClip>(
        name, kRate, static_cast<std::size_t>(n),
        [sample = std::move(sample)](std::vector<float>& samples) mutable {
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] =
                    std::clamp(sample(static_cast<float>(i) / kRate, static_cast<int>(i)), -1.0f, 1.0f);
        });
}

float decay(float t, float rate) {
    return std::exp(-t * rate);
}

// A one-pole low-pass filter over noise: the deeper the cut, the more it sounds like water.
struct Rumble {
    Noise noise;
    float low = 0.0f;
    float k;
    Rumble(std::uint32_t seed, float k_) : noise(seed), k(k_) {}
    float next() {
        low += k * (noise.next() - low);
        return low;
    }
};

Library build() {
    Library l;
    l.click = make("click", 0.05f,
                   [](float t, int) { return 0.6f * std::sin(kTau * 1800.0f * t) * decay(t, 90.0f); });
    l.pop = make("pop", 0.12f, [](float t, int) {
        return 0.7f * std::sin(kTau * (300.0f + 900.0f * t) * t) * decay(t, 30.0f);
    });
    l.coin = make("coin", 0.25f, [](float t, int) {
        const float f = t < 0.07f ? 1318.5f : 1760.0f;  // two bright notes, E6 then A6
        return 0.4f * std::sin(kTau * f * t) * decay(t < 0.07f ? t : t - 0.07f, 14.0f);
    });
    l.hint =
        make("hint", 0.4f, [](float t, int) { return 0.35f * std::sin(kTau * 660.0f * t) * decay(t, 6.0f); });
    l.reward = make("reward", 0.6f, [](float t, int) {
        const float f = 523.25f * std::pow(2.0f, std::floor(t / 0.15f) * 4.0f / 12.0f);
        return 0.35f * std::sin(kTau * f * t) * decay(std::fmod(t, 0.15f), 10.0f);
    });
    l.levelCompleted = make("levelCompleted", 0.9f, [](float t, int) {
        const float notes[4] = {523.25f, 659.25f, 783.99f, 1046.5f};
        const int k = std::min(3, static_cast<int>(t / 0.18f));
        return 0.35f * std::sin(kTau * notes[k] * t) * decay(t - 0.18f * static_cast<float>(k), 5.0f);
    });
    l.levelFailed = make("levelFailed", 1.0f, [](float t, int) {
        return 0.35f * std::sin(kTau * (330.0f - 150.0f * t) * t) * decay(t, 2.5f);
    });
    {
        Noise n(7);
        l.drop = make("drop", 0.2f, [n](float t, int) mutable {
            return 0.5f * std::sin(kTau * (900.0f - 2500.0f * t) * t) * decay(t, 25.0f) +
                   0.05f * n.next() * decay(t, 60.0f);
        });
    }
    {
        // A camera's shutter: two dry clicks of a blade, opening and closing, a few milliseconds of
        // metal each.
        Noise n(41);
        l.shutter = make("shutter", 0.12f, [n](float t, int) mutable {
            const float open =
                0.6f * n.next() * decay(t, 220.0f) + 0.3f * std::sin(kTau * 3200.0f * t) * decay(t, 160.0f);
            const float shut = t > 0.06f ? 0.5f * n.next() * decay(t - 0.06f, 200.0f) +
                                               0.25f * std::sin(kTau * 2400.0f * t) * decay(t - 0.06f, 150.0f)
                                         : 0.0f;
            return open + shut;
        });
    }
    {
        Rumble r(11, 0.2f);
        l.crash = make("crash", 0.6f, [r](float t, int) mutable { return 0.8f * r.next() * decay(t, 6.0f); });
    }
    {
        // The rubbers let go: a sharp snap, a twang, the hiss of the shaft leaving through water and then
        // the line's thinner hiss as it runs out behind it, fading as the shaft slows.
        Noise n(23), line(61);
        Rumble hiss(29, 0.08f), body(67, 0.35f);
        l.speargunFire = make("speargunFire", 1.1f, [n, hiss, line, body](float t, int) mutable {
            const float snap = n.next() * decay(t, 120.0f);
            const float twang = 0.4f * std::sin(kTau * 140.0f * t) * decay(t, 9.0f);
            const float run = t > 0.08f ? 0.3f * (line.next() - body.next()) * decay(t - 0.08f, 3.5f) : 0.0f;
            return 0.7f * snap + twang + 0.5f * hiss.next() * decay(t, 5.0f) + run;
        });
    }
    {
        // The shaft going home: a dull knock and a short shudder down the line.
        Rumble thud(59, 0.12f);
        l.spearHit = make("spearHit", 0.4f, [thud](float t, int) mutable {
            const float knock = std::sin(kTau * (220.0f - 180.0f * t) * t) * decay(t, 18.0f);
            return 0.8f * knock + 0.5f * thud.next() * decay(t, 10.0f);
        });
    }
    {
        // Exhaled bubbles: a burst of short rising blips over a soft gurgle.
        Rumble gurgle(31, 0.05f);
        l.bubbleExhale = make("bubbleExhale", 1.2f, [gurgle](float t, int) mutable {
            const float cycle = std::fmod(t * 17.0f, 1.0f);
            const float blip =
                std::sin(kTau * (400.0f + 1400.0f * cycle) * cycle / 17.0f) * decay(cycle, 12.0f);
            const float envelope = decay(t, 1.8f);
            return envelope * (0.35f * blip + 0.6f * gurgle.next());
        });
    }
    {
        Rumble throat(37, 0.03f);
        l.gulp = make("gulp", 0.35f, [throat](float t, int) mutable {
            const float body = std::sin(kTau * (180.0f + 220.0f * t) * t);
            const float envelope = std::sin(3.14159265f * std::min(t / 0.35f, 1.0f));
            return envelope * (0.5f * body + 0.5f * throat.next());
        });
    }
    {
        // A heartbeat that slows and fades.
        l.blackout = make("blackout", 3.0f, [](float t, int) {
            const float period = 0.8f + 0.3f * t;
            const float beat = std::fmod(t, period);
            const float thump = std::sin(kTau * 55.0f * beat) * decay(beat, 18.0f) +
                                0.6f * std::sin(kTau * 50.0f * (beat - 0.18f)) *
                                    (beat > 0.18f ? decay(beat - 0.18f, 18.0f) : 0.0f);
            return 0.8f * thump * decay(t, 0.6f);
        });
    }
    {
        // One heartbeat, heard from inside: a low "lub" and a softer "dub" a fifth of a second later.
        l.heartbeat = make("heartbeat", 0.45f, [](float t, int) {
            const float lub = std::sin(kTau * 52.0f * t) * decay(t, 22.0f) * std::min(1.0f, t / 0.008f);
            const float d = t - 0.2f;
            const float dub =
                d > 0.0f ? 0.6f * std::sin(kTau * 64.0f * d) * decay(d, 26.0f) * std::min(1.0f, d / 0.008f)
                         : 0.0f;
            return 0.9f * (lub + dub);
        });
        // A fin's kick: water pushed past the blade, a soft swell of low noise.
        Rumble push(59, 0.025f);
        l.finStroke = make("finStroke", 0.6f, [push](float t, int) mutable {
            const float envelope = std::sin(3.14159265f * std::min(t / 0.6f, 1.0f));
            return 2.2f * push.next() * envelope * envelope;
        });
    }
    {
        // Waves: filtered noise swelling every few seconds. The loop starts and ends quiet so it joins up.
        Rumble sea(41, 0.04f);
        const float length = 8.0f;
        l.surfaceWaves = make("surfaceWaves", length, [sea, length](float t, int) mutable {
            const float swell = 0.55f + 0.45f * std::sin(kTau * t / 4.0f - 1.5707963f);
            const float ends = std::min(1.0f, std::min(t, length - t) / 0.25f);
            return 1.6f * sea.next() * swell * ends;
        });
    }
    {
        Rumble deep(43, 0.01f);
        const float length = 8.0f;
        l.underwaterLoop = make("underwaterLoop", length, [deep, length](float t, int) mutable {
            const float ends = std::min(1.0f, std::min(t, length - t) / 0.25f);
            return 3.0f * deep.next() * (0.8f + 0.2f * std::sin(kTau * t / 2.0f)) * ends;
        });
    }
    {
        Rumble splash(47, 0.3f);
        l.enterWater = make("enterWater", 0.8f, [splash](float t, int) mutable {
            return 0.9f * splash.next() * decay(t, 5.0f) * std::min(1.0f, t / 0.02f);
        });
        Rumble drip(53, 0.15f);
        l.leaveWater = make("leaveWater", 0.6f, [drip](float t, int) mutable {
            return 0.7f * drip.next() * decay(t, 7.0f) + 0.2f * std::sin(kTau * 900.0f * t) * decay(t, 30.0f);
        });
    }
    return l;
}

}  // namespace

const Library& library() {
    static const Library l = build();
    return l;
}

SoundManager& soundManager(engine::Scene& scene) {
    engine::GameObject& object = scene.createObject("SoundManager");
    object.addComponent<engine::AudioSource>();
    auto& sm = object.addComponent<SoundManager>();
    const Library& s = library();
    sm.popSound = s.pop;
    sm.levelCompletedSound = s.levelCompleted;
    sm.levelFailedSound = s.levelFailed;
    sm.dropSound = s.drop;
    sm.crashSound = s.crash;
    sm.hintSound = s.hint;
    sm.clickSound = s.click;
    sm.rewardSound = s.reward;
    sm.coinSound = s.coin;
    sm.speargunFire = s.speargunFire;
    sm.spearHitSound = s.spearHit;
    sm.blackoutSound = s.blackout;
    sm.gulpSound = s.gulp;
    sm.bubbleExhaleSound = s.bubbleExhale;
    return sm;
}

}  // namespace content::sounds
