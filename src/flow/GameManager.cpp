/*
 * Holds the state of the dive and drives the screens around it. Waking finds the canvas, binds its
 * buttons and reads the saved values; `Game` then sets the dive running. The shop, the settings
 * and the pause menu keep the state to return to in `previousState`, which is not put back once
 * the dive has ended. An end comes in two steps a second apart: an animation state that already
 * counts as over, then the final state that fills the end window. A completed dive is paid at that
 * second step, and later rewards add to the same totals.
 */
#include "flow/GameManager.h"

#include "ads/AdMobAds.h"
#include "content/ui/DiveCanvas.h"
#include "diver/PlayerController.h"
#include "fish/FishAI.h"
#include "flow/DiveState.h"
#include "flow/Game.h"
#include "flow/GraphicsSetting.h"
#include "flow/Saved.h"
#include "flow/SoundManager.h"
#include "flow/TextAnimation.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Lookup.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace engine;

GameManager* GameManager::ins = nullptr;

namespace {

namespace paths = content::divePaths;
using ui::child;
using ui::component;
using ui::setText;
using ui::show;

// Binds a button's click to one of the manager's operations; the listener dies with the manager.
void bind(GameObject* object, GameManager& owner, void (GameManager::*operation)()) {
    // An object without a button is passed over, so a canvas that lacks one of the controls still
    // loads.
    if (auto* button = component<ui::Button>(object))
        button->onClick.addListener(owner, [&owner, operation] { (owner.*operation)(); });
}

}  // namespace

GameObject* GameManager::canvasChild(std::string_view path) const {
    return child(canvas, path);
}

// The canvas has to be found before the first `canvasChild`, and the windows before the close
// calls at the end, which hide them through the stored references.
void GameManager::awake() {
    gameState = GameState::StartRunning;
    ins = this;
    application::setSleepTimeout(application::kNeverSleep);
    Random::initFromLocalTime();
    userRatedGame = saved::userRatedGame.read();

    canvas = engine::find(paths::kCanvas);
    GameObject* restart = canvasChild(paths::kRestartButton);
    bind(restart, *this, &GameManager::restartLevel);
    show(restart, false);

    shopWindow = canvasChild(paths::kShopWindow);
    settingsWindow = canvasChild(paths::kSettingsWindow);
    bind(canvasChild(paths::kSettingsSaveButton), *this, &GameManager::saveAndCloseSettingsWindow);
    bind(canvasChild(paths::kSettingsCancelButton), *this, &GameManager::closeSettingsWindow);
    bind(canvasChild(paths::kGraphicsButton), *this, &GameManager::nextGraphics);
    graphicsSetting::applySaved();

    levelEndWindow = canvasChild(paths::kLevelEndWindow);
    bind(canvasChild(paths::kLevelEndRestartButton), *this, &GameManager::restartLevel);
    bind(canvasChild(paths::kNextLevelButton), *this, &GameManager::playNextLevel);
    bind(canvasChild(paths::kRateButton), *this, &GameManager::rateGame);
    setText(canvasChild(paths::kEarnedCoinsText), "0");
    // The state is still `StartRunning` here, so `rewardOffered` is false and this hides the
    // button.
    updateRewardedButton();
    closeLevelEndWindow();

    confirmationDialog = canvasChild(paths::kConfirmationDialog);
    messageDialog = canvasChild(paths::kMessageDialog);
    bind(canvasChild(paths::kMessageCloseButton), *this, &GameManager::closeMessageDialog);
    pauseMenu = canvasChild(paths::kPauseMenu);
    show(pauseMenu, false);

    coins = saved::coins.read();
    updateCoinsText();
    earnedCoins = 0;
    missionCoins = 0;

    currentLevel = saved::currentLevel.read();
    // Starts equal to the stored level, so `saveLevelProgress` writes the same number back until
    // `nextLevel` is given another.
    nextLevel = currentLevel;
    if (currentLevel == 1) saved::levelUnlocked.store(currentLevel, 1);
    setText(canvasChild(paths::kLevelText), "L: " + std::to_string(currentLevel));

    vibration = saved::vibration.read();
    sounds = saved::sounds.read();
    controlSensitivity = saved::controlSensitivity.read();
    levelsPlayed = saved::levelsPlayed.read();

    feedbackText = component<ui::RichText>(canvasChild(paths::kFeedbackText));

    closeConfirmationDialog();
    closeShopWindow();  // restores previousState, so the scene starts Paused until Game starts it
    closeLevelEndWindow();
    closeSettingsWindow();
}

