#include "content/GameData.h"

#include <algorithm>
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
    if (geo.terrainSize < 20.0f || geo.terrainSize > 2000.0f)
        g.field("terrainSize").fail("must lie between 20 and 2000");
    if (geo.terrainResolution < 2 || geo.terrainResolution > 512)
        g.field("terrainResolution").fail("must lie between 2 and 512");
    if (geo.hillHeight < 0.0f) g.field("hillHeight").fail("must not be negative");
    if (geo.rocks < 0 || geo.rocks > 1000) g.field("rocks").fail("must lie between 0 and 1000");
    if (geo.plants < 0 || geo.plants > 2000) g.field("plants").fail("must lie between 0 and 2000");
    if (geo.rockSize.x <= 0.0f || geo.rockSize.y < geo.rockSize.x)
        g.field("rockSize").fail("must be [smallest, largest] with 0 < smallest <= largest");
    return l;
}

ItemData readItem(const DataNode& n, bool speargun) {
    ItemData i;
    i.itemCode = n.text("itemCode");
    i.itemName = n.text("itemName");
    i.defaultItem = n.boolean("defaultItem");
    i.diveSpeed = n.number("diveSpeed");
    i.upSpeed = n.number("upSpeed");
    i.buoyancy = n.number("buoyancy");
    i.power = n.number("power");
    i.length = n.number("length");
    i.weight = n.number("weight");
    i.stealth = n.number("stealth");
    i.oxygenConsumptionSpeed = n.number("oxygenConsumptionSpeed");
    i.xp = n.number("xp");
    if (i.itemCode.empty() && n.has("itemCode")) n.field("itemCode").fail("must not be empty");
    DataNode model = n.field("model");
    i.color = model.color("color");
    if (speargun) {
        i.rubbers = model.integer("rubbers");
        i.rubberColor = model.color("rubberColor");
        if (i.rubbers < 1 || i.rubbers > 2) model.field("rubbers").fail("must be 1 or 2");
        if (i.power <= 0.0f) n.field("power").fail("must be greater than 0");
    }
    return i;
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
    readFile("equipment.json", [&](const DataNode& root) {
        EquipmentData& e = out.data.equipment;
        const std::pair<const char*, std::vector<ItemData>*> slots[] = {{"spearguns", &e.spearguns},
                                                                        {"wetsuits", &e.wetsuits},
                                                                        {"fins", &e.fins},
                                                                        {"masks", &e.masks},
                                                                        {"weights", &e.weights}};
        std::vector<std::string> codes;
        for (const auto& [key, list] : slots)
            for (const DataNode& item : root.items(key)) {
                list->push_back(readItem(item, list == &e.spearguns));
                // The code is the link to the shop's saved keys, so two models must never share one.
                const std::string& code = list->back().itemCode;
                if (std::find(codes.begin(), codes.end(), code) != codes.end())
                    item.field("itemCode").fail("\"" + code + "\" is used by another item");
                codes.push_back(code);
            }
        bool hasDefaultGun = false;
        for (const ItemData& gun : e.spearguns)
            hasDefaultGun = hasDefaultGun || gun.defaultItem;
        if (!hasDefaultGun && !e.spearguns.empty())
            root.field("spearguns").fail("needs one speargun marked defaultItem");
    });
    readFile("ads.json", [&](const DataNode& root) {
        AdUnits& a = out.data.adUnits;
        a.banner = root.text("bannerUnitId");
        a.interstitial = root.text("interstitialUnitId");
        a.rewarded = root.text("rewardedUnitId");
        for (const char* key : {"bannerUnitId", "interstitialUnitId", "rewardedUnitId"})
            if (root.has(key) && root.text(key).empty()) root.field(key).fail("must not be empty");
    });
    readFile("stores.json", [&](const DataNode& root) {
        StorePages& p = out.data.stores;
        p.android = root.text("androidStore");
        p.apple = root.text("appleStore");
        // Only store-app and web addresses: the rating link must never become something else to open.
        auto storeLink = [](const std::string& url) {
            for (const char* scheme : {"market://", "itms-apps://", "https://"})
                if (url.rfind(scheme, 0) == 0 && url.size() > std::string(scheme).size()) return true;
            return false;
        };
        if (root.has("androidStore") && !storeLink(p.android))
            root.field("androidStore").fail("must be a market://, itms-apps:// or https:// address");
        if (root.has("appleStore") && !storeLink(p.apple))
            root.field("appleStore").fail("must be a market://, itms-apps:// or https:// address");
    });
    return out;
}

}  // namespace content
