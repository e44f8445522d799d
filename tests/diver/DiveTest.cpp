#include <gtest/gtest.h>

#include "content/ui/DiveCanvas.h"
#include "diver/PlayerController.h"
#include "flow/GameManager.h"
#include "platform/app/InputScript.h"
#include "platform/ui/Text.h"
#include "support/DiveScene.h"

using namespace engine;
using testing_support::DiveScene;
using State = GameManager::GameState;

namespace paths = content::divePaths;

namespace {

// Whole dives on the shipped sites, played through the scene's own controls by scripted input.
struct DiveTest : DiveScene {
    PlayerController& diver() { return *PlayerController::ins; }
    void play(const char* script) {
        auto parsed = app::InputScript::parse(script);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        systems.script().play(parsed.script);
    }
    // Runs until the dive has ended (or `limit` seconds), noting when the diver first lay on the floor.
    double landedAt = -1.0;
    double surfacedAt = -1.0;
    float oxygenAtSurface = -1.0f;
    void runDive(double limit) {
        while (engine.time() < limit && GameManager::ins->gameState != State::LevelCompleted &&
               GameManager::ins->gameState != State::LevelFailed) {
            const bool wasUnder = diver().isUnderWater();
            engine.frame(1.0f / 60.0f);
            if (landedAt < 0.0 && diver().isGrounded()) landedAt = engine.time();
            if (wasUnder && !diver().isUnderWater() && surfacedAt < 0.0) {
                surfacedAt = engine.time();
                oxygenAtSurface = lastOxygen;
            }
            lastOxygen = diver().getOxygenLevel();
        }
    }
    float lastOxygen = 1.0f;
};

TEST_F(DiveTest, ADiveDownToTheFloorAndBackUpCompletes) {
    equipDefaultGear();
    load();
    play(
        "0.5 click Canvas/DiveButton\n"
        "3.0 down 0 400 500\n"  // the joystick: a touch on its side of the screen
        "3.1 move 0 400 380\n"  //   pulled down, pitching the view down
        "3.5 up 0 400 380\n");
    // Once on the floor, wait and swim up.
    while (engine.time() < 120.0 && !diver().isGrounded())
        engine.frame(1.0f / 60.0f);
    ASSERT_TRUE(diver().isGrounded()) << "never reached the sea floor";
    EXPECT_TRUE(shown(paths::kFeedbackText));  // the stay-still hint
    EXPECT_TRUE(shown(paths::kUpButton));
    EXPECT_FALSE(shown(paths::kDiveButton));
    EXPECT_TRUE(shown(paths::kTimeBar));
    seconds(5.0f);
    EXPECT_TRUE(diver().isGrounded());  // lying still
    play(("0 click Canvas/UpButton\n"));
    runDive(engine.time() + 120.0);
    EXPECT_EQ(GameManager::ins->gameState, State::LevelCompleted);
    EXPECT_TRUE(shown(paths::kLevelEndWindow));
    EXPECT_TRUE(log.contains("Level Completed"));
    EXPECT_EQ(text(paths::kLevelEndTitleText), "DIVE COMPLETED");
    EXPECT_EQ(text(paths::kEarnedCoinsText), "+0 (0)");
    EXPECT_EQ(text(paths::kLevelEndXpText), "+0.01 (1.01)");  // surfaced after 30 s without a fish
    EXPECT_TRUE(shown(paths::kNextLevelButton));
    EXPECT_EQ(store->getInt("LevelsPlayed"), 1);
    EXPECT_FALSE(diver().isUnderWater());
    EXPECT_NEAR(diver().getPlayerDepth(), findObjectOfType<Level>()->waterSurfaceLevel + 0.2f, 1e-4f);
}

TEST_F(DiveTest, HoldingTheBreathOnTheFloorFailsTheDive) {
    equipDefaultGear();
    load();
    play("0.5 click Canvas/DiveButton\n");
    runDive(300.0);
    EXPECT_GT(landedAt, 0.0);
    EXPECT_EQ(GameManager::ins->gameState, State::LevelFailed);
    EXPECT_TRUE(diver().isBlackout());
    EXPECT_TRUE(log.contains("Level Failed"));
    EXPECT_EQ(store->getInt("LevelsPlayed"), 0);
    EXPECT_EQ(text(paths::kLevelEndTitleText), "BLACKOUT!");
    EXPECT_TRUE(shown(paths::kLevelEndRestartButton));
    for (const char* hidden : {"NextLevelButton", "RateButton", "EarnedCoins", "XP", "FishInfo", "Coins"})
        EXPECT_FALSE(shown(std::string("LevelEndWindow/") + hidden)) << hidden;
}

// The figures of the balance: the first site's dive with the free gear fits in one breath with room to
// spare; the deepest site with the same gear cannot be reached and left.
TEST_F(DiveTest, TheFreeGearDivesTheFirstSiteButNotTheDeepest) {
    equipDefaultGear();
    load();
    play("0.5 click Canvas/DiveButton\n");
    while (engine.time() < 120.0 && !diver().isGrounded())
        engine.frame(1.0f / 60.0f);
    ASSERT_TRUE(diver().isGrounded());
    const double down = engine.time();
    seconds(20.0f);
    play("0 click Canvas/UpButton\n");
    runDive(engine.time() + 120.0);
    ASSERT_EQ(GameManager::ins->gameState, State::LevelCompleted);
    std::printf(
        "[ figures  ] first site: floor after %.1f s, up after %.1f s more, %.0f%% of the breath left\n",
        down, surfacedAt - down - 20.0, 100.0 * oxygenAtSurface);
    EXPECT_GT(oxygenAtSurface, 0.15f);

    store->setInt("CurrentLevel", 5);
    load();
    landedAt = surfacedAt = -1.0;
    const double start = engine.time();
    play("0.5 click Canvas/DiveButton\n");
    // Turn back the moment the floor is reached, if ever.
    while (engine.time() - start < 200.0 && !diver().isGrounded() &&
           GameManager::ins->gameState == State::Running)
        engine.frame(1.0f / 60.0f);
    if (diver().isGrounded()) play("0 click Canvas/UpButton\n");
    runDive(engine.time() + 200.0);
    std::printf("[ figures  ] deepest site: %s\n", diver().isGrounded() || landedAt > 0
                                                       ? "floor reached, no way back"
                                                       : "blacked out before the floor");
    EXPECT_EQ(GameManager::ins->gameState, State::LevelFailed);
}

}  // namespace
