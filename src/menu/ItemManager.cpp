#include "menu/ItemManager.h"

#include "content/ui/MenuCanvas.h"
#include "divelog/AlbumScreen.h"
#include "divelog/DiveLogScreen.h"
#include "divelog/FishGuide.h"
#include "missions/MissionList.h"
#include "flow/GraphicsSetting.h"
#include "flow/Saved.h"
#include "flow/SoundManager.h"
#include "menu/Category.h"
#include "menu/Item.h"
#include "menu/MarkerButton.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Format.h"
#include "platform/ui/Lookup.h"

using namespace engine;
using menu::Category;
using menu::Item;
using ui::child;
using ui::show;

namespace paths = content::menuPaths;

ItemManager* ItemManager::ins = nullptr;

namespace {

// The entries the layout keeps in the shop: the object and everything above it up to the root shown.
// The panels holding the roots are hidden when the lists are collected, so only what lies between the
// root and the entry decides.
bool shownUpTo(const GameObject& object, const GameObject& root) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (!t->gameObject().activeSelf()) return false;
        if (t == &root.transform()) return true;
    }
    // The walk reached the top without meeting the root, so the object is not under it.
    return false;
}

template <class T>
std::vector<Ref<T>> collectUnder(const Ref<GameObject>& root) {
    std::vector<Ref<T>> out;
    if (!root) return out;
    // Inactive children are asked for as well because the panels above are hidden at this point;
    // shownUpTo then drops the entries that are switched off themselves.
    for (T* c : root->getComponentsInChildren<T>(true))
        if (shownUpTo(c->gameObject(), *root)) out.emplace_back(c);
    return out;
}

// Presses the dialog's button as a finger would, running the action the dialog was shown with.
void answerDialog(GameObject* dialog, const char* button) {
    if (auto* b = ui::component<ui::Button>(dialog, button)) b->click();
}

// A missing button is skipped, so a layout without it loses that action and nothing else.
void bind(GameObject* object, Object& owner, std::function<void()> action) {
    if (auto* button = ui::component<ui::Button>(object))
        button->onClick.addListener(owner, std::move(action));
}

}  // namespace

void menu::playClickSound() {
    if (SoundManager* sm = SoundManager::ins) sm->playSound(sm->clickSound);
}

void ItemManager::awake() {
    // The screen never dims or locks while the menu runs.
    application::setSleepTimeout(application::kNeverSleep);
    ins = this;
    graphicsSetting::applySaved();
}

void ItemManager::onDestroy() {
    if (ins == this) ins = nullptr;
}

// The order matters: the panels are looked up under the canvas, updateCoinTexts needs both the
// coins and the canvas, and initCategoryPanel collects the items that initItemPanel binds.
void ItemManager::start() {
    coins = saved::coins.read();
    xp = saved::xp.read();

    canvas = engine::find(paths::kCanvas);
    categoryPanel = child(canvas, paths::kCategoryPanel);
    itemPanel = child(canvas, paths::kItemPanel);
    mapPanel = child(canvas, paths::kMapPanel);
    show(child(canvas, paths::kPlayButton), false);
    show(mapPanel, false);

    updateCoinTexts();

    confirmationPanel = child(canvas, paths::kConfirmationPanel);
    confirmationDialog = child(canvas, paths::kConfirmationDialog);
    show(confirmationPanel, false);
    messagePanel = child(canvas, paths::kMessagePanel);
    messageDialog = child(canvas, paths::kMessageDialog);
    show(messagePanel, false);
    loadingImage = child(canvas, paths::kLoadingImage);
    show(loadingImage, false);
    show(itemPanel, false);
    show(categoryPanel, false);

    bind(child(canvas, paths::kItemCloseButton), *this, [this] { closeItemPanel(); });
    bind(child(canvas, paths::kCategoryCloseButton), *this, [this] { closeCategoryPanel(); });
    bind(child(canvas, paths::kMapCloseButton), *this, [this] { closeMapPanel(); });

    ui::setText(canvas, paths::kMapXpText, "XP: " + ui::format(xp, "N1"));
    ui::setText(canvas, paths::kHomeXpText, ui::format(xp, "N1"));  // beside its own "XP" mark

    initCategoryPanel();
    initItemPanel();
}

