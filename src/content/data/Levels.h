#pragma once
// The reader of data/levels.json: each dive site's Level settings and what content needs to build
// its procedural geometry.

#include <array>
#include <string>
#include <vector>

#include "content/data/DataFile.h"
#include "fish/FishSettings.h"
#include "flow/Level.h"
#include "platform/core/Math.h"
#include "schools/SchoolSettings.h"

namespace content {

// What a site may hold: a level's saved key each (the sites), and what start-up links and every frame
// moves (a path's nodes, the schools and their fish).
inline constexpr std::size_t kMostLevels = 1000;
inline constexpr std::size_t kMostPathNodes = 1000;
inline constexpr std::size_t kMostSchools = 20;
inline constexpr int kMostSchoolFish = 600;

struct LevelGeometry {
    int seed = 1;                // every procedural shape of the site comes from this
    float terrainSize = 160.0f;  // metres along each side of the square sea floor
    int terrainResolution = 64;  // cells along each side
    float hillHeight = 1.0f;     // metres the floor rises and falls around its level
    engine::Color sandColor;
    int rocks = 0;
    engine::Vec2 rockSize{1.0f, 2.0f};  // smallest and largest radius in metres
    int plants = 0;                     // sea grass
    int kelp = 0;                       // tall kelp, in stands along the floor's far side
    int corals = 0;                     // coral heads, in bright clusters
    engine::Vec3 boat{0.0f};            // x, z and heading in degrees
};

// One site of the file: the Level's own settings, its name, its geometry and its fish (the four
// species in the spawner's order, as data/fish.json keys them).
struct LevelEntry : LevelSettings {
    std::string name;
    LevelGeometry geometry;
    std::array<fish::SiteSpecies, 4> siteFish;
    std::vector<schools::SchoolSettings> schools;  // the site's ambient schools
};

// The sites of the file's "levels" list, level 1 first. Problems go to the node's error.
std::vector<LevelEntry> readLevels(const DataNode& root);
// Its field tables, for the content guide's table and the tests.
std::vector<TableInfo> levelsTables();

}  // namespace content