// Cleared only while it still points here, so a manager that has since taken over `ins` keeps it.
void GameManager::onDestroy() {
    if (ins == this) ins = nullptr;
}

// ---- state ----

void GameManager::OnGameStarted() {
    gameState = GameState::Running;
    log::info("Game Started");
}

void GameManager::OnGameStartRunning() {
    gameState = GameState::StartRunning;
    // Set along with `gameState`, so that a window closed later leads back to the start of the
    // dive and not to an older state.
    previousState = GameState::StartRunning;
}

bool GameManager::isLevelEnded() const {
    return dive::isOver(gameState);
}

void GameManager::showPauseMenu() {
    // A dive that is over passes this test: the menu then opens on top of it while its end state
    // stays untouched.
    if (dive::isPaused(gameState) || dive::isStarting(gameState)) return;
    if (dive::isRunning(gameState)) {
        gameState = GameState::Paused;
        previousState = GameState::Running;
    }
    show(pauseMenu, true);
}

void GameManager::closePauseMenu() {
    // An ended dive keeps its end state; otherwise closing the menu over the end window would set
    // it running again.
    if (!isLevelEnded()) gameState = previousState;
    show(pauseMenu, false);
}

void GameManager::pauseWhenRunning() {
    if (dive::isRunning(gameState)) showPauseMenu();
}

// The flag is ignored, so leaving and coming back are treated alike: a running dive is paused, and
// it is not resumed until the player closes the menu.
void GameManager::onApplicationPause(bool) {
    pauseWhenRunning();
}

void GameManager::onApplicationFocus(bool) {
    pauseWhenRunning();
}

void GameManager::onDisable() {
    pauseWhenRunning();
}

// ---- coins and levels ----

void GameManager::saveCoins() {
    saved::coins.store(coins);
}

// Changes the number held and shown here but not the stored one, which lets `Game` replay the last
// site without losing the player's progress.
void GameManager::setCurrentLevel(int level) {
    currentLevel = level;
    setText(canvasChild(paths::kLevelText), "L: " + std::to_string(level));
}

void GameManager::updateCoinsText() {
    setText(canvasChild(paths::kCoinsText), std::to_string(coins));
}

void GameManager::loadMainMenu() {
    loadScene("Main");
}

// ---- the end of a dive ----

void GameManager::OnLevelCompletedAnimation() {
    if (dive::isCompleted(gameState)) return;
    show(canvasChild(paths::kRestartButton), false);
    // Set before the advertisement is asked for: should that take the focus away,
    // `pauseWhenRunning` no longer finds a running dive and opens no pause menu. It also makes a
    // repeated call return at the top.
    gameState = GameState::LevelCompletedAnimation;
    showAds();
    invoke(&GameManager::OnLevelCompleted, 1.0f);
}

void GameManager::showAds() {
    // Only dives of at least 15 s of bottom time count towards the cadence.
    if (!PlayerController::ins || PlayerController::ins->getBottomTime() < 15.0f) return;
    // From a stored 0, the first two dives that count ask for a banner and store 1 and 2; the
    // third reaches 3, asks for the interstitial and starts again from 0.
    const int n = saved::adsCounter.read() + 1;
    if (n >= 3) {
        if (AdMobAds::ins) AdMobAds::ins->showInterstitial();
        saved::adsCounter.write(0);
    } else {
        if (AdMobAds::ins) AdMobAds::ins->RequestBanner();
        saved::adsCounter.write(n);
    }
    saved::save();
}

