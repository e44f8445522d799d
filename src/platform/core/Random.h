#pragma once
// The engine's one random generator. Seedable, so that a dive replays from its seed.

#include <cstdint>

#include "platform/core/Math.h"

namespace engine {

class Random {
public:
    static void initState(std::int32_t seed);
    // Seeds from the local date and time in 100-nanosecond ticks, cut to the low 32 bits, the way a
    // dive seeds itself when its scene is created. A seeded headless run gives this a clock of its own.
    static void initFromLocalTime();

    // Integer range, upper bound excluded: range(0, 3) gives 0, 1 or 2. Equal bounds give the bound;
    // a reversed range gives a value in (hi, lo], never crashes.
    static int range(int lo, int hi);
    // Real range, both bounds included. A reversed range gives a value between the two.
    static float range(float lo, float hi);
    static float value();            // [0, 1], both included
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
    static std::uint32_t next();
};

}  // namespace engine
