#pragma once
// The questions every component of the dive asks about the game state: is the dive running, paused,
// taking the player's controls, over? Asked of a state, or of the dive in the scene. Nothing else writes
// these tests out by hand, so a new state only has to be placed here.

#include "flow/GameManager.h"

namespace dive {

using State = GameManager::GameState;

constexpr bool isRunning(State s) {
    return s == State::Running;
}
constexpr bool isPaused(State s) {
    return s == State::Paused;
}
// Before the player's first touch of the dive.
constexpr bool isStarting(State s) {
    return s == State::StartRunning;
}
// The dive takes the player's controls: steering, and the shop and settings pause it.
constexpr bool inPlay(State s) {
    return isStarting(s) || isRunning(s);
}
constexpr bool isCompleted(State s) {
    return s == State::LevelCompletedAnimation || s == State::LevelCompleted;
}
constexpr bool isFailed(State s) {
    return s == State::LevelFailedAnimation || s == State::LevelFailed;
}
// Ended either way, its closing animation included.
constexpr bool isOver(State s) {
    return isCompleted(s) || isFailed(s);
}

// The same questions of the dive in the scene. Without one nothing of a dive moves: it counts as
// paused, and as neither running, in play nor over.
bool isRunning();
bool isPaused();
bool inPlay();
bool isOver();

// The state's name as the debug overlay shows it.
const char* stateName(State s);

}  // namespace dive
