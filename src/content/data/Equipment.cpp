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

constexpr Field<ItemModel> kGunModelFields[] = {
    {"color", &ItemModel::color, "the model's main colour"},
    {"rubbers", &ItemModel::rubbers, {1, 2}, "bands that power the gun"},
    {"rubberColor", &ItemModel::rubberColor, "the bands' colour"},
};

ItemEntry readItem(const DataNode& n, bool speargun) {
    ItemEntry i;
    readFields(n, static_cast<ItemSettings&>(i), kItemFields);
    DataNode model = n.field("model");
    if (speargun) {
        readFields(model, i.model, kGunModelFields);
        if (i.power <= 0.0f) n.field("power").fail("must be greater than 0");
    } else {
        readFields(model, i.model, kModelFields);
        // A speargun filed in another slot's list would be worn as that slot's item.
        if (i.power != 0.0f) n.field("power").fail("must be 0: only a speargun fires");
        for (const char* gunOnly : {"rubbers", "rubberColor"})
            if (model.has(gunOnly)) model.field(gunOnly).fail("belongs to a speargun's model only");
    }
    return i;
}

// The diver's own speeds down and up, without fins (PlayerController::noFinsDiveSpeed and
// noFinsUpSpeed), and the least a worn set of gear must leave of each: at or below zero the diver
// rises instead of diving and never gets under water (the dive never ends), or sinks when swimming up
// and goes through the sea floor.
constexpr float kBaseDiveSpeed = 0.6f;
constexpr float kBaseUpSpeed = 0.5f;
constexpr float kLeastDiveSpeed = 0.1f;
constexpr float kLeastUpSpeed = 0.1f;

// Index of the item whose `value` is the least (or, `most`, the greatest); none for an empty list.
std::optional<std::size_t> extreme(const std::vector<ItemEntry>& items, float ItemSettings::*value,
                                   bool most) {
    std::optional<std::size_t> at;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!at || (most ? items[i].*value > items[*at].*value : items[i].*value < items[*at].*value)) at = i;
    return at;
}

// The slowest way up: the slowest fins (a dive needs fins), and the suit and the belt that pull down the
// most at any depth: a suit's lift falls to half deep down and a sinking suit pulls up to twice as hard
// near the surface; a sinking belt pulls up to one and a half times as hard deep down.
void checkTheDiverCanComeUp(const DataNode& root, const EquipmentData& e) {
    auto least = [](const std::vector<ItemEntry>& items, auto term) {
        std::optional<std::size_t> at;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (!at || term(items[i]) < term(items[*at])) at = i;
        return at;
    };
    auto suitTerm = [](const ItemEntry& i) {
        return i.buoyancy > 0.0f ? 0.5f * i.buoyancy : 2.0f * i.buoyancy;
    };
    auto beltTerm = [](const ItemEntry& i) { return i.buoyancy < 0.0f ? 1.5f * i.buoyancy : i.buoyancy; };
    const auto fins = least(e.fins, [](const ItemEntry& i) { return i.upSpeed; });
    const auto suit = least(e.wetsuits, suitTerm);
    const auto belt = least(e.weights, beltTerm);
    const float finsSpeed = kBaseUpSpeed + (fins ? e.fins[*fins].upSpeed : 0.0f);
    const float suitPull = suit ? std::min(0.0f, suitTerm(e.wetsuits[*suit])) : 0.0f;
    const float beltPull = belt ? std::min(0.0f, beltTerm(e.weights[*belt])) : 0.0f;
    const float speed = finsSpeed + suitPull + beltPull;
    if (speed >= kLeastUpSpeed) return;
    char figures[96];
    std::snprintf(figures, sizeof figures, "%.2f m/s at worst, under the %.1f m/s",
                  static_cast<double>(speed), static_cast<double>(kLeastUpSpeed));
    const bool suitWorst = suit && suitPull <= beltPull && suitPull < 0.0f;
    const bool beltWorst = !suitWorst && belt && beltPull < 0.0f;
    const std::string where = suitWorst ? "wetsuits" : beltWorst ? "weights" : "fins";
    const std::size_t index = suitWorst ? *suit : beltWorst ? *belt : fins.value_or(0);
    const std::vector<DataNode> list = root.list(where);
    const std::string worn = (fins ? "fins[" + std::to_string(*fins) + "]" : std::string("no fins")) +
                             (suit ? ", wetsuits[" + std::to_string(*suit) + "]" : "") +
                             (belt ? ", weights[" + std::to_string(*belt) + "]" : "");
    if (index < list.size())
        list[index]
            .field(where == "fins" ? "upSpeed" : "buoyancy")
            .fail("worn with " + worn + " leaves the diver rising at " + figures +
                  " a way back needs: the diver would sink through the sea floor");
}

