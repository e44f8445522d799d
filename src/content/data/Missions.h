#pragma once
// The reader of data/missions.json: for each dive site, named as levels.json names it, three to six
// missions, each a kind with its numbers and a reward in coins.

#include <optional>
#include <string>
#include <vector>

#include "content/data/DataFile.h"
#include "content/data/FishKinds.h"
#include "content/data/Levels.h"
#include "missions/Mission.h"

namespace content {

std::vector<missions::SiteMissions> readMissions(const DataNode& root);
// Its field tables, for the content guide's table and the tests.
std::vector<TableInfo> missionsTables();

// Once levels.json and fish.json are read: every site named is one of the levels (its number is filled
// in), and every species a mission names swims there (its display name is filled in). The first
// problem names the file and the field.
std::optional<DataError> linkMissions(std::vector<missions::SiteMissions>& sites,
                                      const std::vector<LevelEntry>& levels, const SpeciesData& species,
                                      const std::string& file);

}  // namespace content