void GameManager::OnLevelCompleted() {
    // Keeps a second call from paying the coins and counting the dive twice.
    if (gameState == GameState::LevelCompleted) return;
    gameState = GameState::LevelCompleted;
    PlayerController* diver = PlayerController::ins;
    // Without a diver the window still fills in, with an experience of 0 and no fish.
    const float xp = diver ? diver->getXp() : 0.0f;
    show(canvasChild(paths::kRateButton), xp > 2.0f && userRatedGame == 0);
    setText(canvasChild(paths::kLevelEndTitleText), "DIVE COMPLETED");
    if (Game::ins) setText(canvasChild(paths::kLevelEndSubText), Game::ins->getRamdomTip());
    show(canvasChild(paths::kLevelEndRestartButton), false);
    show(canvasChild(paths::kLevelEndCoins), false);

    FishAI* fish = diver ? diver->getHuntedFish() : nullptr;
    GameObject* info = canvasChild(paths::kFishInfo);
    if (!fish) {
        show(info, false);
    } else {
        show(info, true);
        // Grams to kilograms: a fish of 2500 g gives 2.5, shown as "2.5 kg / 5.5 lbs" since 2500 ×
        // 0.0022 is 5.5. The trophy test compares the grams, and a fish of exactly the trophy
        // weight is not one.
        const float w = fish->weight / 1000.0f;
        setText(canvasChild(paths::kFishNameText), "Name: " + fish->fishName);
        setText(canvasChild(paths::kFishWeightText),
                "Weight: " + ui::format(w, "F1") + " kg / " + ui::format(w * 1000.0f * 0.0022f, "F1") +
                    " lbs" + (fish->weight > fish->trophyWeight ? "  \u2605 TROPHY" : ""));
        if (auto* picture = component<ui::Image>(canvasChild(paths::kFishImage)))
            picture->sprite = fish->fishImage;
    }

    // The one place where the dive's own earnings enter the total. With 300 coins held and 80
    // earned it becomes 380, and the label below reads "+80 (380)". `OnUserEarnedReward` relies on
    // this having happened.
    coins = addSaturated(coins, earnedCoins);
    saveCoins();
    updateCoinsText();
    show(canvasChild(paths::kEarnedCoins), true);
    setText(canvasChild(paths::kEarnedCoinsText),
            "+" + ui::format(earnedCoins, "N0") + " (" + ui::format(coins, "N0") + ")");
    show(canvasChild(paths::kLevelEndXp), true);
    setText(canvasChild(paths::kLevelEndXpText),
            "+" + ui::format(diver ? diver->getLevelXp() : 0.0f, "F2") + " (" + ui::format(xp, "F2") + ")");
    levelsPlayed = addSaturated(levelsPlayed, 1);
    saved::levelsPlayed.store(levelsPlayed);
    // Has to follow the change to `LevelCompleted`, because `rewardOffered` refuses in other
    // states.
    updateRewardedButton();
    showLevelEndWindow();
    log::info("Level Completed");
}

void GameManager::OnLevelFailedAnimation() {
    // Covers both endings, so a blackout reported after the dive was completed changes nothing.
    if (isLevelEnded()) return;
    show(canvasChild(paths::kRestartButton), false);
    gameState = GameState::LevelFailedAnimation;
    invoke(&GameManager::OnLevelFailed, 1.0f);
}

void GameManager::OnLevelFailed() {
    if (gameState == GameState::LevelFailed) return;
    gameState = GameState::LevelFailed;
    show(canvasChild(paths::kRateButton), false);
    setText(canvasChild(paths::kLevelEndTitleText), "BLACKOUT!");
    if (Game::ins) setText(canvasChild(paths::kLevelEndSubText), Game::ins->getRamdomTip());
    show(canvasChild(paths::kLevelEndRestartButton), true);
    // Hides what a completed dive would show. `earnedCoins` is not added to `coins` on this path,
    // so there is no payment to display and the restart button takes the place of the next level.
    for (const char* hidden : {paths::kNextLevelButton, paths::kLevelEndCoins, paths::kEarnedCoins,
                               paths::kLevelEndXp, paths::kFishInfo, paths::kRewardedButton})
        show(canvasChild(hidden), false);
    showLevelEndWindow();
    log::info("Level Failed");
}

