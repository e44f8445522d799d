#pragma once
// The level templates: one prefab per dive site, built from data/levels.json.

#include <array>
#include <vector>

#include "content/data/Levels.h"
#include "content/scenes/Layers.h"
#include "fish/FishManager.h"
#include "platform/core/Prefab.h"

namespace content {

// The names and tags the diver's camera and the diver look for.
inline constexpr const char* kWaterName = "Water";
inline constexpr const char* kWaterTag = "Respawn";
inline constexpr const char* kSeaFloorTag = "SeaFloor";

// The site with its fish: the spawner of the four `species`, the site's counts and its paths.
engine::Prefab levelTemplate(const LevelEntry& level, int number,
                             const std::array<fish::FishTemplate, 4>& species);

}  // namespace content
