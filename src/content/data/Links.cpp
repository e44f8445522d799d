/*
 * Checks the parsed shop, equipment and map data against one another and returns the first
 * mismatch, or nullopt when all agree. The shop items are matched to equipment models first, which
 * gives each item's gear slot, and those slots then prove that categories and slots pair one to
 * one. After that the equipment lists are walked the other way, and the markers are held against
 * the number of levels. Nothing is changed; the file paths serve only the messages.
 */
#include "content/data/Links.h"

#include <algorithm>

namespace content {

std::optional<DataError> checkLinks(const ShopData& shop, const EquipmentData& equipment,
                                    const std::vector<MarkerEntry>& markers, std::size_t levelCount,
                                    const LinkedFiles& files) {
    auto index = [](std::size_t i) { return "[" + std::to_string(i) + "]"; };
    std::vector<GearSlot> slots;  // each shop item's, looked up once
    for (std::size_t i = 0; i < shop.items.size(); ++i) {
        const std::string& code = shop.items[i].itemCode;
        const FoundItem found = findItem(equipment, code);
        if (!found.entry)
            return DataError{files.shop, "items" + index(i) + ".itemCode",
                             "\"" + code + "\" has no equipment model in " + files.equipment};
        // An unknown code has returned by now, so slots[i] always belongs to shop.items[i]; the
        // pair checks below rely on that.
        slots.push_back(found.slot);
    }
    // A category is one slot's shelf: the shop keeps one item of each category equipped and the diver
    // wears one of each slot, so a speargun filed under the fins would leave two guns and no fins.
    auto slotKey = [](GearSlot slot) {
        for (const SlotList& s : kSlotLists)
            if (s.slot == slot) return std::string(s.key);
        return std::string();
    };
    for (std::size_t i = 0; i < shop.items.size(); ++i) {
        const menu::ItemSettings& item = shop.items[i];
        const GearSlot slot = slots[i];
        // Each item is compared only with those before it, so a pair is tested once and the error
        // names the later item, with the earlier one's index in its text.
        for (std::size_t j = 0; j < i; ++j) {
            const menu::ItemSettings& other = shop.items[j];
            const GearSlot otherSlot = slots[j];
            if (other.categoryName == item.categoryName && otherSlot != slot)
                return DataError{files.shop, "items" + index(i) + ".categoryName",
                                 "\"" + item.itemCode + "\" is one of the " + slotKey(slot) + " of " +
                                     files.equipment + ", but \"" + item.categoryName + "\" holds " +
                                     slotKey(otherSlot) + " (items" + index(j) + ")"};
            if (other.categoryName != item.categoryName && otherSlot == slot)
                return DataError{files.shop, "items" + index(i) + ".categoryName",
                                 "\"" + item.itemCode + "\" is one of the " + slotKey(slot) + " of " +
                                     files.equipment + ", which \"" + other.categoryName + "\" holds (items" +
                                     index(j) + "): one category a slot"};
        }
    }
    // The first loop went from shop to equipment; this one goes back, so a model that no shop item
    // sells is found too.
    for (const SlotList& slot : kSlotLists) {
        const std::vector<ItemEntry>& list = equipment.*slot.items;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string& code = list[i].itemCode;
            const bool sold =
                std::any_of(shop.items.begin(), shop.items.end(),
                            [&code](const menu::ItemSettings& item) { return item.itemCode == code; });
            if (!sold)
                return DataError{files.equipment, slot.key + index(i) + ".itemCode",
                                 "\"" + code + "\" is sold by no item of " + files.shop};
        }
    }
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const int level = markers[i].levelIndex;
        // Levels count from 1: with 5 levels, a marker for 5 passes and one for 6 fails. The cast
        // keeps the comparison signed.
        if (level > static_cast<int>(levelCount))
            return DataError{files.map, "markers" + index(i) + ".levelIndex",
                             "the marker opens level " + std::to_string(level) + ", but " + files.levels +
                                 " has " + std::to_string(levelCount) + " levels"};
    }
    return std::nullopt;
}

}  // namespace content
