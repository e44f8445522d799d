/*
 * Connects a shop category's button to the item panel and holds the item last set as equipped. A
 * click passes this category to ItemManager, while setEquippedItem records what getEquippedItem
 * and isEquipped report.
 */
#include "menu/Category.h"

#include "content/ui/MenuCanvas.h"
#include "flow/Saved.h"
#include "menu/Item.h"
#include "menu/ItemManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Lookup.h"

using namespace engine;

namespace menu {

void Category::init() {
    // start runs this, so an item set before the entry first becomes active is forgotten.
    equippedItem = nullptr;
    itemEquipped = false;
    // A locked category still shows its name; tapping it does nothing.
    if (saved::categoryUnlocked.read(categoryName) == 1)
        if (auto* button = getComponent<ui::Button>())
            button->onClick.addListener(*this, [this] { OnCategoryButtonClicked(); });
    ui::setText(&gameObject(), content::menuPaths::kNameText, categoryName);
}

void Category::OnCategoryButtonClicked() {
    playClickSound();
    if (ItemManager::ins) ItemManager::ins->showItemPanel(this);
}

void Category::setEquippedItem(Item* item) {
    equippedItem = item;
    itemEquipped = true;
}

Item* Category::getEquippedItem() const {
    return equippedItem.get();
}

}  // namespace menu
