#include "platform/core/Random.h"

#include "platform/core/Application.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// Runs that never seed still replay the same way.
constexpr std::uint32_t kDefaultSeed = 0x41504E45u;

constexpr Random::State expandSeed(std::uint32_t seed) {
    // The seed recurrence of the Mersenne Twister: each word depends on every bit of the one before,
    // so nearby seeds start far apart.
    Random::State st{};
    st.s[0] = seed;
    for (std::uint32_t i = 1; i < 4; ++i)
        st.s[i] = 1812433253u * (st.s[i - 1] ^ (st.s[i - 1] >> 30)) + i;
    return st;
}

constexpr bool allZero(const Random::State& st) {
    return (st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0;
}

}  // namespace

Random::State Random::state_ = expandSeed(kDefaultSeed);

void Random::initFromLocalTime() {
    initState(static_cast<std::int32_t>(static_cast<std::uint32_t>(application::localDateTimeTicks())));
}

void Random::initState(std::int32_t seed) {
    state_ = expandSeed(static_cast<std::uint32_t>(seed));
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        const Vec3 p(2.0f * value() - 1.0f, 2.0f * value() - 1.0f, 2.0f * value() - 1.0f);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::onUnitSphere() {
    // Archimedes: height uniform in [-1, 1] and longitude uniform is uniform over the sphere's area.
    const float z = 2.0f * value() - 1.0f;
    const float phi = kTwoPi * value();
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        const Vec2 p(2.0f * value() - 1.0f, 2.0f * value() - 1.0f);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Quat Random::rotation() {
    // Shoemake's subgroup method: uniform over the rotation group, three draws, no rejection.
    const float u1 = value();
    const float u2 = kTwoPi * value();
    const float u3 = kTwoPi * value();
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return glm::normalize(Quat(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

Random::State Random::state() {
    return state_;
}

// xorshift is stuck at zero forever once all four words are zero; expandSeed never produces that (it
// adds i to the later words) but a hand-made State could.
void Random::setState(State s) {
    state_ = allZero(s) ? expandSeed(kDefaultSeed) : s;
}

}  // namespace engine
