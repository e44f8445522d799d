/*
 * Tests the shop: the defaults stored at a first start, equipping, buying, locks, the reset, the
 * back key and the check before a dive. The preferences store is both input and evidence: tests
 * fill it, load the menu, press buttons, then compare its values, or its ordered list of writes
 * and saves, with what the panels show. Values must be stored before loadMenu(), and a category
 * must be opened before its items can be pressed. Tests that need other prices or defaults use a
 * fixture that changes the content data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "support/MenuScene.h"

using namespace engine;
using testing_support::MenuScene;
using Kind = MemoryPrefs::Event::Kind;

namespace paths = content::menuPaths;

namespace {

// Hands back a reference into the data itself, so assigning to a field changes the shop the menu
// is built from. The code must be one the shop has.
menu::ItemSettings& shopItem(content::GameData& d, const std::string& code) {
    auto it = std::find_if(d.shop.items.begin(), d.shop.items.end(),
                           [&code](const menu::ItemSettings& i) { return i.itemCode == code; });
    EXPECT_NE(it, d.shop.items.end()) << code;
    return *it;
}

// The change is a template argument, so each altered shop is a fixture type of its own and TEST_F
// can name it.
template <void (*Change)(content::GameData&)>
using ChangedShop = testing_support::ChangedMenu<Change>;

// Reads the store's event list rather than its values, because getInt() gives 0 both for a key
// that was never written and for one written as 0.
struct ShopTest : MenuScene {
    // The value last written to `key`, or -1 when it was never written.
    int written(const std::string& key) const {
        // The events are walked from oldest to newest without stopping, so the last write wins: a
        // key written 0 and then 1 gives 1.
        int value = -1;
        for (const auto& e : store->events())
            if (e.kind == Kind::SetInt && e.key == key) value = e.intValue;
        return value;
    }
    // True when the newest event is a save, meaning that no write came after it. An empty list
    // counts as not saved.
    bool saved() const { return !store->events().empty() && store->events().back().kind == Kind::Save; }
};

// ---- the first start ----

TEST_F(ShopTest, AFirstStartStoresEachCategorysDefaultAsOwnedAndEquippedWithItsLogLine) {
    loadMenu();
    // The order matters, since the expected events are built from this list and compared in
    // sequence.
    const std::pair<const char*, const char*> defaults[] = {{"SG_Sparrow60", "Sparrow 60"},
                                                            {"WS_Shorty3", "Shorty 3 mm"},
                                                            {"FN_Plastic", "Plastic Fins"},
                                                            {"MK_Classic", "Classic Mask"},
                                                            {"WB_Lead1", "Belt 1 kg"}};
    std::vector<MemoryPrefs::Event> expected;
    // Five categories with two keys each, and a save after each write, make twenty events.
    // Ownership is written before the equipped flag.
    for (const auto& [code, name] : defaults) {
        for (const char* prefix : {"ItemOwned_", "ItemEquipped_"}) {
            expected.push_back({Kind::SetInt, prefix + std::string(code), 1});
            expected.push_back({Kind::Save, ""});
        }
        EXPECT_TRUE(log.contains(std::string("Default item equipped: ") + code + " : " + name)) << code;
    }
    // Every write saved at once, and nothing else touched: no choice is recorded as made.
    EXPECT_EQ(store->events(), expected);
    // Finding the five lines above does not rule out a sixth, so the lines are counted as well.
    int lines = 0;
    for (const std::string& line : log.texts(log::Level::Info))
        lines += line.find("Default item equipped: ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 5);
    for (const char* panel : {paths::kCategoryPanel, paths::kItemPanel, paths::kMapPanel,
                              paths::kConfirmationPanel, paths::kMessagePanel, paths::kLoadingImage})
        EXPECT_FALSE(menuShown(panel)) << panel;
    EXPECT_TRUE(menuShown(paths::kHome));
}

TEST_F(ShopTest, ACategoryWithAnItemEquippedAlreadyKeepsIt) {
    store->setInt("ItemEquipped_FN_Carbon", 1);
    // Drops the event of the setup line, so that what written() finds afterwards was written by
    // the menu.
    store->clearEvents();
    loadMenu();
    // -1 means never written, which is stronger than a stored 0: the default was not even put on
    // and taken off again.
    EXPECT_EQ(written("ItemEquipped_FN_Plastic"), -1);
    EXPECT_EQ(written("ItemOwned_FN_Plastic"), -1);
    EXPECT_FALSE(log.contains("Default item equipped: FN_Plastic"));
    EXPECT_EQ(written("ItemEquipped_MK_Classic"), 1);  // the other categories still get theirs
}

// The plastic fins stay a default too, so the category now has two, with the fibre ones later.
void twoDefaultFins(content::GameData& d) {
    shopItem(d, "FN_Fibre").defaultItem = true;
}
using TwoDefaults = ChangedShop<twoDefaultFins>;

TEST_F(TwoDefaults, TheLaterDefaultIsStoredAndIsLeftEquippedWhenItsCategoryOpens) {
    // At start-up only one of the two defaults ends up equipped, and the log names no other.
    loadMenu();
    EXPECT_EQ(store->getInt("ItemEquipped_FN_Fibre"), 1);
    EXPECT_EQ(store->getInt("ItemEquipped_FN_Plastic"), 0);
    EXPECT_FALSE(log.contains("Default item equipped: FN_Plastic"));

    openShop();
    // Opening the category is a second path to the same choice, separate from start-up, so the
    // outcome is checked again after it.
    openCategory("Fins");
    // Both equip themselves in turn; the later one stays.
    EXPECT_EQ(store->getInt("ItemEquipped_FN_Plastic"), 0);
    EXPECT_EQ(store->getInt("ItemEquipped_FN_Fibre"), 1);
    // Equipping by itself records a choice just as a press does, so on a later visit the defaults
    // stand back.
    EXPECT_EQ(store->getInt("DefaultItemChanged_Fins"), 1);
    EXPECT_TRUE(itemPartShown("FN_Fibre", paths::kEquippedImage));
    EXPECT_FALSE(itemPartShown("FN_Plastic", paths::kEquippedImage));
    EXPECT_TRUE(itemPartShown("FN_Plastic", paths::kEquipButton));
}

// ---- equipping ----

TEST_F(ShopTest, OpeningACategoryReequipsTheStoredChoiceWithOneMoreClick) {
    // These three values are what an earlier visit leaves behind: the fins owned, worn, and the
    // choice recorded. Without the last one the default would equip itself when the category
    // opens.
    store->setInt("ItemOwned_FN_Carbon", 1);
    store->setInt("ItemEquipped_FN_Carbon", 1);
    store->setInt("DefaultItemChanged_Fins", 1);
    loadMenu();
    openShop();
    const int before = clicks();
    openCategory("Fins");
    EXPECT_EQ(clicks(), before + 2);  // the category's button, then the equip

    EXPECT_TRUE(itemPartShown("FN_Carbon", paths::kEquippedImage));
    EXPECT_FALSE(itemPartShown("FN_Carbon", paths::kPurchaseButton));
    EXPECT_FALSE(itemPartShown("FN_Carbon", paths::kEquipButton));
    // The default does not equip itself once a choice has been made.
    EXPECT_EQ(store->getInt("ItemEquipped_FN_Plastic"), 0);
    EXPECT_TRUE(itemPartShown("FN_Plastic", paths::kEquipButton));
    EXPECT_FALSE(itemPartShown("FN_Plastic", paths::kEquippedImage));
    // The three fins show the three states an item can be in: worn, owned but not worn, and still
    // to be bought. Each state has its own button or image.
    EXPECT_TRUE(itemPartShown("FN_Fibre", paths::kPurchaseButton));
    EXPECT_EQ(menuText(itemPart("FN_Fibre", paths::kPriceText)), "150");
    EXPECT_EQ(menuText(paths::kItemTitleText), "Fins");

    menu::Category* fins = ItemManager::ins->getCategoryByName("Fins");
    ASSERT_NE(fins, nullptr);
    EXPECT_TRUE(fins->isEquipped());
    // Compares pointers, so the category must hold the very item object the panel shows.
    EXPECT_EQ(fins->getEquippedItem(), item("FN_Carbon"));
}

TEST_F(ShopTest, EquippingBOverAClearsAFirstAndRecordsTheChoice) {
    // Owned but not equipped, so the fibre fins can be put on without a purchase and the plastic
    // default still starts out worn.
    store->setInt("ItemOwned_FN_Fibre", 1);
    loadMenu();
    openShop();
    openCategory("Fins");
    ASSERT_TRUE(itemPartShown("FN_Plastic", paths::kEquippedImage));  // the default, equipped by itself
    ASSERT_TRUE(itemPartShown("FN_Fibre", paths::kEquipButton));      // owned, not worn
    // Opening the category has written to the store already; clearing here leaves only what the
    // press below causes.
    store->clearEvents();

    ASSERT_TRUE(press(itemPart("FN_Fibre", paths::kEquipButton)));
    // Every owned or free item of the category is cleared first, the new one included; the unowned
    // carbon fins are left alone.
    const std::vector<MemoryPrefs::Event> expected = {
        {Kind::SetInt, "ItemEquipped_FN_Plastic", 0}, {Kind::Save, ""},
        {Kind::SetInt, "ItemEquipped_FN_Fibre", 0},   {Kind::Save, ""},
        {Kind::SetInt, "ItemOwned_FN_Fibre", 1},      {Kind::Save, ""},
        {Kind::SetInt, "ItemEquipped_FN_Fibre", 1},   {Kind::Save, ""},
        {Kind::SetInt, "DefaultItemChanged_Fins", 1}, {Kind::Save, ""},
    };
    // Compares order as well as content. The fibre fins are cleared to 0 and then set to 1, so
    // swapping those two steps would leave them stored as not worn.
    EXPECT_EQ(store->events(), expected);
    EXPECT_TRUE(itemPartShown("FN_Plastic", paths::kEquipButton));
    EXPECT_FALSE(itemPartShown("FN_Plastic", paths::kEquippedImage));
    EXPECT_TRUE(itemPartShown("FN_Fibre", paths::kEquippedImage));
    EXPECT_FALSE(itemPartShown("FN_Fibre", paths::kEquipButton));
    EXPECT_TRUE(itemPartShown("FN_Carbon", paths::kPurchaseButton));

    // The next visit keeps the choice: the default no longer equips itself.
    loadMenu();
    openShop();
    openCategory("Fins");
    EXPECT_EQ(store->getInt("ItemEquipped_FN_Plastic"), 0);
    EXPECT_EQ(store->getInt("ItemEquipped_FN_Fibre"), 1);
    EXPECT_TRUE(itemPartShown("FN_Fibre", paths::kEquippedImage));
    EXPECT_TRUE(itemPartShown("FN_Plastic", paths::kEquipButton));
}

void freeCarbonFins(content::GameData& d) {
    // A price of 0 makes the item usable without being owned; it is still not a default, so it
    // does not equip itself.
    shopItem(d, "FN_Carbon").itemPrice = 0;
}
using FreeItem = ChangedShop<freeCarbonFins>;

TEST_F(FreeItem, ShowsTheEquipButtonWithoutEverBeingBought) {
    loadMenu();
    openShop();
    openCategory("Fins");
    EXPECT_FALSE(itemPartShown("FN_Carbon", paths::kPurchaseButton));
    EXPECT_TRUE(itemPartShown("FN_Carbon", paths::kEquipButton));
    // Checked before the press: showing a free item must not store it as owned.
    EXPECT_FALSE(store->has("ItemOwned_FN_Carbon"));
    ASSERT_TRUE(press(itemPart("FN_Carbon", paths::kEquipButton)));
    EXPECT_EQ(store->getInt("ItemEquipped_FN_Carbon"), 1);
    EXPECT_EQ(store->getInt("Coins"), 0);
    // getInt() also gives 0 for a missing key, so only has() shows that equipping a free item
    // never touched the coins.
    EXPECT_FALSE(store->has("Coins"));
}

// ---- buying ----

void finsAtSixtyAndFifty(content::GameData& d) {
    // Either item can be bought with 100 coins, but not both. Fibre leaves 100 - 60 = 40, short of
    // 50, and carbon leaves 100 - 50 = 50, short of 60.
    shopItem(d, "FN_Fibre").itemPrice = 60;
    shopItem(d, "FN_Carbon").itemPrice = 50;
}
using HundredCoins = ChangedShop<finsAtSixtyAndFifty>;

TEST_F(HundredCoins, BuyingOneLeavesTooFewCoinsForTheOther) {
    struct Case {
        const char* bought;
        const char* other;
        const char* left;
    };
    for (const Case& c : {Case{"FN_Fibre", "FN_Carbon", "40"}, Case{"FN_Carbon", "FN_Fibre", "50"}}) {
        // Both cases share one store, so what the first bought and equipped is undone before the
        // second starts.
        for (const char* code : {"FN_Fibre", "FN_Carbon", "FN_Plastic"}) {
            store->setInt(std::string("ItemOwned_") + code, 0);
            store->setInt(std::string("ItemEquipped_") + code, 0);
        }
        // The purchase in the first case also recorded a choice; it is taken back so that the
        // plastic default equips itself again.
        store->setInt("DefaultItemChanged_Fins", 0);
        store->setInt("Coins", 100);
        loadMenu();
        openShop();
        openCategory("Fins");
        // Both must be on sale before the purchase, or the disabled button further down would
        // prove nothing.
        ASSERT_TRUE(menuButton(itemPart(c.bought, paths::kPurchaseButton))->interactable()) << c.bought;
        ASSERT_TRUE(menuButton(itemPart(c.other, paths::kPurchaseButton))->interactable()) << c.bought;

        buy(c.bought);
        EXPECT_EQ(std::to_string(store->getInt("Coins")), c.left) << c.bought;
        EXPECT_EQ(ItemManager::ins->getCoins(), store->getInt("Coins"));
        // Four panels show the coins, and all of them must follow the purchase, including those
        // that are hidden at the moment.
        for (const char* label :
             {paths::kItemCoinsText, paths::kCategoryCoinsText, paths::kMapCoinsText, paths::kHomeCoinsText})
            EXPECT_EQ(menuText(label), c.left) << label;
        // The button is switched off at once, without the category being opened again.
        EXPECT_FALSE(menuButton(itemPart(c.other, paths::kPurchaseButton))->interactable()) << c.bought;
        EXPECT_FALSE(press(itemPart(c.other, paths::kPurchaseButton)));  // a finger cannot buy it either
        // Bought means owned and worn at once.
        EXPECT_EQ(store->getInt(std::string("ItemOwned_") + c.bought), 1);
        EXPECT_EQ(store->getInt(std::string("ItemEquipped_") + c.bought), 1);
        EXPECT_EQ(store->getInt("ItemEquipped_FN_Plastic"), 0);
        EXPECT_TRUE(itemPartShown(c.bought, paths::kEquippedImage));
        EXPECT_FALSE(itemPartShown(c.bought, paths::kPurchaseButton));
        EXPECT_FALSE(menuShown(paths::kConfirmationPanel));
    }
}

// Coins exactly the price buy the item and leave nothing; what a purchase leaves, exactly the price of
// another, still buys that one.
TEST_F(HundredCoins, CoinsExactlyThePriceBuy) {
    struct Case {
        int coins;
        std::vector<const char*> bought;  // one after another
        int left;
    };
    // With 110 coins the fibre fins leave 110 - 60 = 50, exactly the carbon price, and the second
    // purchase leaves 0.
    for (const Case& c :
         {Case{60, {"FN_Fibre"}, 0}, Case{110, {"FN_Fibre", "FN_Carbon"}, 0}, Case{50, {"FN_Carbon"}, 0}}) {
        SCOPED_TRACE(c.coins);
        // Empties the store between cases, so no item owned from the case before counts in this
        // one.
        ASSERT_TRUE(store->fromJson("{}"));
        store->setInt("Coins", c.coins);
        loadMenu();
        openShop();
        openCategory("Fins");
        for (const char* code : c.bought) {
            // Asked again before each purchase: in the second case the carbon button must still be
            // on after the first one is paid for.
            ASSERT_TRUE(menuButton(itemPart(code, paths::kPurchaseButton))->interactable()) << code;
            buy(code);
            EXPECT_EQ(store->getInt(std::string("ItemOwned_") + code), 1) << code;
        }
        EXPECT_EQ(store->getInt("Coins"), c.left);
        EXPECT_EQ(menuText(paths::kItemCoinsText), std::to_string(c.left));
    }
    // One coin short is not enough.
    ASSERT_TRUE(store->fromJson("{}"));
    store->setInt("Coins", 59);
    loadMenu();
    openShop();
    openCategory("Fins");
    // 59 coins against a price of 60: the comparison has to let equality through but nothing below
    // it.
    EXPECT_FALSE(menuButton(itemPart("FN_Fibre", paths::kPurchaseButton))->interactable());
}

TEST_F(ShopTest, ThePriceAsksFirstAndNoBuysNothing) {
    store->setInt("Coins", 200);
    loadMenu();
    openShop();
    openCategory("Fins");
    // The press only opens the question. Coins and ownership are looked at after the answer.
    ASSERT_TRUE(press(itemPart("FN_Fibre", paths::kPurchaseButton)));
    EXPECT_TRUE(menuShown(paths::kConfirmationPanel));
    EXPECT_EQ(menuText(paths::kConfirmationText), "Do you want to purchase this item?");
    ASSERT_TRUE(press(paths::kNoButton));
    EXPECT_FALSE(menuShown(paths::kConfirmationPanel));
    EXPECT_EQ(store->getInt("Coins"), 200);
    EXPECT_EQ(store->getInt("ItemOwned_FN_Fibre"), 0);
    EXPECT_TRUE(itemPartShown("FN_Fibre", paths::kPurchaseButton));

    // Asked again and answered yes, it is paid for once: the first showing's actions are gone.
    buy("FN_Fibre");
    // 200 - 150 = 50. Had the first showing left its action on YES, this answer would have run two
    // actions instead of one.
    EXPECT_EQ(store->getInt("Coins"), 50);
    // Both buttons are emptied whichever was pressed, so the next question starts with no actions
    // from this one.
    EXPECT_EQ(menuButton(paths::kYesButton)->onClick.listenerCount(), 0u);
    EXPECT_EQ(menuButton(paths::kNoButton)->onClick.listenerCount(), 0u);
}

// ---- locks, strays and the reset ----

TEST_F(ShopTest, ALockedCategoryShowsItsNameAndDoesNothingWhenTapped) {
    // Stored before the menu loads, as the lock must be in place when the category is set up.
    store->setInt("CategoryUnlocked_Fins", 0);
    loadMenu();
    openShop();
    EXPECT_EQ(menuText(paths::categoryPath("Fins") + "/" + paths::kNameText), "Fins");
    const int before = clicks();
    // The result of the press is not asserted; what counts is that no panel opens and no click is
    // heard.
    press(paths::categoryPath("Fins"));
    EXPECT_FALSE(menuShown(paths::kItemPanel));
    EXPECT_EQ(clicks(), before);
    // Opening another category shows that the panel can open at all, so its absence above is due
    // to the lock.
    openCategory("Masks");
    EXPECT_TRUE(menuShown(paths::kItemPanel));
}

void snorkelInTheShop(content::GameData& d) {
    // The category "Snorkels" is not in the shop. The item is free and a default, so it would be
    // stored at the first start if it belonged to a category.
    d.shop.items.push_back({"Snorkels", "Snorkel", "SN_Basic", 0, true});
}
using StrayItem = ChangedShop<snorkelInTheShop>;

TEST_F(StrayItem, AnItemOfNoCategoryIsNeverShownNorStored) {
    loadMenu();
    EXPECT_FALSE(store->has("ItemEquipped_SN_Basic"));
    EXPECT_FALSE(log.contains("SN_Basic"));
    // The item is still built as an object; it is only kept out of the panels and the store.
    ASSERT_NE(item("SN_Basic"), nullptr);
    openShop();
    for (const auto& c : content.data.shop.categories) {
        openCategory(c.categoryName);
        EXPECT_FALSE(menuShown(paths::itemPath("SN_Basic"))) << c.categoryName;
        // Closes the items again so that the next category can be tapped.
        ASSERT_TRUE(press(paths::kItemCloseButton));
    }
    EXPECT_EQ(item("SN_Basic")->getCategory(), nullptr);
}

TEST_F(ShopTest, TheResetForgetsEveryPurchaseAndChoiceButNotTheCoins) {
    store->setInt("Coins", 500);
    loadMenu();
    openShop();
    openCategory("Fins");
    buy("FN_Fibre");
    // Clears the purchase's own writes. Without this, written("Coins") below would find the
    // payment and not the reset's silence.
    store->clearEvents();
    ItemManager::ins->resetItems();
    // Goes through the whole shop and not just the item bought: zeros are written for items that
    // were never owned too.
    for (const auto& i : testing_support::shippedContent().data.shop.items) {
        EXPECT_EQ(written("ItemOwned_" + i.itemCode), 0) << i.itemCode;
        EXPECT_EQ(written("ItemEquipped_" + i.itemCode), 0) << i.itemCode;
        EXPECT_EQ(written("DefaultItemChanged_" + i.categoryName), 0) << i.categoryName;
        EXPECT_TRUE(log.contains("Item has been reset: " + i.itemCode + " : " + i.itemName));
    }
    EXPECT_TRUE(saved());
    // 500 - 150 = 350: the money spent is not given back.
    EXPECT_EQ(store->getInt("Coins"), 350);
    EXPECT_EQ(written("Coins"), -1);
    EXPECT_TRUE(itemPartShown("FN_Fibre", paths::kEquippedImage));  // what is shown stays as it was
}

// ---- the back key ----

TEST_F(ShopTest, TheBackKeyClosesTheMapThenTheItemsThenTheCategoriesThenQuits) {
    loadMenu();
    openShop();
    openCategory("Fins");
    // The map is opened on top of the shop, so three layers are up and the order of closing can be
    // seen.
    ASSERT_TRUE(press(paths::kHomeMapButton));
    ASSERT_TRUE(menuShown(paths::kMapPanel));
    pressBack();
    EXPECT_FALSE(menuShown(paths::kMapPanel));
    EXPECT_TRUE(menuShown(paths::kItemPanel));
    pressBack();
    EXPECT_FALSE(menuShown(paths::kItemPanel));
    EXPECT_TRUE(menuShown(paths::kCategoryPanel));
    // Quitting is ruled out while a panel is still there to close; the request comes only with the
    // press that finds none.
    EXPECT_FALSE(engine.quitRequested());
    pressBack();
    EXPECT_FALSE(menuShown(paths::kCategoryPanel));
    EXPECT_FALSE(engine.quitRequested());
    pressBack();
    EXPECT_TRUE(engine.quitRequested());
}

// With the purchase question up, the back key answers no and closes only the question: YES is gone with
// it, and the panels behind close one press at a time.
TEST_F(ShopTest, TheBackKeyAnswersThePurchaseQuestionNoFirst) {
    store->setInt("Coins", 200);
    loadMenu();
    openShop();
    openCategory("Fins");
    ASSERT_TRUE(press(itemPart("FN_Fibre", paths::kPurchaseButton)));
    ASSERT_TRUE(menuShown(paths::kConfirmationPanel));
    pressBack();
    EXPECT_FALSE(menuShown(paths::kConfirmationPanel));
    EXPECT_TRUE(menuShown(paths::kItemPanel));
    EXPECT_EQ(menuButton(paths::kYesButton)->onClick.listenerCount(), 0u);
    // The button went away with its panel, so a press on it is refused; the empty listener list
    // above shows that its action is gone as well.
    EXPECT_FALSE(press(paths::kYesButton));
    EXPECT_EQ(store->getInt("Coins"), 200);
    EXPECT_EQ(store->getInt("ItemOwned_FN_Fibre"), 0);
    pressBack();
    EXPECT_FALSE(menuShown(paths::kItemPanel));
    EXPECT_TRUE(menuShown(paths::kCategoryPanel));
    // The first of these presses closes the categories, the second asks to quit.
    pressBack();
    pressBack();
    EXPECT_TRUE(engine.quitRequested());
}

// ---- the check before a dive ----

void nothingFreeInFinsOrMasks(content::GameData& d) {
    // With no default and a price above zero, nothing in these two categories is worn or can be
    // put on without buying it, so they stay empty.
    for (const char* code : {"FN_Plastic", "MK_Classic"}) {
        shopItem(d, code).defaultItem = false;
        shopItem(d, code).itemPrice = 10;
    }
}
class NothingToWear : public ChangedShop<nothingFreeInFinsOrMasks> {
protected:
    // Opens the categories up to Fins, leaves Fins with nothing worn and presses DIVE.
    void leaveFinsEmptyAndDive() {
        loadMenu();
        openShop();
        // The order matters: opening a category puts its default on, so spearguns and wetsuits are
        // settled and Fins is the first one found empty.
        for (const char* c : {"Spearguns", "Wetsuits", "Fins"}) {
            openCategory(c);
            // An ASSERT in a helper leaves only the helper, which is why the tests ask
            // HasFatalFailure() after calling it.
            ASSERT_TRUE(press(paths::kItemCloseButton));
        }
        ASSERT_TRUE(press(paths::kCategoryCloseButton));
        ASSERT_TRUE(press(paths::kHomeDiveButton));
    }
};

TEST_F(NothingToWear, AnOpenedCategoryLeftWithoutAnItemStopsTheDive) {
    leaveFinsEmptyAndDive();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(menuShown(paths::kMessagePanel));
    EXPECT_EQ(menuText(paths::kMessageText), "You need to equip items in Fins category.");
    EXPECT_FALSE(menuShown(paths::kLoadingImage));
    // A scene change would take effect at the end of a frame, so a few frames must pass before
    // staying in the menu means anything.
    frames(3);
    EXPECT_EQ(engine.scene().name(), "Main");
    ASSERT_TRUE(press(paths::kOkButton));
    EXPECT_FALSE(menuShown(paths::kMessagePanel));
    // OK removes its own action, so a later message does not run this one's again.
    EXPECT_EQ(menuButton(paths::kOkButton)->onClick.listenerCount(), 0u);
}

// The message before a dive goes with the back key as with its OK, and the next press leaves the game.
TEST_F(NothingToWear, TheBackKeyClosesTheMessageFirst) {
    leaveFinsEmptyAndDive();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(menuShown(paths::kMessagePanel));
    pressBack();
    EXPECT_FALSE(menuShown(paths::kMessagePanel));
    EXPECT_EQ(menuButton(paths::kOkButton)->onClick.listenerCount(), 0u);
    // The first press is used up by the message; the next one, with no panel left open, asks to
    // quit.
    EXPECT_FALSE(engine.quitRequested());
    EXPECT_EQ(engine.scene().name(), "Main");
    pressBack();
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(NothingToWear, ACategoryNeverOpenedDoesNotStopTheDive) {
    loadMenu();
    openShop();
    // Masks is left without an item, but the first category still to equip is spearguns, never opened.
    openCategory("Masks");
    // Both panels are closed before DIVE is pressed, as a player would have to do to get back to
    // the home screen.
    ASSERT_TRUE(press(paths::kItemCloseButton));
    ASSERT_TRUE(press(paths::kCategoryCloseButton));
    ASSERT_TRUE(press(paths::kHomeDiveButton));
    EXPECT_FALSE(menuShown(paths::kMessagePanel));
    // One frame is enough here, as only the name of the new scene is checked.
    frames(1);
    EXPECT_EQ(engine.scene().name(), "Game");
}

}  // namespace