// ---- the counters and the reward ----

namespace {
// The whole number a label starts with, after any "+": the earned label reads "+80 (380)".
int leadingNumber(GameObject* object) {
    // "+1,250 (3,000)" gives 1250: the plus is skipped, the comma is passed over and the space
    // ends the number. A label with no digits at its start gives 0.
    const std::string t = ui::textOf(object);
    std::size_t i = t.rfind('+', 0) == 0 ? 1 : 0;
    long value = 0;
    bool any = false;
    for (; i < t.size(); ++i) {
        if (t[i] == ',') continue;  // group separators of the invariant culture
        if (t[i] < '0' || t[i] > '9') break;
        // Held at 1,000,000,000, which still fits the `int` returned however many digits the label
        // has.
        value = std::min<long>(value * 10 + (t[i] - '0'), 1000000000L);
        any = true;
    }
    return any ? static_cast<int>(value) : 0;
}
}  // namespace

void GameManager::updateCoinsTextAnimated() {
    // Counts from what the label shows, not from a remembered value, so the animation has to start
    // before the label is given the new total.
    startRoutine(updateCoinsTextEnumerator(leadingNumber(canvasChild(paths::kCoinsText)), coins));
}

void GameManager::updateEarnedTextAnimated() {
    startRoutine(updateEarnedTextEnumerator(leadingNumber(canvasChild(paths::kEarnedCoinsText)),
                                            addSaturated(earnedCoins, missionCoins)));
}

namespace {
// One step of a count-up: a tenth of the way plus one, so it slows near the end and never overshoots.
int countStep(int start, int end) {
    // From 0 to 80 the steps go 9, 17, 24 and so on. Once fewer than ten remain the division gives
    // 0, and the added one is what still moves the count; without it the loops below would not
    // end.
    return start + (end - start) / 10 + 1;
}
}  // namespace

Routine GameManager::updateCoinsTextEnumerator(int start, int end) {
    // A start at or above the end skips the loop, so a total that went down is shown at once and
    // not counted down.
    while (start < end) {
        start = std::min(countStep(start, end), end);
        setText(canvasChild(paths::kCoinsText), std::to_string(start));
        // Twenty steps a second: 0 to 80 takes 25 of them, about 1.25 seconds.
        co_await waitSeconds(0.05f);
    }
    setText(canvasChild(paths::kCoinsText), std::to_string(end));
    co_await nextFrame();
}

Routine GameManager::updateEarnedTextEnumerator(int start, int end) {
    while (start < end) {
        start = std::min(countStep(start, end), end);
        setText(canvasChild(paths::kEarnedCoinsText), "+" + std::to_string(start));
        if (SoundManager::ins) SoundManager::ins->playSound(SoundManager::ins->coinSound, 1.0f);
        co_await waitSeconds(0.05f);
    }
    // The finished label is the plain sum, without the total in brackets that it carried before;
    // `leadingNumber` reads either form.
    setText(canvasChild(paths::kEarnedCoinsText), "+" + std::to_string(end));
    co_await nextFrame();
}

// Pays coins that come on top of the dive's earnings, once the dive is completed. They are summed
// apart in `missionCoins`, so that `OnUserEarnedReward` multiplies the earnings alone, while the
// label shows both together.
void GameManager::addMissionCoins(int amount) {
    if (gameState != GameState::LevelCompleted || amount <= 0) return;
    missionCoins = addSaturated(missionCoins, amount);
    coins = addSaturated(coins, amount);
    saveCoins();
    updateCoinsText();
    setText(canvasChild(paths::kEarnedCoinsText),
            "+" + ui::format(addSaturated(earnedCoins, missionCoins), "N0") + " (" + ui::format(coins, "N0") +
                ")");
}

void GameManager::OnUserEarnedReward(int) {
    // After a completed dive coins already hold the earnings once: this triples what the dive paid. A
    // failed dive paid nothing, so there is nothing to triple.
    if (gameState != GameState::LevelCompleted) return;
    // With 80 earned and 380 held, `twice` is 160: the total becomes 540 and the earnings 240.
    const int twice = addSaturated(earnedCoins, earnedCoins);
    coins = addSaturated(coins, twice);
    earnedCoins = addSaturated(earnedCoins, twice);
    // Saved before the count-up starts, so leaving the scene halfway through the animation costs
    // the player nothing.
    saveCoins();
    updateCoinsTextAnimated();
    updateEarnedTextAnimated();
}

