/*
 * Checks what follows when a shaft strikes a fish: the coins and experience booked, the follow
 * camera, the diver backing off and the gun being put away. The fixture loads a dive with fish and
 * stands the diver at a fixed spot, facing along z. Most tests then set a motionless fish before
 * it and call its OnHit directly, so no shot has to be aimed. The results are read back from the
 * shared GameManager, the diver and the store, with coins compared as a difference from a value
 * taken before the hit.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "camera/HelicopterCamera.h"
#include "content/ui/DiveCanvas.h"
#include "diver/PlayerController.h"
#include "fish/FishAI.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "support/FishScene.h"

using namespace engine;
using testing_support::FishScene;

namespace {

struct HuntTest : FishScene {
    void SetUp() override {
        loadWithFish();
        placeDiver({0.0f, -4.0f, 0.0f});
        diver().transform().setRotation(identityQuat());
    }
    // All three swim speeds are zero so that the fish stays where it is put, five units ahead of
    // the fixture's diver. The weight is set after creation, so the test's value is the one that
    // stands.
    FishAI& fishOf(float weight, float defaultWeight) {
        fish::SpeciesSettings s;
        s.slowSwimSpeed = s.normalSwimSpeed = s.panicSwimSpeed = 0.0f;
        s.defaultWeight = defaultWeight;
        FishAI& f = fishAt({0.0f, -4.0f, 5.0f}, nullptr, s);
        f.weight = weight;
        return f;
    }
};

// Fifty coins for any fish, a coin per 100 g, and a coin per 100 g over the kind's usual weight; a
// hundredth of an experience point per kilogram, at least a hundredth.
TEST_F(HuntTest, AStruckFishPaysItsCoinsAndExperience) {
    struct Case {
        float weight, defaultWeight;
        int coins;
        float xp;
    };
    // Each share is cut to whole coins before adding: 2350 g against 2000 g gives 50 + 23 + 3 =
    // 76, where summing first would give 77. A fish under its usual weight loses nothing: 500 g
    // against 2000 g still pays 55.
    for (const Case c : {Case{2350.0f, 2000.0f, 76, 0.0235f}, Case{500.0f, 500.0f, 55, 0.01f},
                         Case{500.0f, 2000.0f, 55, 0.01f}, Case{1999.0f, 1000.0f, 78, 0.01999f}}) {
        EXPECT_EQ(PlayerController::catchCoins(c.weight, c.defaultWeight), c.coins) << c.weight;
    }
    const float xpBefore = diver().getXp();
    FishAI& fish = fishOf(2350.0f, 2000.0f);
    const int coinsBefore = GameManager::ins->getEarnedCoins();
    fish.OnHit(false, false, 1.0f, nullptr);
    EXPECT_EQ(GameManager::ins->getEarnedCoins() - coinsBefore, 76);
    EXPECT_NEAR(diver().getLevelXp(), 0.0235f, 1e-6f);
    EXPECT_NEAR(diver().getXp(), std::clamp(xpBefore + 0.0235f, 1.0f, 50.0f), 1e-5f);
    EXPECT_NEAR(store->getFloat("XP", 0.0f), diver().getXp(), 1e-6f);
    EXPECT_EQ(diver().getHuntedFish(), &fish);
    ASSERT_NE(diver().getFollowCamera(), nullptr);
    EXPECT_TRUE(diver().getFollowCamera()->enabled());
    EXPECT_EQ(diver().getFollowCamera()->getTarget(), &fish.transform());
    EXPECT_NEAR(diver().getFollowCameraTime(), now() + 10.0f, 0.05f);
}

TEST_F(HuntTest, ExperienceStopsAtFiftyWhileTheDiveKeepsCounting) {
    diver().addXp(-100.0f);
    EXPECT_FLOAT_EQ(diver().getXp(), 1.0f);
    // From the floor of 1 this leads to 49.9, so the gains of 0.24 below cross the cap of 50 while
    // the level's own count takes them whole.
    diver().addXp(48.9f);
    const float xp0 = diver().getXp();
    const float level0 = diver().getLevelXp();
    for (float gain : {0.03f, 0.2f, 0.01f})
        diver().addLevelXp(gain);
    EXPECT_NEAR(diver().getLevelXp() - level0, 0.24f, 1e-5f);
    EXPECT_FLOAT_EQ(diver().getXp(), std::min(50.0f, xp0 + 0.24f));
    EXPECT_FLOAT_EQ(diver().getXp(), 50.0f);
    EXPECT_FLOAT_EQ(store->getFloat("XP", 0.0f), 50.0f);
    const float consumption = diver().getOxygenConsumptionSpeed();
    EXPECT_FLOAT_EQ(consumption, std::clamp(0.7f - 0.006f * 50.0f, 0.35f, 0.75f));
}

TEST_F(HuntTest, ADiverRightOnTheFishBacksOffButNotIntoTheFloor) {
    placeDiver({0.0f, level().waterBottomLevel + 0.02f, 0.0f});
    // With the view pitched up, backing away from the fish leads downwards, and the diver starts
    // only 0.02 above the bottom. It must end 0.1 above it.
    diver().transform().setRotation(engine::euler(-80.0f, 0.0f, 0.0f));  // looking up
    FishAI& fish = fishOf(1000.0f, 1000.0f);
    fish.transform().setPosition(diver().transform().position() + Vec3(0.0f, 0.0f, 0.05f));
    diver().OnHitFish(fish);
    EXPECT_NEAR(diver().transform().position().y, level().waterBottomLevel + 0.1f, 1e-4f);
}

TEST_F(HuntTest, TheGunSwingsAwayTwoSecondsAfterTheHit) {
    Game::ins->OnStartDive();
    ticks(260);
    diver().stopDive();
    placeDiver({0.0f, -4.0f, 0.0f});
    ASSERT_TRUE(shown(content::divePaths::kFireButton));
    FishAI& fish = fishOf(1000.0f, 1000.0f);
    fish.OnHit(false, false, 1.0f, nullptr);
    // The two checks stand at 95 and 105 ticks, either side of two seconds at 0.02 s a tick.
    ticks(95);
    EXPECT_TRUE(shown(content::divePaths::kFireButton));
    ticks(10);
    EXPECT_FALSE(shown(content::divePaths::kFireButton));
}

// A shaft still in the water when the diver surfaced may strike after the dive is over: the catch is
// booked, but nothing moves or turns the diver on the level-end screen, then or later.
TEST_F(HuntTest, AStrikeAfterTheDiverSurfacedBooksTheCatchAndMovesNothing) {
    const float surface = level().waterSurfaceLevel;
    placeDiver({0.0f, surface + 0.2f, 0.0f});
    GameManager::ins->OnLevelCompletedAnimation();  // as surfacing does
    FishAI& fish = fishOf(1000.0f, 1000.0f);
    // As close as in the back-off test, so a strike during the dive would push the diver away.
    fish.transform().setPosition(diver().transform().position() + Vec3(0.0f, 0.0f, 0.05f));
    const int coinsBefore = GameManager::ins->getEarnedCoins();
    const Quat facing = diver().transform().rotation();
    fish.OnHit(false, false, 1.0f, nullptr);
    // Long enough for the delayed effects of a hit, such as the gun's swing, to show if they were
    // still started.
    ticks(250);
    EXPECT_EQ(GameManager::ins->getEarnedCoins() - coinsBefore, 60);
    EXPECT_EQ(diver().getHuntedFish(), &fish);
    EXPECT_FALSE(diver().getFollowCamera()->enabled());
    EXPECT_FALSE(diver().isSwimmingUp());
    EXPECT_LT(distance(diver().transform().position(), Vec3(0.0f, surface + 0.2f, 0.0f)), 1e-5f);
    EXPECT_GT(dot(diver().transform().rotation(), facing), 1.0f - 1e-6f);
}

}  // namespace
