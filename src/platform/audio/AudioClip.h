#pragma once
// A sound as mono float samples, synthesised by code. A clip made with a synthesiser makes its samples
// the first time they are asked for, so a headless run, which only records what plays, never pays for
// them; its length is known from the start.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    using Synthesiser = std::function<void(std::vector<float>& samples)>;

    std::string name;
    int sampleRate = 44100;

    AudioClip() = default;
    AudioClip(std::string name_, int sampleRate_, std::vector<float> samples_)
        : name(std::move(name_)),
          sampleRate(sampleRate_),
          frames_(samples_.size()),
          samples_(std::move(samples_)) {}
    // `frames` samples, filled by `synthesise` (given them zeroed) when first read. Main thread only.
    AudioClip(std::string name_, int sampleRate_, std::size_t frames, Synthesiser synthesise)
        : name(std::move(name_)),
          sampleRate(sampleRate_),
          frames_(frames),
          synthesise_(std::move(synthesise)) {}

    // Mono, -1..1.
    const std::vector<float>& samples() const {
        if (synthesise_) {
            const Synthesiser make = std::move(synthesise_);
            synthesise_ = nullptr;
            samples_.assign(frames_, 0.0f);
            make(samples_);
        }
        return samples_;
    }
    bool synthesised() const { return !synthesise_; }
    std::size_t frameCount() const { return frames_; }
    float length() const {
        return sampleRate > 0 ? static_cast<float>(frames_) / static_cast<float>(sampleRate) : 0.0f;
    }

private:
    std::size_t frames_ = 0;
    mutable std::vector<float> samples_;
    mutable Synthesiser synthesise_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
