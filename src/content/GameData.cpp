#include "content/GameData.h"

#include <cstdlib>

namespace content {
namespace {

LevelData readLevel(const DataNode& n) {
    LevelData l;
    l.name = n.text("name");
    l.waterSurfaceLevel = n.number("waterSurfaceLevel");
    l.waterBottomLevel = n.number("waterBottomLevel");
    l.minFishSpawnDepth = n.number("minFishSpawnDepth");
    l.maxFishSpawnDepth = n.number("maxFishSpawnDepth");
    l.minimumSpawnDistance = n.number("minimumSpawnDistance");
    l.waterSurfaceColor = n.color("waterSurfaceColor");
    l.fogColor = n.color("fogColor");
    l.fogDensity = n.number("fogDensity");
    l.murkiness = n.number("murkiness");
    l.murkinessDepth = n.number("murkinessDepth");

    // The checks a designer would trip over first: the floor under the surface, the fish band in the
    // water, nothing negative that must not be.
    if (l.waterBottomLevel >= l.waterSurfaceLevel) n.field("waterBottomLevel").fail("must lie below waterSurfaceLevel");
    if (!(l.maxFishSpawnDepth < l.minFishSpawnDepth))
        n.field("maxFishSpawnDepth").fail("must lie below minFishSpawnDepth (heights grow upwards)");
    if (l.maxFishSpawnDepth <= l.waterBottomLevel) n.field("maxFishSpawnDepth").fail("must lie above waterBottomLevel");
    if (l.minFishSpawnDepth >= l.waterSurfaceLevel) n.field("minFishSpawnDepth").fail("must lie below waterSurfaceLevel");
    if (l.fogDensity < 0.0f) n.field("fogDensity").fail("must not be negative");
    if (l.murkiness <= 0.0f) n.field("murkiness").fail("must be greater than 0");
    if (l.minimumSpawnDistance < 0.0f) n.field("minimumSpawnDistance").fail("must not be negative");

    DataNode g = n.field("geometry");
    LevelGeometry& geo = l.geometry;
    geo.seed = g.integer("seed");
    geo.terrainSize = g.number("terrainSize");
    geo.terrainResolution = g.integer("terrainResolution");
    geo.hillHeight = g.number("hillHeight");
    geo.sandColor = g.color("sandColor");
    geo.rocks = g.integer("rocks");
    geo.rockSize = g.vec2("rockSize");
    geo.plants = g.integer("plants");
    geo.boat = g.vec3("boat");
    if (geo.terrainSize < 20.0f || geo.terrainSize > 2000.0f) g.field("terrainSize").fail("must lie between 20 and 2000");
    if (geo.terrainResolution < 2 || geo.terrainResolution > 512)
        g.field("terrainResolution").fail("must lie between 2 and 512");
    if (geo.hillHeight < 0.0f) g.field("hillHeight").fail("must not be negative");
    if (geo.rocks < 0 || geo.rocks > 1000) g.field("rocks").fail("must lie between 0 and 1000");
    if (geo.plants < 0 || geo.plants > 2000) g.field("plants").fail("must lie between 0 and 2000");
    if (geo.rockSize.x <= 0.0f || geo.rockSize.y < geo.rockSize.x)
        g.field("rockSize").fail("must be [smallest, largest] with 0 < smallest <= largest");
    return l;
}

}  // namespace

std::string dataDirectory() {
    if (const char* dir = std::getenv("APNEA_DATA"); dir && *dir) return dir;
    return APNEA_DATA_DIR;
}

LoadedData loadGameData(const std::string& directory) {
    LoadedData out;
    // Reads one file with `read`; the first problem found stops the load.
    auto readFile = [&](const char* name, auto read) {
        if (out.error) return;
        const std::string path = directory + "/" + name;
        ParsedFile file = parseFile(path);
        if (file.error) {
            out.error = file.error;
            return;
        }
        std::optional<DataError> error;
        read(DataNode{&file.json, path, "", &error});
        out.error = error;
    };
    readFile("levels.json", [&](const DataNode& root) {
        for (const DataNode& level : root.items("levels"))
            out.data.levels.push_back(readLevel(level));
    });
    readFile("tips.json", [&](const DataNode& root) { out.data.tips = root.texts("tips"); });
    return out;
}

}  // namespace content
