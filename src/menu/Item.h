#pragma once
// An item entry of the shop: what it is, what it costs, and its owned and equipped state as its entry
// shows it (the price button, the equip button, the equipped mark). The state itself lives in the
// preferences store under the item's code, which the dive reads to dress the diver.

#include <string>

#include "platform/core/Component.h"

namespace menu {

class Category;

// An item's configured values, as data/shop.json gives them.
struct ItemSettings {
    std::string categoryName;  // must equal a Category's name exactly, or the item is never listed
    std::string itemName;
    std::string itemCode;  // the suffix of its preferences keys, and the code of its equipment model
    int itemPrice = 0;     // coins; 0 is free, owned without a purchase
    bool defaultItem = false;

    friend bool operator==(const ItemSettings&, const ItemSettings&) = default;
};

class Item : public engine::Behaviour, public ItemSettings {
public:
    // Each time its category is shown.
    void init();
    void OnPurchaseItemButtonClicked();
    void purchaseItem();
    void OnEquipItemButtonClicked();
    bool canBeEquipped() const { return owned || itemPrice == 0; }
    Category* getCategory() const;
    bool isOwned() const { return owned; }
    bool isEquipped() const { return equipped; }

    // The parts of its entry; none of them is required.
    void showPurchaseButton(bool shown);
    void showEquipButton(bool shown);
    void showEquippedImage(bool shown);
    void setPurchaseEnabled(bool enabled);
    void showName();

private:
    engine::Ref<Category> category;
    bool owned = false;
    bool equipped = false;
};

}  // namespace menu