void ItemManager::update() {
    if (!input::getKeyDown(Key::Escape)) return;
    // An open dialog is answered first, as its own buttons would: the question with no, the message
    // with OK. Only then does the panel opened last close; from the home screen the key leaves the
    // game. The dive log and the fish guide open from the home screen alone, so nothing else is open
    // with them.
    if (confirmationPanel && confirmationPanel->activeSelf()) {
        answerDialog(confirmationDialog.get(), paths::leaf(paths::kNoButton));
        if (confirmationPanel->activeSelf()) closeConfirmationDialog();
        return;
    }
    if (messagePanel && messagePanel->activeSelf()) {
        answerDialog(messageDialog.get(), paths::leaf(paths::kOkButton));
        if (messagePanel->activeSelf()) closeMessageDialog();
        return;
    }
    if ((divelog::AlbumScreen::ins && divelog::AlbumScreen::ins->OnBackKey()) ||
        (divelog::DiveLogScreen::ins && divelog::DiveLogScreen::ins->OnBackKey()) ||
        (divelog::FishGuide::ins && divelog::FishGuide::ins->OnBackKey()) ||
        (missions::MissionList::ins && missions::MissionList::ins->OnBackKey()))
        return;
    if (mapPanel && mapPanel->activeSelf())
        closeMapPanel();
    else if (itemPanel && itemPanel->activeSelf())
        closeItemPanel();
    else if (categoryPanel && categoryPanel->activeSelf())
        closeCategoryPanel();
    else
        application::quit();
}

// Has to run before showItemPanel switches entries off, since an entry whose own active flag is
// false is left out of the list.
void ItemManager::collectItems() {
    items = collectUnder<Item>(itemRoot);
}

void ItemManager::initCategoryPanel() {
    categories = collectUnder<Category>(categoryRoot);
    collectItems();
    // Every category with a default item gets it stored as owned and equipped, unless something of the
    // category is equipped already.
    for (const Ref<Category>& c : categories) {
        if (!c) continue;
        bool anyEquipped = false;
        Item* lastDefault = nullptr;
        for (const Ref<Item>& item : items) {
            // Compared by name because Item::getCategory stays null until Item::init has run.
            if (!item || item->categoryName != c->categoryName) continue;
            // Read from the store, as the item's own equipped flag is not filled in before its
            // first showing.
            anyEquipped = anyEquipped || saved::itemEquipped.read(item->itemCode) == 1;
            // With several defaults in one category the last in the list wins.
            if (item->defaultItem) lastDefault = item.get();
        }
        if (anyEquipped || !lastDefault) continue;
        // Stored now so that the dive finds a choice even if the player never opens this category.
        // defaultItemChanged is left alone; equipItem sets it.
        saved::itemOwned.store(lastDefault->itemCode, 1);
        saved::itemEquipped.store(lastDefault->itemCode, 1);
        log::info("Default item equipped: " + lastDefault->itemCode + " : " + lastDefault->itemName);
    }
}

// Listeners are added here, once, and not in Item::init, which runs on every showing and would
// stack them until one tap acted several times.
void ItemManager::initItemPanel() {
    if (items.empty()) collectItems();
    for (const Ref<Item>& item : items) {
        if (!item) continue;
        Item& i = *item;
        bind(child(&i.gameObject(), paths::kPurchaseButton), i, [&i] { i.OnPurchaseItemButtonClicked(); });
        bind(child(&i.gameObject(), paths::kEquipButton), i, [&i] { i.OnEquipItemButtonClicked(); });
    }
}

// The labels hold copies of the number, so this has to be called after each change of coins.
void ItemManager::updateCoinTexts() {
    const std::string text = ui::format(coins, "N0");
    for (const char* label :
         {paths::kItemCoinsText, paths::kCategoryCoinsText, paths::kMapCoinsText, paths::kHomeCoinsText})
        ui::setText(canvas, label, text);
}

// Also has to follow a change of coins: with 200 left, an entry at 150 stays enabled and one at
// 250 is disabled.
void ItemManager::updatePurchaseButtons() {
    for (const Ref<Item>& item : items)
        if (item) item->setPurchaseEnabled(coins >= item->itemPrice);
}

