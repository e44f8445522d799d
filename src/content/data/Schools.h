#pragma once
// The reader of a site's ambient schools in data/levels.json ("schools" of each level): how many fish,
// how they swim, what moves the point they mill around, and how they look. Every school is checked
// against the site it swims in: it starts inside the fish band, over the floor, with water to spare.

#include <vector>

#include "content/data/DataFile.h"
#include "schools/SchoolSettings.h"

struct LevelSettings;

namespace content {

struct LevelGeometry;

// The site's "schools" list (possibly empty). Problems go to the node's error.
std::vector<schools::SchoolSettings> readSchools(const DataNode& site, const LevelSettings& water,
                                                 const LevelGeometry& geometry);
// Its field tables, for the content guide's table and the tests.
std::vector<TableInfo> schoolsTables();

}  // namespace content
