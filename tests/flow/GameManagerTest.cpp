/*
 * Checks the dive's GameManager against a store kept in memory: what it reads at the start, what
 * it writes and when, and how its state and windows answer the back key, a lost focus and button
 * clicks. A test fills the store, calls load() so that the manager reads it, acts through methods,
 * keys or buttons, and then compares gameState, the visible windows and the recorded store events.
 * Coins change in the manager's memory first and need a save to reach the store. Each load brings
 * a new manager, so gm() reads GameManager::ins afresh.
 */
#include <gtest/gtest.h>

#include "content/ui/DiveCanvas.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/DiveScene.h"

using namespace engine;
using testing_support::DiveScene;
using State = GameManager::GameState;

namespace paths = content::divePaths;

namespace {

struct GameManagerTest : DiveScene {
    GameManager& gm() { return *GameManager::ins; }
    // Both key events are sent before a frame runs, and the manager reacts in the two frames that
    // follow, so a check right after this call sees the result.
    void pressBack() {
        input::keyDown(Key::Escape);
        input::keyUp(Key::Escape);
        frames(2);
    }
};

TEST_F(GameManagerTest, AFirstStartOnAnEmptyStoreUsesTheDefaultsAndUnlocksLevelOne) {
    load();
    ASSERT_NE(GameManager::ins, nullptr);
    EXPECT_EQ(gm().getCoins(), 0);
    EXPECT_EQ(gm().getCurrentLevel(), 1);
    EXPECT_EQ(gm().getNextLevel(), 1);
    EXPECT_TRUE(gm().vibrationEnabled());
    EXPECT_TRUE(gm().soundsEnabled());
    EXPECT_FLOAT_EQ(gm().getControlSensitivity(), 1.0f);
    EXPECT_EQ(gm().getLevelsPlayed(), 0);
    EXPECT_EQ(gm().getUserRatedGame(), 0);
    EXPECT_EQ(gm().getEarnedCoins(), 0);

    // The one write of a fresh dive scene, saved at once.
    EXPECT_EQ(writtenKeys(), std::vector<std::string>{"LevelUnlocked_1"});
    EXPECT_EQ(store->getInt("LevelUnlocked_1"), 1);
    ASSERT_GE(store->events().size(), 2u);
    // Event 0 is the write of the key, so a save as event 1 means that nothing came in between.
    EXPECT_EQ(store->events()[1].kind, MemoryPrefs::Event::Kind::Save);

    // Game started the dive before the first frame tick.
    EXPECT_EQ(gm().gameState, State::Running);
    EXPECT_TRUE(log.contains("Game Started"));
    EXPECT_EQ(text(paths::kCoinsText), "0");
    EXPECT_EQ(text(paths::kLevelText), "L: 1");
    EXPECT_EQ(text(paths::kEarnedCoinsText), "0");
    for (const char* hidden : {"RestartButton", "PauseMenu", "ShopWindow", "SettingsWindow",
                               "ConfirmationDialog", "LevelEndWindow"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_EQ(application::sleepTimeout(), application::kNeverSleep);
}

TEST_F(GameManagerTest, StoredProgressIsReadAndNoUnlockIsWrittenPastLevelOne) {
    store->setInt("Coins", 1250);
    store->setInt("CurrentLevel", 3);
    store->setInt("LevelsPlayed", 4);
    store->setInt("Sounds", 0);
    store->setFloat("ControlSensitivity", 1.7f);
    // Cleared before load() here, not after it, because the last check is about what loading
    // itself writes. With level 3 stored, not even the unlock of level one is written.
    store->clearEvents();
    load();
    EXPECT_EQ(gm().getCoins(), 1250);
    EXPECT_EQ(text(paths::kCoinsText), "1250");  // plain decimal, no grouping
    EXPECT_EQ(text(paths::kLevelText), "L: 3");
    EXPECT_EQ(gm().getLevelsPlayed(), 4);
    EXPECT_FALSE(gm().soundsEnabled());
    EXPECT_FLOAT_EQ(gm().getControlSensitivity(), 1.7f);
    EXPECT_FLOAT_EQ(Game::ins->getControlSensitivity(), 1.7f);
    EXPECT_TRUE(writtenKeys().empty());
}

TEST_F(GameManagerTest, TheBackKeyPausesAndResumesButNotBeforeTheDiveRuns) {
    load();
    // load() has already brought the state to Running, so it is set back here to try the key at a
    // point before the dive runs.
    gm().OnGameStartRunning();
    pressBack();
    EXPECT_EQ(gm().gameState, State::StartRunning);
    EXPECT_FALSE(shown(paths::kPauseMenu));

    gm().OnGameStarted();
    pressBack();
    EXPECT_EQ(gm().gameState, State::Paused);
    // previousState holds what closing the menu returns to, which is why the later presses end in
    // Running.
    EXPECT_EQ(gm().previousState, State::Running);
    EXPECT_TRUE(shown(paths::kPauseMenu));

    // One window a press, topmost first: the settings, then the pause menu, and only then the dive.
    canvasChild(paths::kSettingsWindow)->setActive(true);
    pressBack();
    EXPECT_FALSE(shown(paths::kSettingsWindow));
    EXPECT_TRUE(shown(paths::kPauseMenu));
    EXPECT_EQ(gm().gameState, State::Paused);
    pressBack();
    EXPECT_EQ(gm().gameState, State::Running);
    EXPECT_FALSE(shown(paths::kPauseMenu));
    EXPECT_FALSE(shown(paths::kSettingsWindow));
}

// A dialog over the windows goes first: the message is closed, the question answered no.
TEST_F(GameManagerTest, TheBackKeyTakesADialogBeforeTheWindowsUnderIt) {
    load();
    pressBack();
    ASSERT_TRUE(shown(paths::kPauseMenu));
    gm().showMessageDialog("Not enough coins");
    pressBack();
    EXPECT_FALSE(shown(paths::kMessageDialog));
    EXPECT_TRUE(shown(paths::kPauseMenu));
    EXPECT_EQ(gm().gameState, State::Paused);

    // Keeps every answer in order, so that a yes, or a no given twice, would show up too.
    std::vector<std::string> answers;
    gm().showConfirmationDialog(
        "Leave the dive?", [&] { answers.push_back("yes"); },
        [&] {
            answers.push_back("no");
            gm().closeConfirmationDialog();
        });
    // Back runs the second callback, the no, and this one closes the dialog itself. The pause menu
    // underneath stays until the next press, so a single press never takes two windows.
    pressBack();
    EXPECT_EQ(answers, std::vector<std::string>{"no"});
    EXPECT_FALSE(shown(paths::kConfirmationDialog));
    EXPECT_TRUE(shown(paths::kPauseMenu));
    pressBack();
    EXPECT_FALSE(shown(paths::kPauseMenu));
    EXPECT_EQ(gm().gameState, State::Running);
}

TEST_F(GameManagerTest, TheBackKeyAfterTheDiveShowsThePauseMenuAndKeepsTheState) {
    load();
    // The end state is set directly. Since the back key does not replace it with Paused, closing
    // the menu later has nothing to restore.
    gm().gameState = State::LevelCompleted;
    pressBack();
    EXPECT_TRUE(shown(paths::kPauseMenu));
    EXPECT_EQ(gm().gameState, State::LevelCompleted);
    gm().closePauseMenu();
    EXPECT_EQ(gm().gameState, State::LevelCompleted);
    EXPECT_FALSE(shown(paths::kPauseMenu));
}

TEST_F(GameManagerTest, LeavingTheAppPausesOnlyARunningDive) {
    struct Case {
        State state;
        bool menuShown;
    };
    // Only Running leads to the menu. The Paused case expects none either: a dive that is already
    // paused does not get its menu shown again by leaving the app.
    const Case cases[] = {{State::Paused, false},
                          {State::StartRunning, false},
                          {State::Running, true},
                          {State::LevelCompletedAnimation, false},
                          {State::LevelFailed, false}};
    load();
    for (const Case& c : cases) {
        // Way 0 pauses the app, way 1 takes its focus, and way 2 disables the manager and enables
        // it again. The three must give the same menu and the same state.
        for (int way = 0; way < 3; ++way) {
            // Closing the menu can bring back the state from before the pause, so it comes before
            // the case's own state is set; the other way round it could overwrite that state.
            gm().closePauseMenu();
            gm().gameState = c.state;
            if (way == 0) engine.setApplicationPaused(true);
            if (way == 1) engine.setApplicationFocus(false);
            if (way == 2) {
                gm().setEnabled(false);
                gm().setEnabled(true);
            }
            EXPECT_EQ(shown(paths::kPauseMenu), c.menuShown) << static_cast<int>(c.state) << " way " << way;
            EXPECT_EQ(gm().gameState, c.menuShown ? State::Paused : c.state);
            // Both are put back whichever way was used, so that the next round starts with an app
            // in front and running, and its call is a real change.
            engine.setApplicationPaused(false);
            engine.setApplicationFocus(true);
        }
    }
}

TEST_F(GameManagerTest, PausingDuringTheCompletionAnimationKeepsTheStateThatEndsTheDive) {
    load();
    gm().gameState = State::LevelCompletedAnimation;
    // The menu appears in the middle of the animation, but the state stays as it is, unlike a
    // pause from Running, which turns it into Paused.
    gm().showPauseMenu();
    EXPECT_TRUE(shown(paths::kPauseMenu));
    EXPECT_EQ(gm().gameState, State::LevelCompletedAnimation);
    // Closing the shop or the pause menu after the end leaves the end state in place.
    gm().closeShopWindow();
    EXPECT_EQ(gm().gameState, State::LevelCompletedAnimation);
}

TEST_F(GameManagerTest, CoinsReachTheStoreOnlyThroughSaveCoins) {
    load();
    store->clearEvents();
    // 0 + 120 - 20 = 100, held in memory only until saveCoins() writes the total under one key and
    // saves.
    gm().addCoins(120);
    gm().spendCoins(20);
    EXPECT_EQ(gm().getCoins(), 100);
    EXPECT_TRUE(store->events().empty());
    gm().saveCoins();
    EXPECT_EQ(writtenKeys(), std::vector<std::string>{"Coins"});
    EXPECT_EQ(store->getInt("Coins"), 100);
    EXPECT_EQ(store->events().back().kind, MemoryPrefs::Event::Kind::Save);
}

TEST_F(GameManagerTest, LevelNumbersAndTheirLabel) {
    load();
    gm().setCurrentLevel(4);
    EXPECT_EQ(gm().getCurrentLevel(), 4);
    EXPECT_EQ(text(paths::kLevelText), "L: 4");
    // The loaded level is a number of its own: setting the current level to 4 leaves it at 0.
    EXPECT_EQ(gm().getLoadedLevel(), 0);
    gm().setLoadedLevel(2);
    EXPECT_EQ(gm().getLoadedLevel(), 2);

    store->clearEvents();
    gm().setNextLevel(3);
    gm().saveLevelProgress();
    // The key CurrentLevel receives the next level, 3, and not the current one, which is 4 at this
    // point.
    EXPECT_EQ(store->getInt("CurrentLevel"), 3);
    gm().resetGame();
    // The first CurrentLevel comes from saveLevelProgress(), the second and Coins from
    // resetGame().
    EXPECT_EQ(writtenKeys(), (std::vector<std::string>{"CurrentLevel", "CurrentLevel", "Coins"}));
    EXPECT_EQ(store->getInt("CurrentLevel"), 1);
    EXPECT_EQ(store->getInt("Coins", -1), 0);
    EXPECT_EQ(gm().getCurrentLevel(), 4);  // memory keeps its copy until the next load
}

TEST_F(GameManagerTest, RestartingReloadsTheDiveWithAFreshManager) {
    store->setInt("Coins", 40);
    load();
    // Held as a Ref and not as a plain pointer, so that it can be asked after the reload whether
    // its manager still exists.
    Ref<GameManager> first = GameManager::ins;
    first->addCoins(500);  // never saved, so the restart forgets it
    ASSERT_TRUE(canvasChild(paths::kLevelEndRestartButton)->getComponent<ui::Button>());
    first->restartLevel();
    // The reload gets two frames to take place before the new manager is looked up. That one reads
    // 40 from the store, where 540 would mean that the unsaved coins had survived.
    frames(2);
    ASSERT_NE(GameManager::ins, nullptr);
    EXPECT_FALSE(first);  // the old scene's manager is gone
    EXPECT_EQ(GameManager::ins->getCoins(), 40);
    EXPECT_EQ(GameManager::ins->gameState, State::Running);
}

TEST_F(GameManagerTest, RatingOpensTheStoreOfTheDeviceAndMarksTheGameRated) {
    struct Case {
        RuntimePlatform platform;
        const char* opened;  // the start of the address, or null for none
    };
    const Case cases[] = {{RuntimePlatform::Android, "market://"},
                          {RuntimePlatform::IPhonePlayer, "itms-apps://"},
                          {RuntimePlatform::OSXPlayer, "itms-apps://"},
                          {RuntimePlatform::LinuxPlayer, nullptr},
                          {RuntimePlatform::WindowsPlayer, nullptr}};
    // The platform is global to the process, so it is kept here and put back after the loop.
    const RuntimePlatform before = application::platform();
    for (const Case& c : cases) {
        load();
        application::setPlatform(c.platform);
        // The list of opened addresses grows from case to case, so each case compares with the
        // length it found.
        const std::size_t openedBefore = application::openedURLs().size();
        // The rate button sits in the end window, which is hidden after a load, so the window is
        // shown before the click.
        canvasChild(paths::kLevelEndWindow)->setActive(true);
        ASSERT_TRUE(canvasChild(paths::kRateButton)->getComponent<ui::Button>()->click());
        const auto& opened = application::openedURLs();
        if (c.opened) {
            ASSERT_EQ(opened.size(), openedBefore + 1);
            // rfind() with position 0 can match only at the very start, so a result of 0 means
            // "begins with".
            EXPECT_EQ(opened.back().rfind(c.opened, 0), 0u) << opened.back();
        } else {
            EXPECT_EQ(opened.size(), openedBefore);
        }
        // The game counts as rated even on Linux and Windows, where no address was opened.
        EXPECT_EQ(store->getInt("UserRatedGame"), 1);
        EXPECT_EQ(GameManager::ins->getUserRatedGame(), 1);
        EXPECT_FALSE(shown(paths::kRateButton));
        // The store outlives the load in the next round, which would otherwise start with the game
        // already rated.
        store->setInt("UserRatedGame", 0);
    }
    application::setPlatform(before);
}

TEST_F(GameManagerTest, SavingTheSettingsStoresAllThreeOnceAndRestoresTheState) {
    load();
    gm().gameState = State::Paused;
    // The settings were opened from a pause, so saving them has to return to this state.
    gm().previousState = State::Running;
    GameObject* settings = canvasChild(paths::kSettingsWindow);
    settings->setActive(true);
    canvasChild(paths::kVibrationToggle)->getComponent<ui::Toggle>()->setIsOn(false);
    // Sounds are on by default, so this changes nothing, yet the key is written along with the
    // other two.
    canvasChild(paths::kSoundsToggle)->getComponent<ui::Toggle>()->setIsOn(true);
    canvasChild(paths::kSensitivitySlider)->getComponent<ui::Slider>()->setValue(2.34f);
    // Cleared after the controls have moved, so the list below holds the writes of the click
    // alone.
    store->clearEvents();
    ASSERT_TRUE(canvasChild(paths::kSettingsSaveButton)->getComponent<ui::Button>()->click());

    EXPECT_EQ(writtenKeys(), (std::vector<std::string>{"Vibration", "Sounds", "ControlSensitivity"}));
    int saves = 0;
    for (const auto& e : store->events())
        saves += e.kind == MemoryPrefs::Event::Kind::Save;
    EXPECT_EQ(saves, 1);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store->getInt("Vibration", -1), 0);
    EXPECT_FLOAT_EQ(store->getFloat("ControlSensitivity"), 2.34f);  // the value, not its one-decimal text
    EXPECT_FLOAT_EQ(Game::ins->getControlSensitivity(), 2.34f);
    EXPECT_FALSE(gm().vibrationEnabled());
    EXPECT_EQ(gm().gameState, State::Running);
    EXPECT_FALSE(shown(paths::kSettingsWindow));
}

TEST_F(GameManagerTest, ClosingTheConfirmationDialogDropsItsCallbacks) {
    load();
    auto* yes = canvasChild(paths::kConfirmationYesButton)->getComponent<ui::Button>();
    int calls = 0;
    yes->onClick.addListener([&] { ++calls; });
    canvasChild(paths::kConfirmationDialog)->setActive(true);
    gm().closeConfirmationDialog();
    EXPECT_FALSE(shown(paths::kConfirmationDialog));
    // Shown again so that a click could reach a callback left behind. One that stayed would run on
    // the answer to the next question, so both the silent click and the empty listener list are
    // checked.
    canvasChild(paths::kConfirmationDialog)->setActive(true);
    yes->click();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(yes->onClick.listenerCount(), 0u);
}

}  // namespace
