#pragma once
// The equipment record every equipment model carries. The shop writes "ItemEquipped_" + itemCode, so a
// model's code must match the code of the shop item it stands for.

#include <string>

#include "platform/core/Component.h"

// An item's configured values, as data/equipment.json gives them; the ItemInfo component is made of them.
struct ItemSettings {
    std::string itemCode;
    std::string itemName;
    bool defaultItem = false;             // a speargun to take when none is equipped
    float diveSpeed = 0.0f;               // added to the base dive speed (fins)
    float upSpeed = 0.0f;                 // added to the base ascent speed (fins)
    float buoyancy = 0.0f;                // positive lifts, negative sinks (wetsuit, weight belt)
    float power = 0.0f;                   // impulse given to a fired shaft (speargun)
    float length = 0.0f;                  // descriptive
    float weight = 0.0f;                  // descriptive
    float stealth = 0.0f;                 // metres off the distance at which fish take fright
    float oxygenConsumptionSpeed = 0.0f;  // added to the diver's consumption rate
    float xp = 0.0f;                      // descriptive

    friend bool operator==(const ItemSettings&, const ItemSettings&) = default;
};

class ItemInfo : public engine::Behaviour, public ItemSettings {};
