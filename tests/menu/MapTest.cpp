/*
 * Tests the dive map in the menu: which sites the player's experience opens, what selecting one
 * stores and shows, and how a dive starts from the map or the home screen. A test puts its values
 * in the preferences store first, then loads the menu, opens the map and presses buttons by path.
 * Results are read back from the shown objects, the store and the scene's name. Scene changes take
 * effect only when a frame has run, so tests step frames before they look at the new scene.
 */
#include <gtest/gtest.h>

#include "flow/Game.h"
#include "flow/Level.h"
#include "menu/MarkerButton.h"
#include "support/MenuScene.h"

using namespace engine;
using testing_support::MenuScene;

namespace paths = content::menuPaths;

namespace {

using MapTest = MenuScene;

TEST_F(MapTest, AFreshPlayerHasOneXpSoOnlyTheFirstSiteIsOpen) {
    loadMenu();
    openMap();
    EXPECT_EQ(menuText(paths::kMapXpText), "XP: 1.0");
    EXPECT_TRUE(markerOpen(1));
    EXPECT_FALSE(menuShown(markerPart(1, paths::kReqText)));
    EXPECT_FALSE(markerOpen(2));
    EXPECT_TRUE(menuShown(markerPart(2, paths::kReqText)));
    EXPECT_EQ(menuText(markerPart(2, paths::kReqText)), "Requires 1.5 XP");
    // A closed site refuses the press, so nothing may follow from it: no level is stored and no
    // play button appears.
    EXPECT_FALSE(press(paths::markerPath(2)));
    EXPECT_FALSE(store->has("CurrentLevel"));
    EXPECT_FALSE(menuShown(paths::kPlayButton));
}

TEST_F(MapTest, XpEqualToTheRequirementOpensTheSite) {
    struct Case {
        float xp;
        bool open;
    };
    // The boundary is inclusive: 1.5 XP meets a requirement of 1.5, while 1.49 does not. The menu
    // is loaded again for each case, after the store has its new value.
    for (const Case c : {Case{1.5f, true}, Case{1.49f, false}, Case{2.5f, true}}) {
        store->setFloat("XP", c.xp);
        loadMenu();
        openMap();
        EXPECT_EQ(markerOpen(2), c.open) << c.xp;
        EXPECT_EQ(menuShown(markerPart(2, paths::kReqText)), !c.open) << c.xp;
        EXPECT_EQ(findObjectOfType<MarkerButton>(true)->getXp(), c.xp);
    }
}

// Changes the markers' requirements before the menu is built from them. Site 3 gets 12.5, site 4
// gets 100 and site 5 gets 4, which cover a fraction, a whole number of several digits and a
// single digit.
void oddRequirements(content::GameData& d) {
    const float required[] = {0.0f, 1.0f, 12.5f, 100.0f, 4.0f};
    // The second bound keeps the index inside the five values above if there are more markers than
    // that.
    for (std::size_t i = 0; i < d.markers.size() && i < 5; ++i)
        d.markers[i].requiredXP = required[i];
}
using OddRequirements = testing_support::ChangedMenu<oddRequirements>;

// Requirements are written in the general number format: no separators, no trailing zeros; 0 and 1 are
// met by the experience a fresh player starts with.
TEST_F(OddRequirements, AreWrittenInTheGeneralFormat) {
    loadMenu();
    openMap();
    EXPECT_TRUE(markerOpen(1));
    EXPECT_TRUE(markerOpen(2));
    const std::pair<int, const char*> texts[] = {
        {3, "Requires 12.5 XP"}, {4, "Requires 100 XP"}, {5, "Requires 4 XP"}};
    for (const auto& [level, text] : texts) {
        EXPECT_FALSE(markerOpen(level)) << level;
        EXPECT_EQ(menuText(markerPart(level, paths::kReqText)), text);
    }
}

TEST_F(MapTest, SelectingASiteMarksOnlyItStoresItsLevelAndShowsThePlayButton) {
    store->setFloat("XP", 3.0f);
    loadMenu();
    openMap();
    // Nothing is marked before the first press, so the marks seen later come from the presses.
    for (int level = 1; level <= 3; ++level)
        EXPECT_FALSE(menuShown(markerPart(level, paths::kSelectedImage))) << level;
    EXPECT_FALSE(menuShown(paths::kPlayButton));

    ASSERT_TRUE(press(paths::markerPath(1)));
    EXPECT_TRUE(menuShown(markerPart(1, paths::kSelectedImage)));
    EXPECT_EQ(store->getInt("CurrentLevel"), 1);
    EXPECT_TRUE(menuShown(paths::kPlayButton));

    // Counted after the first selection, so the difference of one belongs to the second press
    // alone.
    const int before = clicks();
    ASSERT_TRUE(press(paths::markerPath(3)));
    EXPECT_EQ(clicks(), before + 1);
    // All five markers are looked at: choosing site 3 must also take the mark off site 1.
    for (int level = 1; level <= 5; ++level)
        EXPECT_EQ(menuShown(markerPart(level, paths::kSelectedImage)), level == 3) << level;
    EXPECT_EQ(store->getInt("CurrentLevel"), 3);
    EXPECT_TRUE(menuShown(paths::kPlayButton));
    // Asserted before back() is called, which needs a list that is not empty. The last event being
    // a save shows that the choice was not left unsaved.
    ASSERT_FALSE(store->events().empty());
    EXPECT_EQ(store->events().back().kind, MemoryPrefs::Event::Kind::Save);

    // The selection lasts the visit: the next one starts with nothing marked and no play button.
    loadMenu();
    openMap();
    EXPECT_FALSE(menuShown(markerPart(3, paths::kSelectedImage)));
    EXPECT_FALSE(menuShown(paths::kPlayButton));
    // Only the mark is forgotten on the new visit; the stored level stays for later dives.
    EXPECT_EQ(store->getInt("CurrentLevel"), 3);
}

TEST_F(MapTest, ThePlayButtonShowsTheLoadingImageHidesItselfAndStartsTheChosenSite) {
    store->setFloat("XP", 2.0f);
    loadMenu();
    openMap();
    ASSERT_TRUE(press(paths::markerPath(2)));
    ASSERT_TRUE(press(paths::kPlayButton));
    // The scene changes at the end of the frame; until then the loading image is up.
    EXPECT_TRUE(menuShown(paths::kLoadingImage));
    EXPECT_FALSE(menuShown(paths::kPlayButton));
    EXPECT_EQ(engine.scene().name(), "Main");
    // The first frame carries out the scene change, and the second runs inside the new scene
    // before its objects are examined.
    frames(1);
    ASSERT_EQ(engine.scene().name(), "Game");
    frames(1);
    ASSERT_NE(Game::ins, nullptr);
    EXPECT_EQ(Game::ins->getLevelToLoad(), 2);
    Level* level = findObjectOfType<Level>();
    ASSERT_NE(level, nullptr);
    // The cast compares only the settings part of the level. Sites count from 1 and the list from
    // 0, so site 2 is levels[1].
    EXPECT_TRUE(static_cast<const LevelSettings&>(*level) ==
                testing_support::shippedContent().data.levels[1]);
}

TEST_F(MapTest, LoadingAnUnknownSceneTakesTheLoadingImageDownAgain) {
    loadMenu();
    // The image is already down before a frame has run, so a failed load is known at once. The
    // load of a real scene that follows shows that the failure blocks nothing.
    ItemManager::ins->loadLevel("Nowhere");
    EXPECT_FALSE(menuShown(paths::kLoadingImage));
    frames(1);
    EXPECT_EQ(engine.scene().name(), "Main");
    ItemManager::ins->loadLevel("Game");
    EXPECT_TRUE(menuShown(paths::kLoadingImage));
    frames(1);
    EXPECT_EQ(engine.scene().name(), "Game");
}

// The home screen's DIVE plays the stored site only while the map shows it open: a locked one, or one
// past the last marker, gives way to the open site with the highest number, stored as the current one.
TEST_F(MapTest, TheHomeScreensDivePlaysTheLastOpenSiteWhenTheStoredOneIsClosed) {
    struct Case {
        float xp;
        int stored, played;
    };
    // At 1.0 XP only site 1 is open, so a stored 5 or 9 becomes 1. At 2.6 XP site 3 is the highest
    // open one: a stored 9 or 4 becomes 3, but a stored 2 is open and is kept.
    for (const Case c : {Case{1.0f, 5, 1}, Case{1.0f, 9, 1}, Case{2.6f, 9, 3}, Case{2.6f, 4, 3},
                         Case{2.6f, 2, 2}, Case{5.0f, 5, 5}}) {
        SCOPED_TRACE(std::to_string(c.stored) + " at " + std::to_string(c.xp) + " XP");
        store->setFloat("XP", c.xp);
        store->setInt("CurrentLevel", c.stored);
        loadMenu();
        ASSERT_TRUE(press(paths::kHomeDiveButton));
        // One frame for the change of scene and one inside the game, as in the play button's test.
        frames(2);
        ASSERT_EQ(engine.scene().name(), "Game");
        ASSERT_NE(Game::ins, nullptr);
        EXPECT_EQ(Game::ins->getLevelToLoad(), c.played);
        EXPECT_EQ(store->getInt("CurrentLevel"), c.played);
        EXPECT_TRUE(static_cast<const LevelSettings&>(*findObjectOfType<Level>()) ==
                    testing_support::shippedContent().data.levels[static_cast<std::size_t>(c.played - 1)]);
    }
}

}  // namespace
