#include "content/GameData.h"

#include <cstdlib>

#include "content/data/Tips.h"

namespace content {

std::string dataDirectory() {
    if (const char* dir = std::getenv("APNEA_DATA"); dir && *dir) return dir;
    return APNEA_DATA_DIR;
}

LoadedData loadGameData(const std::string& directory) {
    LoadedData out;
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
    GameData& d = out.data;
    readFile("levels.json", [&d](const DataNode& root) { d.levels = readLevels(root); });
    readFile("tips.json", [&d](const DataNode& root) { d.tips = readTips(root); });
    readFile("equipment.json", [&d](const DataNode& root) { d.equipment = readEquipment(root); });
    readFile("ads.json", [&d](const DataNode& root) { d.adUnits = readAds(root); });
    readFile("stores.json", [&d](const DataNode& root) { d.stores = readStores(root); });
    return out;
}

}  // namespace content
