/*
 * Answers the header's questions for the dive in the scene by passing the gameState of
 * GameManager::ins to the constexpr overloads that take a state, so both forms share one set of
 * rules. stateName turns a state into its label.
 */
#include "flow/DiveState.h"

namespace dive {

bool isRunning() {
    return GameManager::ins && isRunning(GameManager::ins->gameState);
}

bool isPaused() {
    // The null test is turned round here: without a manager it gives true and the state is never
    // read.
    return !GameManager::ins || isPaused(GameManager::ins->gameState);
}

bool inPlay() {
    return GameManager::ins && inPlay(GameManager::ins->gameState);
}

bool isOver() {
    return GameManager::ins && isOver(GameManager::ins->gameState);
}

const char* stateName(State s) {
    switch (s) {
        case State::Paused:
            return "Paused";
        case State::Loading:
            return "Loading";
        case State::Startup:
            return "Startup";
        case State::StartRunning:
            return "StartRunning";
        case State::Running:
            return "Running";
        case State::LevelCompletedAnimation:
            return "LevelCompletedAnimation";
        case State::LevelCompleted:
            return "LevelCompleted";
        case State::LevelFailedAnimation:
            return "LevelFailedAnimation";
        case State::LevelFailed:
            return "LevelFailed";
        case State::QuitGameWindow:
            return "QuitGameWindow";
        case State::LoadingLevel:
            return "LoadingLevel";
        case State::MessageDialog:
            return "MessageDialog";
        case State::ConfirmationDialog:
            return "ConfirmationDialog";
        case State::AllLevelsCompleted:
            return "AllLevelsCompleted";
    }
    // Reached only by a value that none of the cases names.
    return "?";
}

}  // namespace dive
