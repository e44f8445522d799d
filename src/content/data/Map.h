#pragma once
// The reader of data/map.json: one marker per dive site, with the level it opens, the experience it
// needs and its place on the map picture.

#include <vector>

#include "content/data/DataFile.h"
#include "menu/MarkerButton.h"
#include "platform/core/Math.h"

namespace content {

struct MarkerEntry : MarkerSettings {
    engine::Vec2 position{0.5f};  // on the map picture, 0 to 1 from its bottom-left corner
};

// The markers of the file's "markers" list, each of a level of its own.
std::vector<MarkerEntry> readMap(const DataNode& root);
// Its field tables, for the content guide's table and the tests.
std::vector<TableInfo> mapTables();

}  // namespace content
