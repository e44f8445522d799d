#pragma once
// A sound as mono float samples, synthesised at start-up.

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1

    AudioClip() = default;
    AudioClip(std::string name_, int sampleRate_, std::vector<float> samples_)
        : name(std::move(name_)), sampleRate(sampleRate_), samples(std::move(samples_)) {}
    float length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
