#pragma once
// The game's authored content, read from data/ at start-up: one reader per file under content/data/,
// each filling the settings structs of the game folders they configure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/data/Ads.h"
#include "content/data/DataFile.h"
#include "content/data/Equipment.h"
#include "content/data/FishKinds.h"
#include "content/data/Levels.h"
#include "content/data/Map.h"
#include "content/data/Missions.h"
#include "content/data/Shop.h"
#include "content/data/Stores.h"

namespace content {

struct GameData {
    std::vector<LevelEntry> levels;
    SpeciesData species;
    std::vector<std::string> tips;
    EquipmentData equipment;
    ShopData shop;
    std::vector<MarkerEntry> markers;  // the level map's
    AdUnits adUnits;
    StorePages stores;
    std::vector<missions::SiteMissions> missions;  // by site
};

// The folder data/ is read from: $APNEA_DATA when set, else the checkout's data/ folder.
std::string dataDirectory();

struct LoadedData {
    GameData data;
    std::optional<DataError> error;
};
// Reads every file in turn, then checks the links between them; the first problem found stops the load
// and is the one reported.
LoadedData loadGameData(const std::string& directory);

// The files loadGameData reads, in its order.
std::vector<std::string> dataFileNames();
// One file's text read into `into` as loadGameData would read it from `directory/name`; the messages
// name it `name`.
std::optional<DataError> readDataText(const std::string& name, std::string_view text, GameData& into);
// Every field table of every file: what the content guide's table of ranges and the range tests walk.
std::vector<TableInfo> dataTables();
// The content guide's table of every number's range, in Markdown, written from those tables.
std::string rangesTable();

}  // namespace content
