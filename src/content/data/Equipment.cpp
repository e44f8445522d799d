#include "content/data/Equipment.h"

#include <algorithm>
#include <string>

namespace content {
namespace {

constexpr Field<ItemSettings> kItemFields[] = {
    {"itemCode", &ItemSettings::itemCode},
    {"itemName", &ItemSettings::itemName},
    {"defaultItem", &ItemSettings::defaultItem},
    {"diveSpeed", &ItemSettings::diveSpeed},
    {"upSpeed", &ItemSettings::upSpeed},
    {"buoyancy", &ItemSettings::buoyancy},
    {"power", &ItemSettings::power},
    {"length", &ItemSettings::length},
    {"weight", &ItemSettings::weight},
    {"stealth", &ItemSettings::stealth},
    {"oxygenConsumptionSpeed", &ItemSettings::oxygenConsumptionSpeed},
    {"xp", &ItemSettings::xp},
};

ItemEntry readItem(const DataNode& n, bool speargun) {
    ItemEntry i;
    readFields(n, static_cast<ItemSettings&>(i), kItemFields);
    if (i.itemCode.empty() && n.has("itemCode")) n.field("itemCode").fail("must not be empty");
    DataNode model = n.field("model");
    i.model.color = model.color("color");
    if (speargun) {
        i.model.rubbers = model.integer("rubbers");
        i.model.rubberColor = model.color("rubberColor");
        if (i.model.rubbers < 1 || i.model.rubbers > 2) model.field("rubbers").fail("must be 1 or 2");
        if (i.power <= 0.0f) n.field("power").fail("must be greater than 0");
    }
    return i;
}

}  // namespace

EquipmentData readEquipment(const DataNode& root) {
    EquipmentData e;
    std::vector<std::string> codes;
    for (const SlotList& slot : kSlotLists)
        for (const DataNode& item : root.items(slot.key)) {
            std::vector<ItemEntry>& list = e.*slot.items;
            list.push_back(readItem(item, slot.slot == GearSlot::Speargun));
            // The code is the link to the shop's saved keys, so two models must never share one.
            const std::string& code = list.back().itemCode;
            if (std::find(codes.begin(), codes.end(), code) != codes.end())
                item.field("itemCode").fail("\"" + code + "\" is used by another item");
            codes.push_back(code);
        }
    bool hasDefaultGun = false;
    for (const ItemEntry& gun : e.spearguns)
        hasDefaultGun = hasDefaultGun || gun.defaultItem;
    if (!hasDefaultGun && !e.spearguns.empty())
        root.field("spearguns").fail("needs one speargun marked defaultItem");
    return e;
}

FoundItem findItem(const EquipmentData& equipment, std::string_view code) {
    for (const SlotList& slot : kSlotLists)
        for (const ItemEntry& item : equipment.*slot.items)
            if (item.itemCode == code) return {&item, slot.slot};
    return {};
}

}  // namespace content