// ---- panels ----

void ItemManager::showCategoryPanel() {
    menu::playClickSound();
    show(categoryPanel, true);
}

void ItemManager::closeCategoryPanel() {
    menu::playClickSound();
    show(categoryPanel, false);
}

void ItemManager::showItemPanel(Category* cb) {
    if (!cb) return;
    category = cb;
    // Entries of all categories are in the same list, so everything is hidden first and the
    // matching ones are shown again below.
    for (const Ref<Item>& item : items)
        if (item) item->gameObject().setActive(false);
    for (const Ref<Item>& item : items) {
        if (!item || item->categoryName != cb->categoryName) continue;
        item->gameObject().setActive(true);
        // May equip the item through equipItem, so merely opening a category can mark it as
        // equipped for mayStartDive.
        item->init();
    }
    ui::setText(canvas, paths::kItemTitleText, cb->categoryName);
    show(itemPanel, true);
}

void ItemManager::closeItemPanel() {
    menu::playClickSound();
    show(itemPanel, false);
}

void ItemManager::showMapPanel() {
    show(mapPanel, true);
}

void ItemManager::closeMapPanel() {
    show(mapPanel, false);
}

// ---- buying and equipping ----

void ItemManager::equipItem(Item* newItem) {
    if (!newItem) return;
    for (const Ref<Item>& item : items) {
        // Items neither owned nor free are skipped, so they keep their price button and do not
        // gain an equip button.
        if (!item || item->categoryName != newItem->categoryName || !item->canBeEquipped()) continue;
        item->showName();
        item->showEquipButton(true);
        item->showEquippedImage(false);
        saved::itemEquipped.store(item->itemCode, 0);
    }
    // The loop above also cleared the new item if it was owned or free, so its marks must be set
    // after it. Changing from A to B stores 0 for both, then 1 for B.
    newItem->showEquipButton(false);
    newItem->showName();
    newItem->showEquippedImage(true);
    saved::itemOwned.store(newItem->itemCode, 1);
    saved::itemEquipped.store(newItem->itemCode, 1);
    // From now on the category's default no longer equips itself for want of a choice; the stored
    // equipped mark decides.
    saved::defaultItemChanged.store(newItem->categoryName, 1);
    menu::playClickSound();
    // Null when the item's init found no category of its name; the choice is still stored, but no
    // category is marked.
    if (Category* c = newItem->getCategory()) c->setEquippedItem(newItem);
}

void ItemManager::purchaseItem(Item* item) {
    if (!item) return;
    // Comes before the refreshes below, which use the new total: 500 coins less a price of 300
    // stores 200 and disables an entry at 250.
    coins -= item->itemPrice;
    saved::coins.store(coins);
    updateCoinTexts();
    updatePurchaseButtons();
    equipItem(item);  // a bought item is worn at once
    closeConfirmationDialog();
    menu::playClickSound();
}

// Clears the store alone; the items' own owned and equipped flags and their entries stay as they
// are until init runs again.
void ItemManager::resetItems() {
    if (items.empty()) collectItems();
    for (const Ref<Item>& item : items) {
        if (!item) continue;
        saved::itemOwned.store(item->itemCode, 0);
        saved::itemEquipped.store(item->itemCode, 0);
        // Written once per item though it belongs to the category; the repeats store the same 0.
        // With it cleared, the default item equips itself at the next showing.
        saved::defaultItemChanged.store(item->categoryName, 0);
        log::info("Item has been reset: " + item->itemCode + " : " + item->itemName);
    }
}

// ---- dialogs ----

namespace {
// Keeps the listener's id beside its button, so that closing the dialog can remove exactly the
// actions added for this question.
void addAction(GameObject* dialog, const char* button, Object& owner, std::function<void()> action,
               auto& added) {
    if (auto* b = ui::component<ui::Button>(dialog, button))
        added.push_back({b, b->onClick.addListener(owner, std::move(action))});
}
template <class Added>
void removeActions(Added& added) {
    for (const auto& a : added)
        if (a.button) a.button->onClick.removeListener(a.id);
    added.clear();
}
}  // namespace

