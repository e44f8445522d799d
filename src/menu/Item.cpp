/*
 * Draws one shop entry and hands its buying and equipping to ItemManager. The manager runs init
 * whenever the item's category is shown, which rebuilds the entry from the stored flags and may
 * equip the item straight away. A purchase goes from the button through the confirmation dialog to
 * purchaseItem, after which the manager charges the coins and equips the item.
 */
#include "menu/Item.h"

#include "content/ui/MenuCanvas.h"
#include "flow/Saved.h"
#include "menu/Category.h"
#include "menu/ItemManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Format.h"
#include "platform/ui/Lookup.h"

using namespace engine;

namespace menu {

namespace paths = content::menuPaths;

Category* Item::getCategory() const {
    return category.get();
}

void Item::showPurchaseButton(bool shown) {
    ui::show(&gameObject(), paths::kPurchaseButton, shown);
}

void Item::showEquipButton(bool shown) {
    ui::show(&gameObject(), paths::kEquipButton, shown);
}

void Item::showEquippedImage(bool shown) {
    ui::show(&gameObject(), paths::kEquippedImage, shown);
}

void Item::setPurchaseEnabled(bool enabled) {
    if (auto* button = ui::component<ui::Button>(&gameObject(), paths::kPurchaseButton))
        button->setInteractable(enabled);
}

void Item::showName() {
    ui::setText(&gameObject(), paths::kNameText, itemName);
}

void Item::init() {
    ItemManager* manager = ItemManager::ins;
    category = manager ? manager->getCategoryByName(categoryName) : nullptr;
    showEquipButton(false);
    showEquippedImage(false);
    showName();
    ui::setText(&gameObject(), paths::kPriceText, ui::format(itemPrice, "N0"));
    // Exactly the price is enough: 100 coins enable a price of 100, 99 do not. Without a manager
    // the button is disabled.
    setPurchaseEnabled(manager && manager->getCoins() >= itemPrice);

    owned = saved::itemOwned.read(itemCode) == 1;
    if (owned || itemPrice == 0) {
        showPurchaseButton(false);
        showEquipButton(true);
    }
    equipped = saved::itemEquipped.read(itemCode) == 1;
    // The stored choice, or the default while the category has none, equips itself; for the rest of
    // this visit it counts as free. When several qualify, the last one shown ends up equipped.
    if ((saved::defaultItemChanged.read(categoryName) == 0 && defaultItem) || equipped) {
        owned = true;
        itemPrice = 0;
        OnEquipItemButtonClicked();
    }
}

void Item::OnPurchaseItemButtonClicked() {
    ItemManager* manager = ItemManager::ins;
    if (!manager) return;
    // Yes closes the dialog by way of the manager's purchaseItem, no closes it directly.
    manager->showConfirmationDialog(
        "Do you want to purchase this item?",
        [item = Ref<Item>(this)] {
            if (item) item->purchaseItem();
        },
        [] {
            if (ItemManager::ins) ItemManager::ins->closeConfirmationDialog();
        });
}

void Item::purchaseItem() {
    owned = true;
    saved::itemOwned.store(itemCode, 1);
    showPurchaseButton(false);
    showEquipButton(false);
    if (ItemManager::ins) ItemManager::ins->purchaseItem(this);
}

// Reached from the equip button and from init. The manager then gives the category's other
// equippable entries their equip button back and stores the choice, so without a manager only this
// entry changes.
void Item::OnEquipItemButtonClicked() {
    showPurchaseButton(false);
    showEquipButton(false);
    showName();
    showEquippedImage(true);
    equipped = true;
    if (ItemManager::ins) ItemManager::ins->equipItem(this);
}

}  // namespace menu
