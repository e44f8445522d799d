/*
 * Opens and closes the dive's windows through GameManager and their buttons, and checks the game
 * state, what is shown and what is stored. A window pauses the dive when it opens, and closing it
 * gives back the state below, which is still Paused while the pause menu is open; only RESUME
 * returns to the dive. Each test fills the store first if it needs to, then calls load(), and only
 * then uses the managers.
 */
#include <gtest/gtest.h>

#include "content/ui/DiveCanvas.h"
#include "content/ui/MenuCanvas.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/DiveScene.h"

using namespace engine;
using testing_support::DiveScene;
using State = GameManager::GameState;

namespace paths = content::divePaths;

namespace {

struct WindowsTest : DiveScene {
    // Looks ins up at each call instead of keeping a reference, since a scene change can replace
    // the manager. It is dereferenced unchecked, so call load() first.
    GameManager& gm() { return *GameManager::ins; }
    // Paths start below the canvas, so "PauseButton" here, not "Canvas/PauseButton". Tests assert
    // the result because the checks after a click that reached no button would mean nothing.
    bool click(const std::string& path) { return ui::click(*engine::find("Canvas"), path); }
};

TEST_F(WindowsTest, SettingsFromARunningDivePauseItCancelLeavesItPausedAndSaveResumesIt) {
    store->setFloat("ControlSensitivity", 1.26f);
    load();
    ASSERT_EQ(gm().gameState, State::Running);
    gm().showSettingsWindow();
    EXPECT_EQ(gm().gameState, State::Paused);
    EXPECT_TRUE(shown(paths::kSettingsWindow));
    EXPECT_FLOAT_EQ(canvasChild(paths::kSensitivitySlider)->getComponent<ui::Slider>()->value(), 1.26f);
    // The caption rounds 1.26 to one decimal, while the slider above keeps the exact value.
    EXPECT_EQ(text(paths::kSensitivityText), "Control sensitivity: 1.3");
    EXPECT_TRUE(canvasChild(paths::kSoundsToggle)->getComponent<ui::Toggle>()->isOn());
    // Forgets the writes made so far, so the empty list below shows that Cancel itself stored
    // nothing.
    store->clearEvents();
    ASSERT_TRUE(click("SettingsWindow/CancelButton"));
    EXPECT_EQ(gm().gameState, State::Paused);
    EXPECT_FALSE(shown(paths::kSettingsWindow));
    EXPECT_TRUE(store->events().empty());

    // From the pause menu: saving goes back to the menu, and the dive stays paused until it is resumed.
    gm().gameState = State::Running;
    ASSERT_TRUE(click("PauseButton"));
    ASSERT_TRUE(click("PauseMenu/SettingsButton"));
    // The settings were opened while the dive was already paused, yet previousState is still
    // Running. Had it been overwritten with Paused, RESUME would have no running dive to go back
    // to.
    EXPECT_EQ(gm().previousState, State::Running);
    canvasChild(paths::kSensitivitySlider)->getComponent<ui::Slider>()->setValue(2.0f);
    EXPECT_EQ(text(paths::kSensitivityText), "Control sensitivity: 2.0");
    ASSERT_TRUE(click("SettingsWindow/SaveButton"));
    EXPECT_EQ(gm().gameState, State::Paused);
    EXPECT_TRUE(shown(paths::kPauseMenu));
    // Saving must reach both places: the store for the next start, and Game for the dive in
    // progress.
    EXPECT_FLOAT_EQ(store->getFloat("ControlSensitivity"), 2.0f);
    EXPECT_FLOAT_EQ(Game::ins->getControlSensitivity(), 2.0f);
    ASSERT_TRUE(click("PauseMenu/ResumeButton"));
    EXPECT_EQ(gm().gameState, State::Running);
}

// The second call replaces the text and both callbacks. If callbacks were added up instead, one
// press of YES would record "yes1" as well as "yes2".
TEST_F(WindowsTest, AConfirmationShownTwiceFiresOnlyTheSecondCallback) {
    load();
    std::vector<std::string> calls;
    gm().showConfirmationDialog(
        "First?", [&] { calls.push_back("yes1"); }, [&] { calls.push_back("no1"); });
    gm().showConfirmationDialog(
        "Second?", [&] { calls.push_back("yes2"); }, [&] { calls.push_back("no2"); });
    EXPECT_EQ(text(paths::kConfirmationText), "Second?");
    // Taken with the dialog already open, so the comparison covers the press alone.
    const State before = gm().gameState;
    ASSERT_TRUE(click("ConfirmationDialog/Image/YesButton"));
    EXPECT_EQ(calls, std::vector<std::string>{"yes2"});
    EXPECT_TRUE(shown(paths::kConfirmationDialog));  // the callbacks decide when it closes
    EXPECT_EQ(gm().gameState, before);
    Game::ins->closeConfirmationDialog();
    EXPECT_FALSE(shown(paths::kConfirmationDialog));
    EXPECT_EQ(text(paths::kConfirmationText), "");
}

// Unlike the confirmation, this dialog has no callbacks and its button closes it directly. The
// text is emptied too, so an old message cannot linger.
TEST_F(WindowsTest, TheMessageDialogShowsItsTextAndItsButtonClosesIt) {
    load();
    gm().showMessageDialog("Not enough coins");
    EXPECT_TRUE(shown(paths::kMessageDialog));
    EXPECT_EQ(text(paths::kMessageText), "Not enough coins");
    ASSERT_TRUE(click("MessageDialog/Image/CloseButton"));
    EXPECT_FALSE(shown(paths::kMessageDialog));
    EXPECT_EQ(text(paths::kMessageText), "");
}

TEST_F(WindowsTest, TheShopWindowPausesShowsTheCoinsAndRestoresTheState) {
    store->setInt("Coins", 1234);
    load();
    ASSERT_TRUE(click("PauseButton"));
    ASSERT_TRUE(click("PauseMenu/ShopButton"));
    EXPECT_TRUE(shown(paths::kShopWindow));
    EXPECT_EQ(text(paths::kShopCoinsText), "1234");
    ASSERT_TRUE(click("ShopWindow/CloseButton"));
    EXPECT_FALSE(shown(paths::kShopWindow));
    EXPECT_EQ(gm().gameState, State::Paused) << "the pause menu is still over the dive";
    ASSERT_TRUE(click("PauseMenu/ResumeButton"));
    EXPECT_EQ(gm().gameState, State::Running);  // the state the pause menu left
}

// The first message would end at 5 s. The second replaces it at 3 s and runs until 8 s, so it must
// still show at 7 s, which fails if the first one's timer lives on, and be gone at 9.5 s.
TEST_F(WindowsTest, TheFeedbackMessageReplacesTheLastOneAndRestartsItsTime) {
    load();
    gm().showFeedbackMessage("STONED!\n+0.2 XP", 5.0f, true);
    seconds(3.0f);
    gm().showFeedbackMessage("SPINE SHOT!\n+0.1 XP", 5.0f, true);
    seconds(4.0f);
    EXPECT_TRUE(shown(paths::kFeedbackText));
    EXPECT_EQ(canvasChild(paths::kFeedbackText)->getComponent<ui::RichText>()->text, "SPINE SHOT!\n+0.1 XP");
    seconds(2.5f);
    EXPECT_FALSE(shown(paths::kFeedbackText));
}

TEST_F(WindowsTest, TheMainMenuButtonLeavesForTheMenuAndItsDiveButtonComesBack) {
    load();
    ASSERT_TRUE(click("PauseButton"));
    ASSERT_TRUE(click("PauseMenu/MainMenuButton"));
    frames(2);
    EXPECT_EQ(activeScene().name(), "Main");
    ASSERT_TRUE(ui::click(*engine::find(content::menuPaths::kCanvas), content::menuPaths::kHomeDiveButton));
    frames(2);
    EXPECT_EQ(activeScene().name(), "Game");
    // The dive was left paused, but the new one starts Running: neither the pause nor the menu's
    // state is carried across the scenes.
    EXPECT_EQ(GameManager::ins->gameState, State::Running);
}

}  // namespace
