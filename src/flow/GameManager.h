#pragma once
// The state of the running dive: the game state, coins, level numbers, the settings as read at
// creation, and the canvas with its windows. Every other component of the dive reads the state
// through `GameManager::ins` and calls these operations; nothing else changes the state.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace engine::ui {
class RichText;
}

class GameManager : public engine::Behaviour {
public:
    enum class GameState : int {
        Paused = 0,
        Loading = 1,
        Startup = 2,
        StartRunning = 3,
        Running = 4,
        LevelCompletedAnimation = 5,
        LevelCompleted = 6,
        LevelFailedAnimation = 7,
        LevelFailed = 8,
        QuitGameWindow = 9,
        LoadingLevel = 10,
        MessageDialog = 11,
        ConfirmationDialog = 12,
        AllLevelsCompleted = 13,
    };

    GameState gameState = GameState::Paused;
    GameState previousState = GameState::Paused;
    int vibration = 1;
    int sounds = 1;
    float controlSensitivity = 1.0f;
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::GameObject> shopWindow;
    engine::Ref<engine::GameObject> settingsWindow;
    engine::Ref<engine::GameObject> confirmationDialog;
    engine::Ref<engine::GameObject> messageDialog;
    engine::Ref<engine::GameObject> levelEndWindow;
    engine::Ref<engine::GameObject> pauseMenu;
    // The store pages the rating button opens; build configuration.
    std::string androidStoreUrl;
    std::string appleStoreUrl;

    static GameManager* ins;

    // ---- state ----
    void OnGameStarted();
    void OnGameStartRunning();
    void showPauseMenu();
    void closePauseMenu();
    bool isLevelEnded() const;

    // ---- coins and levels ----
    int getCoins() const { return coins; }
    void addCoins(int amount) { coins += amount; }
    void spendCoins(int amount) { coins -= amount; }
    void saveCoins();
    void addEarnedCoins(int amount) { earnedCoins = engine::addSaturated(earnedCoins, amount); }
    int getEarnedCoins() const { return earnedCoins; }
    // The rewards of the missions a completed dive did: counted with the dive's coins on the level-end
    // window and saved at once, but not tripled by the advertisement's offer.
    void addMissionCoins(int amount);
    int getCurrentLevel() const { return currentLevel; }
    void setCurrentLevel(int level);
    int getLoadedLevel() const { return loadedLevel; }
    void setLoadedLevel(int level) { loadedLevel = level; }
    int getLevelsPlayed() const { return levelsPlayed; }
    int getNextLevel() const { return nextLevel; }
    int getUserRatedGame() const { return userRatedGame; }
    bool vibrationEnabled() const { return vibration == 1; }
    bool soundsEnabled() const { return sounds == 1; }
    float getControlSensitivity() const { return controlSensitivity; }
    engine::GameObject* getCanvas() const { return canvas.get(); }
    engine::GameObject* getConfirmationDialog() const { return confirmationDialog.get(); }
    engine::GameObject* getShopWindow() const { return shopWindow.get(); }
    engine::GameObject* getLevelEndWindow() const { return levelEndWindow.get(); }
    void updateCoinsText();
    void loadMainMenu();

    // ---- the end of a dive ----
    void OnLevelCompletedAnimation();
    void OnLevelCompleted();
    void OnLevelFailedAnimation();
    void OnLevelFailed();
    void showFeedbackMessage(const std::string& msg, float dur, bool anim);

    // ---- counters and rewards ----
    void updateCoinsTextAnimated();
    void updateEarnedTextAnimated();
    void OnUserEarnedReward(int amount);
    void OnRewardedButtonClicked();
    // TRIPLE COINS is offered after a completed dive that earned coins, while the rewarded
    // advertisement is loaded; this shows or hides it as that stands now.
    void updateRewardedButton();

    // ---- leaving the dive ----
    void restartLevel();
    void playNextLevel();
    void setNextLevel(int level) { nextLevel = level; }
    void saveLevelProgress();
    void resetGame();

    // ---- windows ----
    void showLevelEndWindow();
    void closeLevelEndWindow();
    void showSettingsWindow();
    void OnSensivitySliderChanged();
    void closeSettingsWindow();
    void saveAndCloseSettingsWindow();
    void showConfirmationDialog(const std::string& message, std::function<void()> yesCallback,
                                std::function<void()> noCallback);
    void closeConfirmationDialog();
    void showMessageDialog(const std::string& message);
    void showShopWindow();
    void closeMessageDialog();
    void closeShopWindow();
    void rateGame();

    // The back key: closes the topmost window over the dive, resuming only once none is left; with none
    // open it pauses a running dive, or shows the pause menu over the level-end window.
    void OnBackKey();
    // Whether any window or dialog is on screen, the level-end window included.
    bool isWindowOpen() const;

    // A child of the canvas by "A/B" path; null when the canvas or the child is missing.
    engine::GameObject* canvasChild(std::string_view path) const;

protected:
    void awake() override;
    void onDisable() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;
    void onApplicationFocus(bool focused) override;

private:
    void pauseWhenRunning();
    void holdPauseUnderWindows();
    bool rewardOffered() const;
    engine::GameObject* topWindow() const;
    void showAds();
    void showSensitivity();
    void nextGraphics();
    engine::Routine updateCoinsTextEnumerator(int start, int end);
    engine::Routine updateEarnedTextEnumerator(int start, int end);

    int currentLevel = 1;
    int loadedLevel = 0;
    int nextLevel = 1;
    int coins = 0;
    int earnedCoins = 0;
    int missionCoins = 0;
    int userRatedGame = 0;
    engine::Ref<engine::ui::RichText> feedbackText;
    int levelsPlayed = 0;
    int graphicsShown = 0;  // the settings window's "Graphics" choice, kept only by SAVE
};
