#include <gtest/gtest.h>

#include <algorithm>

#include "content/ui/DiveCanvas.h"
#include "platform/ui/RectTransform.h"
#include "support/NamedCases.h"
#include "support/ScriptedDive.h"

using namespace engine;
using namespace testing_support;

namespace paths = content::divePaths;

namespace {

struct WindowsEndToEnd : ScriptedDive {
    // A tap at the middle of the control at `path`, wherever it is drawn: it reaches the control only if
    // nothing on screen lies over it.
    std::string tapOn(const char* path) {
        const Vec2 at = canvasChild(path)->getComponent<ui::RectTransform>()->screenRect().center();
        return "tap " + std::to_string(at.x) + " " + std::to_string(at.y);
    }
    void completeADive() {
        equipDefaultGear();
        load();
        goUnder();
        press("click Canvas/UpButton");
        ASSERT_TRUE(runUntilOver());
        ASSERT_EQ(state(), State::LevelCompleted);
    }
};

// After the dive the back key brings the pause menu up over the level-end window, where a tap reaches
// it, and takes it away again; the dive stays over.
TEST_F(WindowsEndToEnd, AfterTheDiveTheBackKeyShowsThePauseMenuOverTheLevelEndWindowEndToEnd) {
    completeADive();
    press("key Escape");
    ASSERT_TRUE(shown(paths::kPauseMenu));
    EXPECT_TRUE(shown(paths::kLevelEndWindow));
    press(tapOn(paths::kPauseResumeButton));
    EXPECT_FALSE(shown(paths::kPauseMenu)) << "RESUME lies under another window";
    EXPECT_EQ(state(), State::LevelCompleted);

    press("key Escape");
    EXPECT_TRUE(shown(paths::kPauseMenu));
    press("key Escape");
    EXPECT_FALSE(shown(paths::kPauseMenu));
    EXPECT_TRUE(shown(paths::kLevelEndWindow));
    EXPECT_EQ(state(), State::LevelCompleted);
}

// A window opened from the pause menu goes first, on the back key or its own button, and the dive under
// water stays still until the pause menu has gone too.
struct FromThePauseMenu : Named {
    const char* button;
    const char* window;
    const char* closer;  // the window's own button that closes it; the back key when null
};
class BackThroughWindows : public WindowsEndToEnd, public ::testing::WithParamInterface<FromThePauseMenu> {};

TEST_P(BackThroughWindows, OneWindowGoesAtATimeAndTheDiveResumesOnlyWhenNoneIsLeftEndToEnd) {
    equipDefaultGear();
    load();
    goUnder();
    press("key Escape");
    ASSERT_EQ(state(), State::Paused);
    press(std::string("click Canvas/") + GetParam().button);
    ASSERT_TRUE(shown(GetParam().window));

    press(GetParam().closer ? std::string("click Canvas/") + GetParam().closer : std::string("key Escape"));
    EXPECT_FALSE(shown(GetParam().window));
    EXPECT_TRUE(shown(paths::kPauseMenu));
    EXPECT_EQ(state(), State::Paused);
    const float oxygen = diver().getOxygenLevel();
    const Vec3 at = diver().getPosition();
    seconds(2.0f);
    EXPECT_EQ(diver().getOxygenLevel(), oxygen) << "the breath burns behind the pause menu";
    EXPECT_EQ(diver().getPosition(), at);

    press("key Escape");
    EXPECT_FALSE(shown(paths::kPauseMenu));
    EXPECT_EQ(state(), State::Running);
    seconds(1.0f);
    EXPECT_LT(diver().getOxygenLevel(), oxygen);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, BackThroughWindows,
    ::testing::Values(
        FromThePauseMenu{{"Shop"}, paths::kPauseShopButton, paths::kShopWindow, nullptr},
        FromThePauseMenu{{"Settings"}, paths::kPauseSettingsButton, paths::kSettingsWindow, nullptr},
        FromThePauseMenu{
            {"ShopClosed"}, paths::kPauseShopButton, paths::kShopWindow, paths::kShopCloseButton},
        FromThePauseMenu{{"SettingsSaved"},
                         paths::kPauseSettingsButton,
                         paths::kSettingsWindow,
                         paths::kSettingsSaveButton},
        FromThePauseMenu{{"SettingsCancelled"},
                         paths::kPauseSettingsButton,
                         paths::kSettingsWindow,
                         paths::kSettingsCancelButton}),
    caseName);

// On a site past the early ones the tutorial's hand stays after the dive starts. It slides some 40
// reference pixels, is drawn beneath every window and hides while one is open: the pause menu by the back
// key or its button, the level-end window at the end.
TEST_F(WindowsEndToEnd, TheTutorialHandSlidesAndHidesWhileAWindowIsOpenEndToEnd) {
    store->setInt("CurrentLevel", 4);
    equipDefaultGear();
    load();
    GameObject& hand = *canvasChild(paths::kTutorialHand);
    auto* rect = hand.getComponent<ui::RectTransform>();
    ASSERT_TRUE(shown(paths::kTutorialHand));
    float left = 1e9f, right = -1e9f;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        engine.frame(1.0f / 60.0f);
        left = std::min(left, rect->screenRect().center().x);
        right = std::max(right, rect->screenRect().center().x);
    }
    EXPECT_NEAR(right - left, 40.0f, 2.0f) << "reference pixels of slide";

    for (const char* window : {paths::kLevelEndWindow, paths::kPauseMenu, paths::kSettingsWindow,
                               paths::kShopWindow, paths::kConfirmationDialog, paths::kMessageDialog})
        EXPECT_LT(hand.transform().siblingIndex(), canvasChild(window)->transform().siblingIndex()) << window;

    press("key Escape");
    EXPECT_TRUE(shown(paths::kPauseMenu));
    EXPECT_FALSE(shown(paths::kTutorialHand));
    press("key Escape");
    EXPECT_TRUE(shown(paths::kTutorialHand));
    press("click Canvas/PauseButton");
    EXPECT_FALSE(shown(paths::kTutorialHand));
    press("click Canvas/PauseMenu/ShopButton");
    press("click Canvas/ShopWindow/CloseButton");
    EXPECT_FALSE(shown(paths::kTutorialHand)) << "the pause menu is still open";
    press("click Canvas/PauseMenu/ResumeButton");
    EXPECT_TRUE(shown(paths::kTutorialHand));

    goUnder();
    EXPECT_TRUE(shown(paths::kTutorialHand)) << "only the early sites take it away";
    press("click Canvas/UpButton");
    ASSERT_TRUE(runUntilOver());
    EXPECT_TRUE(shown(paths::kLevelEndWindow));
    EXPECT_FALSE(shown(paths::kTutorialHand));
}

}  // namespace

namespace {

// The settings saved from the pause menu over the level-end window leave the dive over: the state it
// had before the dive ended does not come back when the windows close.
TEST_F(WindowsEndToEnd, SettingsSavedAfterTheDiveLeaveItOverEndToEnd) {
    completeADive();
    press("key Escape");
    press("click Canvas/PauseMenu/SettingsButton");
    ASSERT_TRUE(shown(paths::kSettingsWindow));
    press("click Canvas/SettingsWindow/SaveButton");
    EXPECT_EQ(state(), State::LevelCompleted);
    press("key Escape");
    EXPECT_FALSE(shown(paths::kPauseMenu));
    EXPECT_EQ(state(), State::LevelCompleted);
    EXPECT_TRUE(shown(paths::kLevelEndWindow));
}

}  // namespace