// Each slot's items are fine alone; this is the worst that can be worn together: the slowest fins (or
// none), the suit and the belt that lift the most (or none; a belt that sinks helps).
void checkTheDiverCanDive(const DataNode& root, const EquipmentData& e) {
    const auto fins = extreme(e.fins, &ItemSettings::diveSpeed, false);
    const auto suit = extreme(e.wetsuits, &ItemSettings::buoyancy, true);
    const auto belt = extreme(e.weights, &ItemSettings::buoyancy, true);
    const float finsSpeed = kBaseDiveSpeed + std::min(0.0f, fins ? e.fins[*fins].diveSpeed : 0.0f);
    const float suitLift = suit ? std::max(0.0f, e.wetsuits[*suit].buoyancy) : 0.0f;
    const float beltLift = belt ? std::max(0.0f, e.weights[*belt].buoyancy) : 0.0f;
    const float speed = finsSpeed - suitLift - beltLift;
    checkTheDiverCanComeUp(root, e);
    if (speed >= kLeastDiveSpeed) return;
    char figures[64];
    std::snprintf(figures, sizeof figures, "%.2f m/s, under the %.1f m/s", static_cast<double>(speed),
                  static_cast<double>(kLeastDiveSpeed));
    const std::string worn =
        std::string(fins && e.fins[*fins].diveSpeed < 0.0f ? "fins[" + std::to_string(*fins) + "]"
                                                           : "the slowest fins") +
        (suit ? ", wetsuits[" + std::to_string(*suit) + "]" : "") +
        (belt && beltLift > 0.0f ? ", weights[" + std::to_string(*belt) + "]" : "");
    const std::string where = suitLift >= beltLift && suit ? "wetsuits"
                              : belt && beltLift > 0.0f    ? "weights"
                                                           : "fins";
    const std::vector<DataNode> list = root.list(where);
    const std::size_t index = where == "wetsuits" ? *suit : where == "weights" ? *belt : fins.value_or(0);
    const char* key = where == "fins" ? "diveSpeed" : "buoyancy";
    if (index < list.size())
        list[index].field(key).fail("worn with " + worn + " leaves the diver sinking at " + figures +
                                    " a dive needs at the surface: the diver would never get under water");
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
    const std::vector<DataNode> guns = root.list("spearguns");
    std::optional<std::size_t> defaultGun;
    for (std::size_t i = 0; i < e.spearguns.size() && i < guns.size(); ++i) {
        if (!e.spearguns[i].defaultItem) continue;
        if (defaultGun)
            guns[i]
                .field("defaultItem")
                .fail("spearguns[" + std::to_string(*defaultGun) + "] is the default already: mark one");
        defaultGun = defaultGun.value_or(i);
    }
    if (!defaultGun && !e.spearguns.empty())
        root.field("spearguns").fail("needs one speargun marked defaultItem");
    checkTheDiverCanDive(root, e);
    return e;
}

FoundItem findItem(const EquipmentData& equipment, std::string_view code) {
    for (const SlotList& slot : kSlotLists)
        for (const ItemEntry& item : equipment.*slot.items)
            if (item.itemCode == code) return {&item, slot.slot};
    return {};
}

}  // namespace content
