/*
 * Fills an EquipmentData from the root node of the equipment file and finds items in it again by
 * code. Reading, describing and finding all walk kSlotLists, so a slot's key, its list and its
 * GearSlot come from one row. Each item is read through the field tables and checked alone; then
 * its code is compared with those of the items before it, whatever their slot. A second pass over
 * the spearguns settles the default one, which needs the whole list. Problems are reported with
 * fail on the node concerned, and no branch here returns early after one.
 */
#include "content/data/Equipment.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "divelog/DiveRecord.h"

namespace content {
namespace {

// One table for every slot; a value a slot does not use is 0 in the shipped file.
constexpr Field<ItemSettings> kItemFields[] = {
    {"itemCode",
     &ItemSettings::itemCode,
     {1, kMaxItemCode},
     "the shop's saved keys use it: unique, case matters"},
    {"itemName",
     &ItemSettings::itemName,
     {0, divelog::kMaxGearName},
     "what the shop shows and the dive log keeps"},
    {"defaultItem", &ItemSettings::defaultItem, "the speargun taken when none is equipped"},
    {"diveSpeed", &ItemSettings::diveSpeed, {-0.5, 2}, "m/s added to the base dive speed of 0.6 (fins)"},
    {"upSpeed", &ItemSettings::upSpeed, {-0.4, 2}, "m/s added to the base ascent speed of 0.5 (fins)"},
    {"buoyancy",
     &ItemSettings::buoyancy,
     {-2, 2},
     "m/s of vertical speed: positive lifts (wetsuit), negative sinks (weight belt)"},
    {"power", &ItemSettings::power, {0, 100}, "the impulse given to a fired shaft (speargun, above 0)"},
    {"length", &ItemSettings::length, {0, 5}, "metres, shown in the shop"},
    {"weight", &ItemSettings::weight, {0, 50}, "kilograms, shown in the shop"},
    {"stealth", &ItemSettings::stealth, {0, 10}, "metres off the distance at which fish take fright"},
    {"oxygenConsumptionSpeed",
     &ItemSettings::oxygenConsumptionSpeed,
     {-0.1, 1},
     "added to the diver's own oxygen use of 0.4 to 0.7; three items at -0.1 still leave some"},
    {"xp", &ItemSettings::xp, {0, 50}, "experience the shop shows next to the item"},
};

constexpr Field<ItemModel> kModelFields[] = {
    {"color", &ItemModel::color, "the model's main colour"},
};

// Repeats the colour row because a model is read with one table only: this one for a speargun,
// kModelFields for the other slots.
constexpr Field<ItemModel> kGunModelFields[] = {
    {"color", &ItemModel::color, "the model's main colour"},
    {"rubbers", &ItemModel::rubbers, {1, 2}, "bands that power the gun"},
    {"rubberColor", &ItemModel::rubberColor, "the bands' colour"},
};

ItemEntry readItem(const DataNode& n, bool speargun) {
    ItemEntry i;
    // The cast picks the base part of the entry, since the table's member pointers belong to
    // ItemSettings; the model is filled separately below.
    readFields(n, static_cast<ItemSettings&>(i), kItemFields);
    DataNode model = n.field("model");
    if (speargun) {
        readFields(model, i.model, kGunModelFields);
        // The shared table has to let 0 through for the other slots, so the gun's stricter bound
        // stands here: 0 is refused, 0.5 passes.
        if (i.power <= 0.0f) n.field("power").fail("must be greater than 0");
    } else {
        readFields(model, i.model, kModelFields);
        // A speargun filed in another slot's list would be worn as that slot's item.
        if (i.power != 0.0f) n.field("power").fail("must be 0: only a speargun fires");
        // Tests that the key is there, not its value, so even a harmless "rubbers": 1 is refused
        // on a mask.
        for (const char* gunOnly : {"rubbers", "rubberColor"})
            if (model.has(gunOnly)) model.field(gunOnly).fail("belongs to a speargun's model only");
    }
    return i;
}

}  // namespace

std::vector<TableInfo> equipmentTables() {
    std::vector<TableInfo> tables;
    for (const SlotList& slot : kSlotLists) {
        const std::string where = std::string(slot.key) + "[]";
        tables.push_back(describe("equipment.json", where, kItemFields));
        if (slot.slot == GearSlot::Speargun) {
            tables.push_back(describe("equipment.json", where + ".model", kGunModelFields));
        } else {
            tables.push_back(describe("equipment.json", where + ".model", kModelFields));
        }
    }
    return tables;
}

EquipmentData readEquipment(const DataNode& root) {
    EquipmentData e;
    // Declared outside the slot loop so that a code used in fins and again in masks is caught as
    // well as a repeat within one list.
    std::vector<std::string> codes;
    for (const SlotList& slot : kSlotLists)
        for (const DataNode& item : root.items(slot.key)) {
            // A pointer to member picks the slot's own vector in e; a new slot needs a row in
            // kSlotLists, not a branch here.
            std::vector<ItemEntry>& list = e.*slot.items;
            list.push_back(readItem(item, slot.slot == GearSlot::Speargun));
            // The code is the link to the shop's saved keys, so two models must never share one.
            const std::string& code = list.back().itemCode;
            if (std::find(codes.begin(), codes.end(), code) != codes.end())
                item.field("itemCode").fail("\"" + code + "\" is used by another item");
            codes.push_back(code);
        }
    // Entries were pushed one per node in file order, so index i names the same gun in both lists;
    // the loop is bounded by both sizes.
    const std::vector<DataNode> guns = root.list("spearguns");
    std::optional<std::size_t> defaultGun;
    for (std::size_t i = 0; i < e.spearguns.size() && i < guns.size(); ++i) {
        if (!e.spearguns[i].defaultItem) continue;
        if (defaultGun)
            guns[i]
                .field("defaultItem")
                .fail("spearguns[" + std::to_string(*defaultGun) + "] is the default already: mark one");
        // Keeps the first mark: with guns 1, 3 and 4 marked, the messages on 3 and on 4 both name
        // spearguns[1].
        defaultGun = defaultGun.value_or(i);
    }
    if (!defaultGun && !e.spearguns.empty())
        root.field("spearguns").fail("needs one speargun marked defaultItem");
    return e;
}

// The returned entry points into the equipment passed in, so it lasts only as long as that object
// and its unchanged lists. The match is exact, and an unknown code gives a null entry, whose slot
// still reads Speargun: test entry first.
FoundItem findItem(const EquipmentData& equipment, std::string_view code) {
    for (const SlotList& slot : kSlotLists)
        for (const ItemEntry& item : equipment.*slot.items)
            if (item.itemCode == code) return {&item, slot.slot};
    return {};
}

}  // namespace content
