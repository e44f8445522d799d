// A player dives the first site, lies on its floor long enough for its bottom-time mission and comes up:
// the level-end window names the mission with its reward, the coins are paid once, and back in the menu
// the map's marker shows the site's stars and its list ticks the mission. Scripted clicks, keys and taps
// only.
#include <gtest/gtest.h>

#include <sstream>

#include "diver/PlayerController.h"
#include "flow/GameManager.h"
#include "platform/app/InputScript.h"
#include "platform/core/Random.h"
#include "platform/ui/Format.h"
#include "platform/ui/Lookup.h"
#include "platform/ui/RectTransform.h"
#include "support/MenuScene.h"

using namespace engine;
using testing_support::MenuScene;
namespace paths = content::menuPaths;
namespace dive = content::divePaths;

namespace {

struct MissionsEndToEnd : MenuScene {
    template <class F>
    bool runWhile(F keepGoing, double limit) {
        const double end = engine.time() + limit;
        while (keepGoing() && engine.time() < end)
            engine.frame(1.0f / 60.0f);
        return !keepGoing();
    }
    std::string diveText(const char* path) {
        auto* label = ui::component<ui::Text>(ui::child(engine::find(dive::kCanvas), path));
        return label ? label->text : "<missing>";
    }
    // Taps the middle of what lies at `path` under the menu's canvas, as a finger does.
    void tap(const std::string& path) {
        auto* rt = ui::component<ui::RectTransform>(menuChild(path));
        ASSERT_NE(rt, nullptr) << path;
        const Vec2 at = rt->screenRect().center();
        script("0.05 tap " + std::to_string(at.x) + " " + std::to_string(at.y));
        run(0.3);
    }
};

TEST_F(MissionsEndToEnd, ABottomTimeOnTheFloorIsNamedOnTheLevelEndPaidOnceAndTickedOnTheMapEndToEnd) {
    equipDefaultGear();
    store->setInt("Coins", 100);
    Random::initState(9);
    ASSERT_TRUE(engine.loadSceneNow("Main"));
    run(0.5);
    // The first site's marker: no mission done yet, and its list says so.
    script("0.1 click Canvas/Home/MapButton");
    run(0.5);
    const std::string stars = menuText(markerPart(1, paths::kMissionsText));
    EXPECT_EQ(stars, "\u2606\u2606\u2606\u2606\u2606\u2606");
    script("0.1 key Escape\n0.5 click Canvas/Home/DiveButton");
    run(1.5);
    ASSERT_EQ(engine.scene().name(), "Game");

    // Down to the floor, 23 s there, and up.
    script("0.5 click Canvas/DiveButton");
    ASSERT_TRUE(runWhile([] { return !PlayerController::ins || !PlayerController::ins->isGrounded(); }, 60.0))
        << "never reached the floor";
    run(23.0);
    script("0.1 click Canvas/UpButton");
    ASSERT_TRUE(runWhile([] { return GameManager::ins->gameState != GameManager::GameState::LevelCompleted; },
                         120.0));
    run(4.0);
    const std::string notes = diveText(dive::kBestsText);
    EXPECT_NE(notes.find("\u2713 Stay 20 s on the bottom  +30"), std::string::npos) << notes;
    EXPECT_EQ(store->getInt("MissionDone_1_bottom-20"), 1);
    // Paid once: what the window counts is what the store holds, the mission's 30 within it.
    const int coins = store->getInt("Coins");
    EXPECT_GE(coins, 130);
    const std::string earned = diveText(dive::kEarnedCoinsText);
    EXPECT_NE(earned.find("(" + ui::format(coins, "N0") + ")"), std::string::npos) << earned;
    EXPECT_EQ(earned.rfind("+" + ui::format(coins - 100, "N0") + " ", 0), 0u) << earned;

    // The map: one star filled at least, and the site's list ticks the mission.
    script("0.5 key Escape\n1.0 click Canvas/PauseMenu/MainMenuButton");
    run(1.5);
    ASSERT_EQ(engine.scene().name(), "Main");
    script("0.1 click Canvas/Home/MapButton");
    run(0.5);
    EXPECT_EQ(menuText(markerPart(1, paths::kMissionsText)).find("\u2605"), 0u)
        << menuText(markerPart(1, paths::kMissionsText));
    EXPECT_FALSE(menuShown(paths::kMissionsList));
    tap(paths::markerPath(1));
    ASSERT_TRUE(menuShown(paths::kMissionsList));
    EXPECT_EQ(store->getInt("CurrentLevel"), 1);
    EXPECT_EQ(menuText(paths::kMissionsTitleText).find("Coral Shallows"), 0u);
    bool ticked = false;
    for (int i = 0; i < paths::kMissionLines; ++i)
        ticked = ticked || menuText(paths::missionLinePath(i)) == "\u2713 Stay 20 s on the bottom  +30";
    EXPECT_TRUE(ticked);
    // The list covers the markers; its CLOSE button, or the back key, brings them back.
    tap(paths::kMissionsCloseButton);
    EXPECT_FALSE(menuShown(paths::kMissionsList));
    tap(paths::markerPath(1));
    EXPECT_TRUE(menuShown(paths::kMissionsList));
    script("0.1 key Escape");
    run(0.3);
    EXPECT_FALSE(menuShown(paths::kMissionsList));
    EXPECT_TRUE(menuShown(paths::kMapPanel));
    EXPECT_FALSE(log.contains(log::Level::Warning, "cannot click")) << "a scripted click was refused";
}

}  // namespace
