#pragma once
// The reader of data/equipment.json: every speargun, wetsuit, fins, mask and weight belt, with its
// ItemInfo settings and how its model looks.

#include <cstddef>
#include <string_view>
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

// An item code is the suffix of the item's saved keys: held short, so no shop the readers accept can
// make a preferences file too large to read back (see Shop.cpp).
inline constexpr std::size_t kMaxItemCode = 64;

enum class GearSlot { Speargun, Wetsuit, Fins, Mask, Weights };

// Each slot's list and its key in the file, in the file's order.
struct SlotList {
    GearSlot slot;
    const char* key;
    std::vector<ItemEntry> EquipmentData::*items;
};
inline constexpr SlotList kSlotLists[] = {
    {GearSlot::Speargun, "spearguns", &EquipmentData::spearguns},
    {GearSlot::Wetsuit, "wetsuits", &EquipmentData::wetsuits},
    {GearSlot::Fins, "fins", &EquipmentData::fins},
    {GearSlot::Mask, "masks", &EquipmentData::masks},
    {GearSlot::Weights, "weights", &EquipmentData::weights},
};

// The model with this code and its slot; no entry when no model has it.
struct FoundItem {
    const ItemEntry* entry = nullptr;
    GearSlot slot = GearSlot::Speargun;
};
FoundItem findItem(const EquipmentData& equipment, std::string_view code);

// Every slot's list. Codes are unique across all slots, and one speargun is the default.
EquipmentData readEquipment(const DataNode& root);
// Its field tables, for the content guide's table and the tests.
std::vector<TableInfo> equipmentTables();

}  // namespace content
