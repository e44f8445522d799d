#pragma once
// The reader of data/equipment.json: every speargun, wetsuit, fins, mask and weight belt, with its
// ItemInfo settings and how its model looks.

#include <vector>

#include "content/data/DataFile.h"
#include "diver/ItemInfo.h"
#include "platform/core/Math.h"

namespace content {

// How content draws an item's model.
struct ItemModel {
    engine::Color color;
    int rubbers = 0;  // spearguns only
    engine::Color rubberColor;
};

// One item of the file: the ItemInfo's own settings and its model.
struct ItemEntry : ItemSettings {
    ItemModel model;
};

struct EquipmentData {
    std::vector<ItemEntry> spearguns, wetsuits, fins, masks, weights;
};

// Every slot's list. Codes are unique across all slots, and one speargun is the default.
EquipmentData readEquipment(const DataNode& root);
// Its field tables, for the README and the tests.
std::vector<TableInfo> equipmentTables();

}  // namespace content
