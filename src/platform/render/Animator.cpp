#include "platform/render/Animator.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace engine {

void Animator::update() {
    constexpr float kTwoPi = 6.2831853f;
    phase_ = std::fmod(phase_ + deltaTime() * speed * wavesPerSecond * kTwoPi, kTwoPi);
    if (phase_ < 0.0f) phase_ += kTwoPi;
}

}  // namespace engine
