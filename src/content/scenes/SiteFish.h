#pragma once
// A dive site's fish: the spawner with the four species, the site's counts and the paths they wander,
// built into the site's level template from data/levels.json.

#include <array>

#include "content/data/Levels.h"
#include "fish/FishManager.h"
#include "platform/core/GameObject.h"

namespace content {

// Adds "FishManager" under the site's root, with a path per species under "FishPaths" (its nodes where
// the site's data puts them).
FishManager& addSiteFish(engine::GameObject& siteRoot, const LevelEntry& site,
                         const std::array<fish::FishTemplate, 4>& species);

}  // namespace content
