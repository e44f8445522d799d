/*
 * Reads the game's JSON files from one directory into a single LoadedData and stops at the first
 * error. Each file is parsed, then handed to its reader; once all have succeeded, checkLinks
 * compares the entries that refer to each other across files. Data read before a failure stays in
 * the result, so callers must look at the error first.
 */
#include "content/GameData.h"

#include <cstdlib>

#include "content/data/Links.h"
#include "content/data/Tips.h"

namespace content {

// A set, non-empty environment variable wins over the directory built into the program.
std::string dataDirectory() {
    if (const char* dir = std::getenv("APNEA_DATA"); dir && *dir) return dir;
    return APNEA_DATA_DIR;
}

LoadedData loadGameData(const std::string& directory) {
    LoadedData out;
    auto pathOf = [&directory](const char* name) { return directory + "/" + name; };
    auto readFile = [&](const char* name, auto read) {
        if (out.error) return;
        const std::string path = pathOf(name);
        ParsedFile file = parseFile(path);
        if (file.error) {
            out.error = file.error;
            return;
        }
        // The node only points to this local and to the parsed JSON, so a reader must not keep it
        // beyond the call.
        std::optional<DataError> error;
        read(DataNode{&file.json, path, "", &error});
        out.error = error;
    };
    GameData& d = out.data;
    readFile("levels.json", [&d](const DataNode& root) { d.levels = readLevels(root); });
    readFile("species.json", [&d](const DataNode& root) { d.species = readSpecies(root); });
    readFile("tips.json", [&d](const DataNode& root) { d.tips = readTips(root); });
    readFile("equipment.json", [&d](const DataNode& root) { d.equipment = readEquipment(root); });
    readFile("ads.json", [&d](const DataNode& root) { d.adUnits = readAds(root); });
    readFile("stores.json", [&d](const DataNode& root) { d.stores = readStores(root); });
    readFile("shop.json", [&d](const DataNode& root) { d.shop = readShop(root); });
    readFile("map.json", [&d](const DataNode& root) { d.markers = readMap(root); });
    if (!out.error)
        out.error = checkLinks(
            d.shop, d.equipment, d.markers, d.levels.size(),
            {pathOf("shop.json"), pathOf("equipment.json"), pathOf("map.json"), pathOf("levels.json")});
    return out;
}

}  // namespace content
