#include "platform/render/Animator.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace engine {

void Animator::update() {
    constexpr float kTwoPi = 6.2831853f;
    phase_ += deltaTime() * speed * wavesPerSecond * kTwoPi;
    // A phase already in [0, 2 pi) is its own remainder; most frames need no fmod.
    if (phase_ >= 0.0f && phase_ < kTwoPi) return;
    phase_ = std::fmod(phase_, kTwoPi);
    if (phase_ < 0.0f) phase_ += kTwoPi;
}

}  // namespace engine
