#pragma once
// The level templates: one prefab per dive site, built from data/levels.json.

#include <vector>

#include "content/Layers.h"
#include "content/data/Levels.h"
#include "platform/core/Prefab.h"

namespace content {

// The names and tags the diver's camera and the diver look for.
inline constexpr const char* kWaterName = "Water";
inline constexpr const char* kWaterTag = "Respawn";
inline constexpr const char* kSeaFloorTag = "SeaFloor";

engine::Prefab levelTemplate(const LevelEntry& level, int number);

}  // namespace content
