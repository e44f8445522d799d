#pragma once
// The heights an ambient school keeps to: its fish stay between the sea floor and the surface, the
// point they swim around stays inside the level's fish band.

#include <limits>

#include "platform/core/Math.h"

class Level;

namespace schools {

// The water a school's fish may swim in. Without a level it is unbounded.
struct WaterColumn {
    float floor = -std::numeric_limits<float>::infinity();
    float surface = std::numeric_limits<float>::infinity();

    bool contains(float height) const { return height >= floor && height <= surface; }
    engine::Vec3 keepInside(engine::Vec3 p) const {
        if (p.y < floor) p.y = floor;
        if (p.y > surface) p.y = surface;
        return p;
    }
};

// The level's water less the clearances. Clearances that leave no water at all meet in the middle.
WaterColumn waterColumn(const Level* level, float floorClearance, float surfaceClearance);

// The height clamped between the band's deep edge (maxFishSpawnDepth) and its shallow edge
// (minFishSpawnDepth).
engine::Vec3 keepInFishBand(engine::Vec3 p, const Level& level);

}  // namespace schools