bool GameManager::rewardOffered() const {
    // The last test needs the one before it: `OnRewardedButtonClicked` uses `AdMobAds::ins`
    // unchecked because this has found it.
    return gameState == GameState::LevelCompleted && earnedCoins > 0 && AdMobAds::ins &&
           AdMobAds::ins->isRewardedAdLoaded();
}

void GameManager::updateRewardedButton() {
    show(canvasChild(paths::kRewardedButton), rewardOffered());
}

void GameManager::OnRewardedButtonClicked() {
    // The offer goes only with an advertisement to show for it.
    if (!rewardOffered()) return;
    // Hidden before the advertisement is requested, so a second tap cannot ask for another.
    show(canvasChild(paths::kRewardedButton), false);
    AdMobAds::ins->UserChoseToWatchAd("coins", 1);
}

void GameManager::showFeedbackMessage(const std::string& msg, float dur, bool anim) {
    if (!feedbackText) return;
    feedbackText->text = msg;
    // A label without a `TextAnimation` still gets the message, but the duration then has no
    // effect here.
    if (auto* animation = feedbackText->getComponent<TextAnimation>()) animation->setDuration(dur, anim);
}

// ---- leaving the dive ----

void GameManager::restartLevel() {
    // Refreshes the number and its label only. The reload builds the scene anew, and `awake` reads
    // the level from storage again.
    setCurrentLevel(currentLevel);
    loadScene(activeScene().buildIndex());
}

void GameManager::playNextLevel() {
    // The dive never changes the stored level, so this replays what the map or saveLevelProgress chose.
    loadScene(activeScene().buildIndex());
}

void GameManager::saveLevelProgress() {
    saved::currentLevel.store(nextLevel);
}

void GameManager::resetGame() {
    // Resets the stored values. `coins`, `currentLevel` and their labels are left as they are
    // until `awake` reads the storage again.
    saved::currentLevel.store(1);
    saved::coins.store(0);
}

// ---- windows ----

void GameManager::showLevelEndWindow() {
    show(canvasChild(paths::kLevelText), false);
    show(levelEndWindow, true);
}

void GameManager::closeLevelEndWindow() {
    show(levelEndWindow, false);
}

void GameManager::showSettingsWindow() {
    // Opened from the pause menu, the dive is already paused and `previousState` holds `Running`.
    // Recording the state again would store `Paused` there, and the dive could not resume on
    // closing.
    if (dive::inPlay(gameState)) {
        previousState = gameState;
        gameState = GameState::Paused;
    }
    if (auto* slider = component<ui::Slider>(canvasChild(paths::kSensitivitySlider)))
        slider->setValueWithoutNotify(saved::controlSensitivity.read());
    // The slider was set without notifying, so its text has to be brought up to date by hand.
    showSensitivity();
    if (auto* t = component<ui::Toggle>(canvasChild(paths::kVibrationToggle)))
        t->setIsOnWithoutNotify(vibration == 1);
    if (auto* t = component<ui::Toggle>(canvasChild(paths::kSoundsToggle)))
        t->setIsOnWithoutNotify(sounds == 1);
    if (auto* t = component<ui::Toggle>(canvasChild(paths::kCaptionsToggle)))
        t->setIsOnWithoutNotify(saved::captions.read() == 1);
    // The choice being made in the window, read afresh at each opening. `nextGraphics` moves it on
    // without applying it, so a cancelled window leaves the picture as it was.
    graphicsShown = saved::graphics.read();
    setText(canvasChild(paths::kGraphicsText), graphicsSetting::caption(graphicsShown));
    show(settingsWindow, true);
}

void GameManager::nextGraphics() {
    graphicsShown = graphicsSetting::next(graphicsShown);
    setText(canvasChild(paths::kGraphicsText), graphicsSetting::caption(graphicsShown));
}

