#pragma once
// The engine's one random generator. Seedable, so that a dive replays from its seed.

#include <algorithm>
#include <cstdint>

#include "platform/core/Math.h"

namespace engine {

class Random {
public:
    static void initState(std::int32_t seed);
    // Seeds from the local date and time in 100-nanosecond ticks, cut to the low 32 bits, the way a
    // dive seeds itself when its scene is created. A seeded headless run gives this a clock of its own.
    static void initFromLocalTime();

    // The draws that every frame makes by the dozen are inline.

    // Integer range, upper bound excluded: range(0, 3) gives 0, 1 or 2. Equal bounds give the bound;
    // a reversed range gives a value in (hi, lo], never crashes.
    static int range(int lo, int hi) {
        if (lo == hi) return lo;
        // The span of two ints needs 33 bits; the high word of a 64-bit product maps a draw onto it.
        const std::int64_t span = static_cast<std::int64_t>(hi) - lo;
        if (span > 0) {
            const auto k = static_cast<std::int64_t>((static_cast<std::uint64_t>(next()) * span) >> 32);
            return static_cast<int>(lo + k);
        }
        const auto k = static_cast<std::int64_t>((static_cast<std::uint64_t>(next()) * -span) >> 32);
        return static_cast<int>(lo - k);
    }
    // Real range, both bounds included. A reversed range gives a value between the two.
    static float range(float lo, float hi) {
        const float v = value();
        // Weighted sum rather than lo + (hi - lo) * v: hits both bounds exactly and cannot overflow when
        // the bounds are far apart. The clamp removes the last-bit wobble of the sum.
        const float r = lo * (1.0f - v) + hi * v;
        return std::clamp(r, std::min(lo, hi), std::max(lo, hi));
    }
    // [0, 1], both included.
    static float value() {
        // 23 bits fit a float's mantissa exactly, and dividing by 2^23 - 1 makes 1 itself reachable.
        return static_cast<float>(next() >> 9) / 8388607.0f;
    }
    static Vec3 insideUnitSphere();  // uniform by volume
    static Vec3 onUnitSphere();
    static Vec2 insideUnitCircle();  // uniform by area
    static Quat rotation();          // uniform over all rotations

    // The generator's whole state, so a caller can draw without disturbing the game's sequence.
    struct State {
        std::uint32_t s[4];
    };
    static State state();
    static void setState(State s);

private:
    static std::uint32_t next() {
        std::uint32_t* s = state_.s;
        std::uint32_t t = s[0] ^ (s[0] << 11);
        s[0] = s[1];
        s[1] = s[2];
        s[2] = s[3];
        s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
        return s[3];
    }
    static State state_;
};

}  // namespace engine
