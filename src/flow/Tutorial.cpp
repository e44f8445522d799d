/*
 * Counts the player's steps and hides the hand pointers while a window is open, remembering which
 * ones it hid.
 */
#include "flow/Tutorial.h"

#include <algorithm>

#include "flow/Game.h"
#include "flow/GameManager.h"

Tutorial* Tutorial::ins = nullptr;

void Tutorial::nextStep() {
    step += 1;
    if (Game::ins && Game::ins->getLevelToLoad() <= 3 && !handTemplates.empty() && handTemplates.front()) {
        engine::GameObject* first = handTemplates.front().get();
        first->setActive(false);
        // Otherwise lateUpdate would show the finished hand again when the windows close.
        std::erase_if(hiddenForWindows, [first](const auto& hand) { return hand.get() == first; });
    }
}

void Tutorial::lateUpdate() {
    if (GameManager::ins && GameManager::ins->isWindowOpen()) {
        for (const auto& hand : handTemplates) {
            // Skipping inactive hands keeps finished ones hidden and stops later frames from
            // listing a hand twice.
            if (!hand || !hand->activeSelf()) continue;
            hand->setActive(false);
            hiddenForWindows.push_back(hand);
        }
        return;
    }
    for (const auto& hand : hiddenForWindows)
        if (hand) hand->setActive(true);
    hiddenForWindows.clear();
}