// Neither button closes the dialog by itself: both actions must lead to closeConfirmationDialog.
// The actions stay on the buttons until then, so a second question asked before closing would run
// both sets on one tap.
void ItemManager::showConfirmationDialog(const std::string& msg, std::function<void()> yesAction,
                                         std::function<void()> noAction) {
    addAction(confirmationDialog.get(), paths::leaf(paths::kYesButton), *this, std::move(yesAction),
              confirmationActions);
    addAction(confirmationDialog.get(), paths::leaf(paths::kNoButton), *this, std::move(noAction),
              confirmationActions);
    ui::setText(confirmationDialog, paths::leaf(paths::kConfirmationText), msg);
    show(confirmationPanel, true);
    menu::playClickSound();
}

// The listeners go first, so the next question starts with none left over from this one.
void ItemManager::closeConfirmationDialog() {
    removeActions(confirmationActions);
    show(confirmationPanel, false);
    menu::playClickSound();
}

// okAction has to call closeMessageDialog, as nothing else takes the message down or removes the
// action.
void ItemManager::showMessageDialog(const std::string& msg, std::function<void()> okAction) {
    addAction(messageDialog.get(), paths::leaf(paths::kOkButton), *this, std::move(okAction), messageActions);
    ui::setText(messageDialog, paths::leaf(paths::kMessageText), msg);
    show(messagePanel, true);
    menu::playClickSound();
}

void ItemManager::closeMessageDialog() {
    removeActions(messageActions);
    show(messagePanel, false);
    menu::playClickSound();
}

// ---- starting the dive ----

bool ItemManager::mayStartDive() {
    // Only a category whose items were shown in this visit can stop the dive: the others are still on
    // their stored or default choice.
    Category* c = checkEquippedItems();
    if (!c || getItemCountInCategory(c) == 0) return true;
    showMessageDialog("You need to equip items in " + c->categoryName + " category.",
                      [this] { closeMessageDialog(); });
    return false;
}

void ItemManager::playAnOpenSite() {
    if (!mapPanel) return;
    const std::vector<MarkerButton*> markers = mapPanel->getComponentsInChildren<MarkerButton>(true);
    const int stored = saved::currentLevel.read();
    const MarkerButton* lastOpen = nullptr;
    for (const MarkerButton* m : markers) {
        // The markers may not have started yet: their locks are worked out here from the same XP.
        if (!m->isOpenAt(xp)) continue;
        if (m->levelIndex == stored) return;
        if (!lastOpen || m->levelIndex > lastOpen->levelIndex) lastOpen = m;
    }
    if (!lastOpen) return;
    log::info("Site " + std::to_string(stored) + " is not open: playing site " +
              std::to_string(lastOpen->levelIndex));
    saved::currentLevel.store(lastOpen->levelIndex);
}

void ItemManager::loadGame() {
    if (!mayStartDive()) return;
    // The stored site can be one the map shows locked, or none of its markers (a site taken out of the
    // map, a hand-edited store): the dive never plays a closed site.
    playAnOpenSite();
    show(loadingImage, true);
    show(child(mapPanel, paths::leaf(paths::kPlayButton)), false);
    loadScene("Game");
}

void ItemManager::loadLevel(const std::string& name) {
    if (!mayStartDive()) return;
    show(loadingImage, true);
    // A scene that does not exist never replaces this one: the loading image must not stay up for good.
    if (!loadScene(name)) show(loadingImage, false);
}

// The comparison is exact, case included, and the first match wins.
Category* ItemManager::getCategoryByName(const std::string& name) const {
    for (const Ref<Category>& c : categories)
        if (c && c->categoryName == name) return c.get();
    return nullptr;
}

// Returns the first required category, in list order, with nothing equipped during this visit, or
// null when there is none.
Category* ItemManager::checkEquippedItems() const {
    for (const Ref<Category>& c : categories)
        if (c && c->mustbeEquipped && !c->isEquipped()) return c.get();
    return nullptr;
}

// An item's category is set by Item::init, so a category not opened in this visit counts 0 however
// many items it lists.
int ItemManager::getItemCountInCategory(const Category* c) const {
    if (!c) return 0;
    int n = 0;
    for (const Ref<Item>& item : items)
        if (item && item->getCategory() == c) ++n;
    return n;
}
