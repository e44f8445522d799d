#pragma once
// The menu's controller: the shop's category and item panels, the level map, the two dialogs and the
// loading image, all found by name under "Canvas". It holds the purchase and equip rules; every choice
// is stored at once under the item codes, which is all the dive scene learns of the shop.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Event.h"

namespace menu {
class Category;
class Item;
}  // namespace menu
namespace engine::ui {
class Button;
}

namespace menu {
// The shop's and the map's buttons all sound the same click.
void playClickSound();
}  // namespace menu

class ItemManager : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> categoryRoot;  // configured: the categories are collected under it
    engine::Ref<engine::GameObject> itemRoot;      // configured: the items are collected under it
    engine::Ref<engine::GameObject> categoryPanel;
    engine::Ref<engine::GameObject> itemPanel;
    engine::Ref<engine::GameObject> mapPanel;
    std::vector<engine::Ref<menu::Category>> categories;
    std::vector<engine::Ref<menu::Item>> items;
    engine::Ref<engine::GameObject> loadingImage;
    engine::Ref<menu::Category> category;  // whose items the item panel shows
    engine::Ref<engine::GameObject> confirmationPanel;
    engine::Ref<engine::GameObject> confirmationDialog;
    engine::Ref<engine::GameObject> messagePanel;
    engine::Ref<engine::GameObject> messageDialog;

    static ItemManager* ins;

    // ---- panels ----
    void showCategoryPanel();
    void closeCategoryPanel();
    void showItemPanel(menu::Category* cb);
    void closeItemPanel();
    void showMapPanel();
    void closeMapPanel();

    // ---- buying and equipping ----
    void equipItem(menu::Item* newItem);
    void purchaseItem(menu::Item* item);
    void resetItems();

    // ---- dialogs ----
    void showConfirmationDialog(const std::string& msg, std::function<void()> yesAction,
                                std::function<void()> noAction);
    void closeConfirmationDialog();
    void showMessageDialog(const std::string& msg, std::function<void()> okAction);
    void closeMessageDialog();

    // ---- starting the dive ----
    void loadGame();
    void loadLevel(const std::string& name);

    menu::Category* getCategoryByName(const std::string& name) const;
    menu::Category* checkEquippedItems() const;
    int getItemCountInCategory(const menu::Category* c) const;
    int getCoins() const { return coins; }
    float getXp() const { return xp; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void initCategoryPanel();
    void initItemPanel();
    void collectItems();
    void updateCoinTexts();
    void updatePurchaseButtons();
    // The check before a dive; true when it may start.
    bool mayStartDive();
    // Stores the open site with the highest number as the current one, unless the stored one is open.
    void playAnOpenSite();

    engine::Ref<engine::GameObject> canvas;
    int coins = 0;
    float xp = 1.0f;
    // The actions the dialogs' buttons were given, so that closing removes those and only those.
    struct AddedAction {
        engine::Ref<engine::ui::Button> button;
        engine::ui::ListenerId id = 0;
    };
    std::vector<AddedAction> confirmationActions, messageActions;
};
