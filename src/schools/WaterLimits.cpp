/*
 * Works out the heights that fish and their target are held between, changing y alone.
 */
#include "schools/WaterLimits.h"

#include "flow/Level.h"

namespace schools {

WaterColumn waterColumn(const Level* level, float floorClearance, float surfaceClearance) {
    WaterColumn water;
    if (!level) return water;
    water.floor = level->waterBottomLevel + floorClearance;
    water.surface = level->waterSurfaceLevel - surfaceClearance;
    // With the bottom at -2, the surface at 0 and clearances of 1.5, the limits cross at -0.5 and
    // -1.5, so both become -1.
    if (water.floor > water.surface) {
        const float middle = 0.5f * (level->waterBottomLevel + level->waterSurfaceLevel);
        water.floor = water.surface = middle;
    }
    return water;
}

engine::Vec3 keepInFishBand(engine::Vec3 p, const Level& level) {
    p.y = engine::clamp(p.y, level.maxFishSpawnDepth, level.minFishSpawnDepth);
    return p;
}

}  // namespace schools
