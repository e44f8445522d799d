/*
 * Puts the chosen dive site into the scene and turns the player's touches into the diver's
 * movement. Waking picks a level template by the stored number, starting sets the dive running
 * through `GameManager`, and each update reads the back key and the first finger. The finger sets
 * one shared drag amount, which turns the diver, sets its movement factor and then fades frame by
 * frame. The remaining methods mostly pass calls on to the diver or the manager, and do nothing
 * while that object is absent.
 */
#include "flow/Game.h"

#include "content/ui/DiveCanvas.h"
#include "diver/PlayerController.h"
#include "flow/DiveState.h"
#include "flow/GameManager.h"
#include "flow/Saved.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Lookup.h"

using namespace engine;

Game* Game::ins = nullptr;

void Game::awake() {
    ins = this;
    loadLevelTemplate();
}

void Game::onDestroy() {
    if (ins == this) ins = nullptr;
}

void Game::loadLevelTemplate() {
    if (levels.empty()) {
        // A scene authored with its level already in place.
        level = findObjectOfType<Level>();
        return;
    }
    int n = saved::currentLevel.read();
    // Keeps the stored number even when it is out of range: with 7 stored and 5 templates,
    // `levelToLoad` stays 7 while level 5, at index 4, is built.
    levelToLoad = n;
    log::info("current level: " + std::to_string(n));
    const int count = static_cast<int>(levels.size());
    if (n > count) {
        // Replays the last site; the stored number stays as it is.
        n = count;
        if (GameManager::ins) GameManager::ins->setCurrentLevel(n);
    }
    log::info("Playing level: " + std::to_string(n));
    // A number below 1 or an empty slot leaves `level` unset, so `levelHasRain` answers false.
    if (n < 1 || !levels[static_cast<std::size_t>(n - 1)]) return;
    level = instantiate<Level>(*levels[static_cast<std::size_t>(n - 1)]);
}

void Game::start() {
    controlSensitivity = saved::controlSensitivity.read();
    startupUIHidden = false;
    if (GameManager::ins) GameManager::ins->OnGameStarted();
}

void Game::update() {
    checkInput();
}

void Game::checkInput() {
    GameManager* gm = GameManager::ins;
    if (!gm) return;
    // Read before the in-play test, since the back key must also work while the dive is paused or
    // over.
    if (input::getKeyDown(Key::Escape)) gm->OnBackKey();
    if (!dive::inPlay(gm->gameState)) return;

    clicked = released = moved = false;
    if (input::touchCount() > 0) {
        // Only the first finger steers.
        const Touch& touch = input::getTouch(0);
        const Vec3 at{touch.position.x, touch.position.y, 0.0f};
        if (touch.phase == TouchPhase::Began) {
            clicked = true;
            released = false;
            clickPos = at;
            previousPos = clickPos;
        } else if (touch.phase == TouchPhase::Moved) {
            moved = true;
            movePos = at;
        } else if (touch.phase == TouchPhase::Ended) {
            clicked = false;
            released = true;
            releasePos = at;
        }
    }

    if (clicked) {
        if (dive::isStarting(gm->gameState)) gm->OnGameStarted();
        dragAmount = Vec3(0.0f);  // a new touch stops any turning at once
        hideStartupUI();
    } else if (moved) {
        hideStartupUI();
        if (joystick) dragAmount = {joystick->horizontal(), joystick->vertical(), 0.0f};
    }

    if (magnitude(dragAmount) > 0.001f) {
        rotateCamera(dragAmount);
        if (PlayerController::ins)
            PlayerController::ins->setMovementFactor(std::min(magnitude(dragAmount), 1.0f));
        // At 60 frames a second the factor is about 0.978, so a drag that is no longer renewed
        // halves in roughly 32 frames and the turn glides out until it falls to the 0.001
        // threshold.
        dragAmount = dragAmount * (0.995f - deltaTime());
    }
}

void Game::rotateCamera(Vec3 amount) {
    PlayerController* diver = PlayerController::ins;
    if (!diver) return;
    Transform& t = diver->transform();
    const Vec3 e = t.eulerAngles();
    // At 60 frames a second `f` is 0.5, so a sideways drag of 1 at sensitivity 1 turns 1.5 degrees
    // a frame, 90 a second. From 30 frames a second down it is held at 1, which limits a slow
    // frame to 3 degrees.
    const float f = clamp01(30.0f * deltaTime());
    Vec3 next =
        e + Vec3(-3.0f * amount.y * controlSensitivity, 3.0f * amount.x * controlSensitivity, amount.z) * f;
    // Past straight up or down the angles read back with half a turn of yaw and roll, and zeroing that
    // roll turns the picture over: the view stops just short of vertical.
    float pitch = clamp(deltaAngle(0.0f, next.x), -kSteepestPitch, kSteepestPitch);
    if (!diver->isDiving()) {
        // Level or looking down is held between 0 and 60 degrees; looking up is free. No roll.
        if (pitch >= 0.0f) pitch = std::min(pitch, 60.0f);
        next.z = 0.0f;
    }
    next.x = pitch;
    t.setEulerAngles(next);
}

void Game::hideStartupUI() {
    if (startupUIHidden) return;
    startupUIHidden = true;
    if (GameManager::ins) ui::show(GameManager::ins->canvasChild(content::divePaths::kStartText), false);
}

std::string Game::getRamdomTip() const {
    if (tips.empty()) return {};
    // The upper bound is the size itself, so the draw has to exclude it for the index to stay
    // valid.
    return tips[static_cast<std::size_t>(Random::range(0, static_cast<int>(tips.size())))];
}

void Game::closeConfirmationDialog() {
    if (GameManager::ins) GameManager::ins->closeConfirmationDialog();
}

void Game::resetGame() {
    if (GameManager::ins) GameManager::ins->resetGame();
}

void Game::OnOutOfWater() {
    if (PlayerController::ins) PlayerController::ins->setUnderWater(false);
}

void Game::OnUnderWater() {
    if (PlayerController::ins) PlayerController::ins->setUnderWater(true);
}

void Game::OnStartSwimUp() {
    if (PlayerController::ins) PlayerController::ins->OnStartSwipUp();
}

void Game::OnStartDive() {
    if (PlayerController::ins) PlayerController::ins->OnStartDive();
}

void Game::fireSpeargun() {
    if (PlayerController::ins) PlayerController::ins->fireSpeargun();
}