void GameManager::OnSensivitySliderChanged() {
    showSensitivity();
}

void GameManager::showSensitivity() {
    auto* slider = component<ui::Slider>(canvasChild(paths::kSensitivitySlider));
    if (!slider) return;
    setText(canvasChild(paths::kSensitivityText),
            "Control sensitivity: " + ui::format(slider->value(), "F1"));
}

// Cancelling writes nothing and leaves `gameState` alone, so a dive that the window paused stays
// paused.
void GameManager::closeSettingsWindow() {
    show(settingsWindow, false);
}

void GameManager::saveAndCloseSettingsWindow() {
    auto* vibrationToggle = component<ui::Toggle>(canvasChild(paths::kVibrationToggle));
    auto* soundsToggle = component<ui::Toggle>(canvasChild(paths::kSoundsToggle));
    auto* slider = component<ui::Slider>(canvasChild(paths::kSensitivitySlider));
    // A canvas without one of these controls keeps the value already in force and writes that
    // back.
    if (vibrationToggle) vibration = vibrationToggle->isOn() ? 1 : 0;
    if (soundsToggle) sounds = soundsToggle->isOn() ? 1 : 0;
    const float sensitivity = slider ? slider->value() : saved::controlSensitivity.read();
    saved::vibration.write(vibration);
    saved::sounds.write(sounds);
    saved::controlSensitivity.write(sensitivity);
    // The captions are written only when switched, so the three settings the window always had are
    // all it writes otherwise.
    if (auto* captions = component<ui::Toggle>(canvasChild(paths::kCaptionsToggle));
        captions && (captions->isOn() ? 1 : 0) != saved::captions.read())
        saved::captions.write(captions->isOn() ? 1 : 0);
    // So is the graphics choice, which takes effect at once.
    if (canvasChild(paths::kGraphicsButton) && graphicsShown != saved::graphics.read()) {
        saved::graphics.write(graphicsShown);
        graphicsSetting::apply(graphicsShown);
    }
    saved::save();  // once for them all
    // `Game` keeps its own copy, read when it starts; without this call the new sensitivity would
    // wait for the next dive.
    if (Game::ins) Game::ins->onControlSensitivityChanged(sensitivity);
    // Hidden before `holdPauseUnderWindows` looks, or the window would count as open and keep the
    // dive paused.
    show(settingsWindow, false);
    // After the dive has ended nothing brings it back into play, as closing the shop or the pause menu.
    if (!isLevelEnded()) gameState = previousState;
    holdPauseUnderWindows();
}

// Puts a question with the two answers as callbacks. Pressing a button does not close the dialog
// by itself: a callback that wants it gone has to call `closeConfirmationDialog`. The dive's state
// is not changed, so a running dive goes on behind the question.
void GameManager::showConfirmationDialog(const std::string& message, std::function<void()> yesCallback,
                                         std::function<void()> noCallback) {
    // A dialog shown again drops the old callbacks first, so a stale one never fires.
    if (confirmationDialog && confirmationDialog->activeSelf()) closeConfirmationDialog();
    setText(canvasChild(paths::kConfirmationText), message);
    if (auto* yes = component<ui::Button>(canvasChild(paths::kConfirmationYesButton)))
        yes->onClick.addListener(*this, std::move(yesCallback));
    if (auto* no = component<ui::Button>(canvasChild(paths::kConfirmationNoButton)))
        no->onClick.addListener(*this, std::move(noCallback));
    show(confirmationDialog, true);
}

void GameManager::showMessageDialog(const std::string& message) {
    setText(canvasChild(paths::kMessageText), message);
    show(messageDialog, true);
}

void GameManager::showShopWindow() {
    // As with the settings, the state is recorded only when the dive was in play, so one already
    // paused keeps the state it should return to.
    if (dive::inPlay(gameState)) {
        previousState = gameState;
        gameState = GameState::Paused;
    }
    setText(canvasChild(paths::kShopCoinsText), std::to_string(coins));
    show(shopWindow, true);
}

