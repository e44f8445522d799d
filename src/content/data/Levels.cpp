#include "content/data/Levels.h"

#include <cmath>

#include "content/data/Schools.h"
#include "content/data/Species.h"

namespace content {
namespace {

constexpr Field<LevelSettings> kLevelFields[] = {
    {"waterSurfaceLevel", &LevelSettings::waterSurfaceLevel},
    {"waterBottomLevel", &LevelSettings::waterBottomLevel},
    {"minFishSpawnDepth", &LevelSettings::minFishSpawnDepth},
    {"maxFishSpawnDepth", &LevelSettings::maxFishSpawnDepth},
    {"minimumSpawnDistance", &LevelSettings::minimumSpawnDistance},
    {"waterSurfaceColor", &LevelSettings::waterSurfaceColor},
    {"fogColor", &LevelSettings::fogColor},
    {"fogDensity", &LevelSettings::fogDensity},
    {"murkiness", &LevelSettings::murkiness},
    {"murkinessDepth", &LevelSettings::murkinessDepth},
    {"rain", &LevelSettings::rain},
    {"visibility", &LevelSettings::visibility},
};

constexpr Field<LevelGeometry> kGeometryFields[] = {
    {"seed", &LevelGeometry::seed},
    {"terrainSize", &LevelGeometry::terrainSize},
    {"terrainResolution", &LevelGeometry::terrainResolution},
    {"hillHeight", &LevelGeometry::hillHeight},
    {"sandColor", &LevelGeometry::sandColor},
    {"rocks", &LevelGeometry::rocks},
    {"rockSize", &LevelGeometry::rockSize},
    {"plants", &LevelGeometry::plants},
    {"kelp", &LevelGeometry::kelp},
    {"corals", &LevelGeometry::corals},
    {"boat", &LevelGeometry::boat},
};

// The species of a site: how many, and a path whose nodes stand in the site's fish band, over its floor.
fish::SiteSpecies readSiteSpecies(const DataNode& n, const LevelEntry& site) {
    fish::SiteSpecies s;
    s.count = n.integer("count");
    if (s.count < 0 || s.count > 200) n.field("count").fail("must lie between 0 and 200");
    const float reach = site.geometry.terrainSize * 0.5f;
    for (const DataNode& node : n.items("path")) {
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
    l.name = n.text("name");
    readFields(n, static_cast<LevelSettings&>(l), kLevelFields);

    // The checks a designer would trip over first: the floor under the surface, the fish band in the
    // water, nothing negative that must not be.
    if (l.waterBottomLevel >= l.waterSurfaceLevel)
        n.field("waterBottomLevel").fail("must lie below waterSurfaceLevel");
    if (!(l.maxFishSpawnDepth < l.minFishSpawnDepth))
        n.field("maxFishSpawnDepth").fail("must lie below minFishSpawnDepth (heights grow upwards)");
    if (l.maxFishSpawnDepth <= l.waterBottomLevel)
        n.field("maxFishSpawnDepth").fail("must lie above waterBottomLevel");
    if (l.minFishSpawnDepth >= l.waterSurfaceLevel)
        n.field("minFishSpawnDepth").fail("must lie below waterSurfaceLevel");
    if (l.fogDensity < 0.0f) n.field("fogDensity").fail("must not be negative");
    if (l.murkiness <= 0.0f) n.field("murkiness").fail("must be greater than 0");
    if (l.minimumSpawnDistance < 0.0f) n.field("minimumSpawnDistance").fail("must not be negative");
    if (!(l.visibility >= 0.1f && l.visibility <= 15.0f))
        n.field("visibility").fail("must lie between 0.1 and 15");

    DataNode g = n.field("geometry");
    LevelGeometry& geo = l.geometry;
    readFields(g, geo, kGeometryFields);
    if (geo.terrainSize < 20.0f || geo.terrainSize > 2000.0f)
        g.field("terrainSize").fail("must lie between 20 and 2000");
    if (geo.terrainResolution < 2 || geo.terrainResolution > 512)
        g.field("terrainResolution").fail("must lie between 2 and 512");
    if (geo.hillHeight < 0.0f) g.field("hillHeight").fail("must not be negative");
    if (geo.rocks < 0 || geo.rocks > 1000) g.field("rocks").fail("must lie between 0 and 1000");
    if (geo.plants < 0 || geo.plants > 2000) g.field("plants").fail("must lie between 0 and 2000");
    if (geo.kelp < 0 || geo.kelp > 2000) g.field("kelp").fail("must lie between 0 and 2000");
    if (geo.corals < 0 || geo.corals > 2000) g.field("corals").fail("must lie between 0 and 2000");
    if (geo.rockSize.x <= 0.0f || geo.rockSize.y < geo.rockSize.x)
        g.field("rockSize").fail("must be [smallest, largest] with 0 < smallest <= largest");

    DataNode fish = n.field("fish");
    for (std::size_t i = 0; i < kSpeciesKeys.size(); ++i)
        l.siteFish[i] = readSiteSpecies(fish.field(kSpeciesKeys[i]), l);
    l.schools = readSchools(n, l, geo);
    return l;
}

}  // namespace

std::vector<LevelEntry> readLevels(const DataNode& root) {
    std::vector<LevelEntry> levels;
    for (const DataNode& level : root.items("levels"))
        levels.push_back(readLevel(level));
    return levels;
}

}  // namespace content
