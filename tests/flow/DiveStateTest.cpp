/*
 * Pins down which questions about the dive each game state answers with yes. One table of rows
 * serves twice: against the functions that take a state, and against those that read the state of
 * the current GameManager. A further test covers the case of no GameManager at all.
 */
#include <gtest/gtest.h>

#include <string>

#include "flow/DiveState.h"
#include "support/DiveScene.h"

using testing_support::DiveScene;
using State = GameManager::GameState;

namespace {

// Every state and what each question answers of it; a state added to GameState without a row here
// fails the count below.
struct Row {
    State state;
    const char* name;
    // The last answers combine others: a dive is in play while starting or running, and over once
    // completed or failed, with or without its animation. Loading and dialog states answer no to
    // everything, so not running does not mean paused.
    bool running, paused, starting, inPlay, completed, failed, over;
};
constexpr Row kRows[] = {
    {State::Paused, "Paused", false, true, false, false, false, false, false},
    {State::Loading, "Loading", false, false, false, false, false, false, false},
    {State::Startup, "Startup", false, false, false, false, false, false, false},
    {State::StartRunning, "StartRunning", false, false, true, true, false, false, false},
    {State::Running, "Running", true, false, false, true, false, false, false},
    {State::LevelCompletedAnimation, "LevelCompletedAnimation", false, false, false, false, true, false,
     true},
    {State::LevelCompleted, "LevelCompleted", false, false, false, false, true, false, true},
    {State::LevelFailedAnimation, "LevelFailedAnimation", false, false, false, false, false, true, true},
    {State::LevelFailed, "LevelFailed", false, false, false, false, false, true, true},
    {State::QuitGameWindow, "QuitGameWindow", false, false, false, false, false, false, false},
    {State::LoadingLevel, "LoadingLevel", false, false, false, false, false, false, false},
    {State::MessageDialog, "MessageDialog", false, false, false, false, false, false, false},
    {State::ConfirmationDialog, "ConfirmationDialog", false, false, false, false, false, false, false},
    {State::AllLevelsCompleted, "AllLevelsCompleted", false, false, false, false, false, false, false},
};

TEST(DiveState, EachStateAnswersEachQuestion) {
    // Works because AllLevelsCompleted is the last state and the values count up from zero. A
    // state added after it would go unnoticed here.
    static_assert(std::size(kRows) == static_cast<std::size_t>(State::AllLevelsCompleted) + 1);
    for (const Row& r : kRows) {
        EXPECT_EQ(dive::isRunning(r.state), r.running) << r.name;
        EXPECT_EQ(dive::isPaused(r.state), r.paused) << r.name;
        EXPECT_EQ(dive::isStarting(r.state), r.starting) << r.name;
        EXPECT_EQ(dive::inPlay(r.state), r.inPlay) << r.name;
        EXPECT_EQ(dive::isCompleted(r.state), r.completed) << r.name;
        EXPECT_EQ(dive::isFailed(r.state), r.failed) << r.name;
        EXPECT_EQ(dive::isOver(r.state), r.over) << r.name;
        EXPECT_EQ(std::string(dive::stateName(r.state)), r.name);
    }
}

TEST(DiveState, WithoutADiveNothingRunsAndEverythingHolds) {
    // The answers below hold only without a manager, so one left behind by an earlier test has to
    // stop this one.
    ASSERT_EQ(GameManager::ins, nullptr);
    EXPECT_FALSE(dive::isRunning());
    // Pausing is the one question answered with yes here, so that whatever waits on it stands
    // still when there is no dive.
    EXPECT_TRUE(dive::isPaused());
    EXPECT_FALSE(dive::inPlay());
    EXPECT_FALSE(dive::isOver());
}

struct DiveStateScene : DiveScene {};

TEST_F(DiveStateScene, TheQuestionsFollowTheSceneDive) {
    load();
    ASSERT_NE(GameManager::ins, nullptr);
    for (const Row& r : kRows) {
        // Set directly and with no frame in between, so nothing in the scene can move the state on
        // before it is asked.
        GameManager::ins->gameState = r.state;
        EXPECT_EQ(dive::isRunning(), r.running) << r.name;
        EXPECT_EQ(dive::isPaused(), r.paused) << r.name;
        EXPECT_EQ(dive::inPlay(), r.inPlay) << r.name;
        EXPECT_EQ(dive::isOver(), r.over) << r.name;
        // The manager's own question must agree with the free function in every state.
        EXPECT_EQ(GameManager::ins->isLevelEnded(), r.over) << r.name;
    }
}

}  // namespace