void GameManager::closeConfirmationDialog() {
    setText(canvasChild(paths::kConfirmationText), "");
    // Listeners add up on a button, so they are dropped at each closing; otherwise an answer to
    // the next question would run the callbacks of this one too.
    for (const char* path : {paths::kConfirmationYesButton, paths::kConfirmationNoButton})
        if (auto* button = component<ui::Button>(canvasChild(path))) button->onClick.removeAllListeners();
    show(confirmationDialog, false);
}

void GameManager::closeMessageDialog() {
    setText(canvasChild(paths::kMessageText), "");
    show(messageDialog, false);
}

// Closes the settings along with the shop, and hides both before the pause is looked at again,
// since a window still showing would hold it.
void GameManager::closeShopWindow() {
    show(shopWindow, false);
    show(settingsWindow, false);
    if (!isLevelEnded()) gameState = previousState;
    holdPauseUnderWindows();
}

namespace {
bool isOpen(const Ref<GameObject>& window) {
    return window && window->activeSelf();
}
}  // namespace

bool GameManager::isWindowOpen() const {
    // The end window is tested apart because `topWindow` leaves it out: it covers the dive, but
    // the back key does not close it.
    return isOpen(levelEndWindow) || topWindow();
}

GameObject* GameManager::topWindow() const {
    // The windows the back key closes, topmost first: the canvas draws its later children over earlier.
    if (!canvas) return nullptr;
    const std::vector<Transform*>& children = canvas->transform().children();
    // Walks the canvas's direct children from last to first, so with the settings drawn over the
    // pause menu the settings are found first and the menu takes another press.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject& go = (*it)->gameObject();
        for (const Ref<GameObject>* w :
             {&pauseMenu, &settingsWindow, &shopWindow, &confirmationDialog, &messageDialog})
            if (w->get() == &go && isOpen(*w)) return &go;
    }
    return nullptr;
}

void GameManager::OnBackKey() {
    GameObject* top = topWindow();
    if (!top) {
        // With no window to close the key switches the pause: a running dive gets the menu and a
        // paused one goes on. Before the first touch `showPauseMenu` returns at once and the key
        // does nothing.
        if (dive::isPaused(gameState)) {
            closePauseMenu();  // paused with nothing on screen, as a cancelled settings window leaves it
        } else {
            showPauseMenu();
        }
        return;
    }
    if (top == messageDialog.get()) {
        closeMessageDialog();
    } else if (top == confirmationDialog.get()) {
        // Backing out of a question answers no; its callbacks decide whether it closes.
        if (auto* no = component<ui::Button>(canvasChild(paths::kConfirmationNoButton))) no->click();
    } else if (top == shopWindow.get()) {
        closeShopWindow();
    } else if (top == settingsWindow.get()) {
        closeSettingsWindow();
    } else {
        closePauseMenu();
    }
    // The close calls may have restored `Running` while another window is still up, so the pause
    // is checked again whichever was closed.
    holdPauseUnderWindows();
}

// Take the settings opened from the pause menu and saved: `gameState` goes back to `Running`, the
// menu is still open, and this sets `Paused` again. `previousState` is left at `Running`, so
// closing the menu resumes the dive.
void GameManager::holdPauseUnderWindows() {
    // Closing the shop or the settings restores the state they paused, but a window still over the dive
    // (the pause menu they were opened from) keeps it paused: no breath burns behind a window.
    if (!isLevelEnded() && (isOpen(pauseMenu) || isOpen(settingsWindow) || isOpen(shopWindow)))
        gameState = GameState::Paused;
}

void GameManager::rateGame() {
    switch (application::platform()) {
        case RuntimePlatform::Android:
            application::openURL(androidStoreUrl);
            break;
        case RuntimePlatform::IPhonePlayer:
        case RuntimePlatform::OSXPlayer:
            application::openURL(appleStoreUrl);
            break;
        default:
            break;
    }
    // Stored as soon as the button is pressed, whatever happens on the store page, so later dives
    // no longer show the button.
    saved::userRatedGame.store(1);
    userRatedGame = 1;
    show(canvasChild(paths::kRateButton), false);
}
