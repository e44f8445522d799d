/*
 * Reads the dive sites: water, sea floor, fish and schools of each. readLevel first fills the
 * plain values from the tables, then checks them against each other, and only then reads the
 * species' paths and the schools, which are given the finished site to work with. Heights grow
 * upwards, so the "deep" bound of the fish band is the smaller number, which turns several
 * comparisons round from what the names suggest. levelsTables describes the same fields, and adds
 * by hand the lengths of texts and lists, which have no row in the field tables.
 */
#include "content/data/Levels.h"

#include <cmath>

#include "divelog/DiveRecord.h"

#include "content/data/FishKinds.h"
#include "content/data/Schools.h"

namespace content {
namespace {

// Heights are metres, growing upwards; the sea's surface is near 0 and the floor below it.
constexpr Field<LevelSettings> kLevelFields[] = {
    {"waterSurfaceLevel",
     &LevelSettings::waterSurfaceLevel,
     {-10, 10},
     "metres: the height of the sea's surface"},
    {"waterBottomLevel",
     &LevelSettings::waterBottomLevel,
     {-200, 0},
     "metres: the height of the sea floor, below the surface"},
    {"minFishSpawnDepth",
     &LevelSettings::minFishSpawnDepth,
     {-200, 10},
     "metres: the shallow bound of the fish band, below the surface"},
    {"maxFishSpawnDepth",
     &LevelSettings::maxFishSpawnDepth,
     {-200, 10},
     "metres: the deep bound of the fish band, below the shallow one and above the floor"},
    {"minimumSpawnDistance",
     &LevelSettings::minimumSpawnDistance,
     {0, 500},
     "metres from the diver within which no fish appears"},
    {"waterSurfaceColor", &LevelSettings::waterSurfaceColor, "the surface seen from above and below"},
    {"fogColor", &LevelSettings::fogColor, "the water's colour at a distance"},
    {"fogDensity", &LevelSettings::fogDensity, {0, 1}, "fog per metre: 0 is clear, 0.05 murky"},
    {"murkiness",
     &LevelSettings::murkiness,
     {0.1, 10},
     "times the fog thickens above murkinessDepth (1: not at all)"},
    {"murkinessDepth", &LevelSettings::murkinessDepth, {-200, 10}, "metres: where the murkier water begins"},
    {"rain", &LevelSettings::rain, "rain falls over the site"},
    {"visibility",
     &LevelSettings::visibility,
     {0.1, 15},
     "metres the diver sees clearly: the underwater view's blur and the sun shafts' brightness"},
};

// The checks between values are not here: rockSize has one range for both radii, and boat one for
// x, z and heading alike. That the smaller radius comes first is checked in readLevel.
constexpr Field<LevelGeometry> kGeometryFields[] = {
    {"seed", &LevelGeometry::seed, {0, 1000000000}, "every procedural shape of the site comes from it"},
    {"terrainSize",
     &LevelGeometry::terrainSize,
     {20, 2000},
     "metres along each side of the square sea floor"},
    {"terrainResolution", &LevelGeometry::terrainResolution, {2, 512}, "cells along each side of the floor"},
    {"hillHeight", &LevelGeometry::hillHeight, {0, 50}, "metres the floor rises and falls around its level"},
    {"sandColor", &LevelGeometry::sandColor, "the sea floor's sand"},
    {"rocks", &LevelGeometry::rocks, {0, 1000}, "rocks scattered on the floor"},
    {"rockSize",
     &LevelGeometry::rockSize,
     {0.05, 20},
     "metres: the smallest and the largest rock radius, smallest first"},
    {"plants", &LevelGeometry::plants, {0, 2000}, "tufts of sea grass"},
    {"kelp", &LevelGeometry::kelp, {0, 2000}, "fronds of kelp, in stands of six beyond the landing sand"},
    {"corals", &LevelGeometry::corals, {0, 2000}, "coral heads, in clusters of five near the landing sand"},
    {"boat",
     &LevelGeometry::boat,
     {-1000, 1000},
     "the boat's x and z in metres from the floor's centre, and its heading in degrees"},
};

// Holds the count alone; the path is a list whose limits depend on the site, so readSiteSpecies
// reads it by hand.
constexpr Field<fish::SiteSpecies> kSiteSpeciesFields[] = {
    {"count", &fish::SiteSpecies::count, {0, 200}, "at most how many of the species a dive draws"},
};

// The species of a site: how many, and a path whose nodes stand in the site's fish band, over its floor.
fish::SiteSpecies readSiteSpecies(const DataNode& n, const LevelEntry& site) {
    // Relies on the site's band and terrainSize being filled already; the site is only read, never
    // changed.
    fish::SiteSpecies s;
    readFields(n, s, kSiteSpeciesFields);
    // The floor is centred on the origin, so it reaches half its side each way: with terrainSize
    // 200, x and z may run from -100 to 100, edges included.
    const float reach = site.geometry.terrainSize * 0.5f;
    for (const DataNode& node : n.items("path", kMostPathNodes)) {
        // y is a height, to be held against the band. With maxFishSpawnDepth -20 and
        // minFishSpawnDepth -5, a node at -12 or exactly -5 passes, while -3 is too high and -25
        // too low.
        const engine::Vec3 p = node.vec3();
        if (p.y < site.maxFishSpawnDepth || p.y > site.minFishSpawnDepth)
            node.fail("must stand in the site's fish band, between maxFishSpawnDepth and minFishSpawnDepth");
        if (std::abs(p.x) > reach || std::abs(p.z) > reach) node.fail("must stand over the sea floor");
        s.path.push_back(p);
    }
    return s;
}

LevelEntry readLevel(const DataNode& n) {
    LevelEntry l;
    // Read apart from the table because its limit is a length; the cap is the dive log's own, as
    // the log keeps the name. An empty name is within the limit.
    l.name = n.text("name", Length{0, divelog::kMaxSiteName});
    readFields(n, static_cast<LevelSettings&>(l), kLevelFields);

    // Each value lies in its range already; these are the checks between them: the floor under the
    // surface, the fish band in the water.
    if (l.waterBottomLevel >= l.waterSurfaceLevel)
        n.field("waterBottomLevel").fail("must lie below waterSurfaceLevel");
    // With the checks around it this keeps one strict order: floor, deep bound, shallow bound,
    // surface, for example -30 < -20 < -5 < 0. Equal bounds are refused, so the band always has
    // some height for path nodes to stand in.
    if (!(l.maxFishSpawnDepth < l.minFishSpawnDepth))
        n.field("maxFishSpawnDepth").fail("must lie below minFishSpawnDepth (heights grow upwards)");
    // Without this a path node inside the band could lie at or under the floor's level, since
    // readSiteSpecies compares nodes with the band and not with the floor.
    if (l.maxFishSpawnDepth <= l.waterBottomLevel)
        n.field("maxFishSpawnDepth").fail("must lie above waterBottomLevel");
    if (l.minFishSpawnDepth >= l.waterSurfaceLevel)
        n.field("minFishSpawnDepth").fail("must lie below waterSurfaceLevel");

    DataNode g = n.field("geometry");
    LevelGeometry& geo = l.geometry;
    // Has to come before the fish and the schools: the paths are checked against terrainSize, and
    // readSchools takes the geometry as an argument.
    readFields(g, geo, kGeometryFields);
    if (geo.rockSize.y < geo.rockSize.x)
        g.field("rockSize").fail("must be [smallest, largest], smallest first");

    DataNode fish = n.field("fish");
    // The index is that of kSpeciesKeys, as in SpeciesData, so siteFish[2] and species[2] are both
    // the barracuda. Moving this loop above the reads would check the paths against default
    // values.
    for (std::size_t i = 0; i < kSpeciesKeys.size(); ++i)
        l.siteFish[i] = readSiteSpecies(fish.field(kSpeciesKeys[i]), l);
    // A site is held to the same four keys as the fish file, so a misspelt species is named
    // instead of being passed over.
    refuseUnknownSpecies(fish);
    // Gets the level's node itself, not a member of it, together with the site read so far; keep
    // it last.
    l.schools = readSchools(n, l, geo);
    return l;
}

}  // namespace

// The hand-made tables take their limits from the constants the readers use, such as kMostLevels
// and kMostPathNodes, so a changed constant shows up in both places. The objects "levels[].fish.*"
// appear twice: once for the length of the path, once for the count from the field table.
std::vector<TableInfo> levelsTables() {
    TableInfo lists{"levels.json", "", {}, std::nullopt};
    lists.fields = {lengthInfo("levels", kListLengthKind, 1, kMostLevels, "the dive sites, level 1 first")};
    TableInfo site{"levels.json", "levels[]", {}, std::nullopt};
    site.fields = {lengthInfo("name", kTextLengthKind, 0, divelog::kMaxSiteName,
                              "the site's name, kept in the dive log"),
                   lengthInfo("schools", kListLengthKind, 0, kMostSchools, "the site's ambient schools"),
                   lengthInfo("schools[].numFish", "whole number (sum)", 0, kMostSchoolFish,
                              "fish in all the site's schools together")};
    TableInfo path{"levels.json", "levels[].fish.*", {}, std::nullopt};
    path.fields = {lengthInfo("path", kListLengthKind, 1, kMostPathNodes, "the nodes of the species' path")};
    std::vector<TableInfo> tables{lists,
                                  site,
                                  path,
                                  describe("levels.json", "levels[]", kLevelFields),
                                  describe("levels.json", "levels[].geometry", kGeometryFields),
                                  describe("levels.json", "levels[].fish.*", kSiteSpeciesFields)};
    // The schools' tables come from their own reader's function; the temporary list lives until
    // the loop ends, so its tables can be moved out instead of copied.
    for (TableInfo& t : schoolsTables())
        tables.push_back(std::move(t));
    return tables;
}

// Keeps the file's order, which sets the numbering: index 0 is level 1. The size of this list is
// what loadGameData passes on when it checks the links, so the levels have to be complete by then.
std::vector<LevelEntry> readLevels(const DataNode& root) {
    std::vector<LevelEntry> levels;
    for (const DataNode& level : root.items("levels", kMostLevels))
        levels.push_back(readLevel(level));
    return levels;
}

}  // namespace content
