#pragma once
// A category button of the shop (spearguns, wetsuits, fins, masks, weight belts): its name, whether a dive
// needs one of its items equipped, and which item was equipped during this visit of the menu.

#include <string>

#include "platform/core/Component.h"

namespace menu {

class Item;

// A category's configured values, as data/shop.json gives them.
struct CategorySettings {
    std::string categoryName;  // shown on its button and over its items; items name their category by it
    bool mustbeEquipped = true;

    friend bool operator==(const CategorySettings&, const CategorySettings&) = default;
};

class Category : public engine::Behaviour, public CategorySettings {
public:
    void init();
    void OnCategoryButtonClicked();
    void setEquippedItem(Item* item);
    Item* getEquippedItem() const;
    bool isEquipped() const { return itemEquipped; }

protected:
    // Run when the entry first becomes active: the category panel's first showing.
    void start() override { init(); }

private:
    bool itemEquipped = false;
    engine::Ref<Item> equippedItem;
};

}  // namespace menu
