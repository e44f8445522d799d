#pragma once
// Where a fish appears: a random point of the level's fish band around the diver, far enough from it.

#include "platform/core/Math.h"

namespace fish {

inline constexpr int kSpawnPointDraws = 50;

// Draws candidates around `diver` within 1.25 × minDist on each horizontal axis, at a height drawn in
// [bandLow, bandHigh] (absolute, not relative to the diver), and returns the first at least minDist from
// the diver; when none of the 50 is, the last one, however close. `uniform(a, b)` is the random draw.
template <class Uniform>
engine::Vec3 searchSpawnPoint(engine::Vec3 diver, float minDist, float bandLow, float bandHigh,
                              Uniform&& uniform) {
    const float r = 1.25f * minDist;
    engine::Vec3 candidate{0.0f};
    for (int i = 0; i < kSpawnPointDraws; ++i) {
        const float x = diver.x + uniform(-r, r);
        const float y = uniform(bandLow, bandHigh);
        const float z = diver.z + uniform(-r, r);
        candidate = {x, y, z};
        if (engine::distance(candidate, diver) >= minDist) break;
    }
    return candidate;
}

}  // namespace fish
