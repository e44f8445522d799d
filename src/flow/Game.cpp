#include "flow/Game.h"

#include "flow/GameManager.h"
#include "flow/Saved.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"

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
    levelToLoad = n;
    log::info("current level: " + std::to_string(n));
    const int count = static_cast<int>(levels.size());
    if (n > count) {
        // Replays the last site; the stored number stays as it is.
        n = count;
        if (GameManager::ins) GameManager::ins->setCurrentLevel(n);
    }
    log::info("Playing level: " + std::to_string(n));
    if (n < 1 || !levels[static_cast<std::size_t>(n - 1)]) return;
    level = instantiate<Level>(*levels[static_cast<std::size_t>(n - 1)]);
}

void Game::start() {
    controlSensitivity = saved::controlSensitivity.read();
    if (GameManager::ins) GameManager::ins->OnGameStarted();
}

void Game::update() {
    checkInput();
}

void Game::checkInput() {
    GameManager* gm = GameManager::ins;
    if (!gm) return;
    if (input::getKeyDown(Key::Escape)) {
        if (gm->gameState != GameManager::GameState::Paused) {
            gm->showPauseMenu();
        } else {
            gm->closePauseMenu();
            gm->closeSettingsWindow();
        }
    }
}

std::string Game::getRamdomTip() const {
    if (tips.empty()) return {};
    return tips[static_cast<std::size_t>(Random::range(0, static_cast<int>(tips.size())))];
}

void Game::closeConfirmationDialog() {
    if (GameManager::ins) GameManager::ins->closeConfirmationDialog();
}

void Game::resetGame() {
    if (GameManager::ins) GameManager::ins->resetGame();
}

// The diver takes these over once it exists in the scene.
void Game::OnOutOfWater() {}
void Game::OnUnderWater() {}
void Game::OnStartSwimUp() {}
void Game::OnStartDive() {}
void Game::fireSpeargun() {}
