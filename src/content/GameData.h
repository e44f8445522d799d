#pragma once
// The game's authored content, read from data/ at start-up.

#include <optional>
#include <string>
#include <vector>

#include "content/DataFile.h"
#include "platform/core/Math.h"

namespace content {

struct LevelGeometry {
    int seed = 1;                // every procedural shape of the site comes from this
    float terrainSize = 160.0f;  // metres along each side of the square sea floor
    int terrainResolution = 64;  // cells along each side
    float hillHeight = 1.0f;     // metres the floor rises and falls around its level
    engine::Color sandColor;
    int rocks = 0;
    engine::Vec2 rockSize{1.0f, 2.0f};  // smallest and largest radius in metres
    int plants = 0;
    engine::Vec3 boat{0.0f};  // x, z and heading in degrees
};

struct LevelData {
    std::string name;
    float waterSurfaceLevel = 0.15f;
    float waterBottomLevel = -9.0f;
    float minFishSpawnDepth = -2.0f;
    float maxFishSpawnDepth = -5.0f;
    float minimumSpawnDistance = 20.0f;
    engine::Color waterSurfaceColor;
    engine::Color fogColor;
    float fogDensity = 0.0f;
    float murkiness = 1.0f;
    float murkinessDepth = -5.0f;
    LevelGeometry geometry;
};

// One equipment model: its ItemInfo values and what its model looks like.
struct ItemData {
    std::string itemCode;
    std::string itemName;
    bool defaultItem = false;
    float diveSpeed = 0.0f;
    float upSpeed = 0.0f;
    float buoyancy = 0.0f;
    float power = 0.0f;
    float length = 0.0f;
    float weight = 0.0f;
    float stealth = 0.0f;
    float oxygenConsumptionSpeed = 0.0f;
    float xp = 0.0f;
    engine::Color color;
    int rubbers = 0;  // spearguns only
    engine::Color rubberColor;
};

struct EquipmentData {
    std::vector<ItemData> spearguns, wetsuits, fins, masks, weights;
};

// Build configuration: the advertising units and the store pages the rating button opens.
struct AdUnits {
    std::string banner, interstitial, rewarded;
};
struct StorePages {
    std::string android, apple;
};

struct GameData {
    std::vector<LevelData> levels;
    std::vector<std::string> tips;
    EquipmentData equipment;
    AdUnits adUnits;
    StorePages stores;
};

// The folder data/ is read from: $APNEA_DATA when set, else the checkout's data/ folder.
std::string dataDirectory();

struct LoadedData {
    GameData data;
    std::optional<DataError> error;
};
LoadedData loadGameData(const std::string& directory);

}  // namespace content
