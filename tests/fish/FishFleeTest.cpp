#include <gtest/gtest.h>

#include "flow/Game.h"
#include "support/FishScene.h"

using namespace engine;
using testing_support::FishScene;

namespace {

struct FishFleeTest : FishScene {
    void SetUp() override {
        loadWithFish();
        Game::ins->OnUnderWater();
        placeDiver({0.0f, -4.0f, 0.0f});
    }
    static void expectVec(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }
};

TEST_F(FishFleeTest, TheEscapeVectorPointsDiagonallyAwayFromTheDiver) {
    struct Case {
        Vec3 diverFromFish;  // in the fish's frame: x to its right, z ahead
        Vec3 escape;
    };
    const Case cases[] = {
        {{-3.0f, 0.0f, -4.0f}, {50.0f, 0.0f, 50.0f}},  // behind, to the left
        {{3.0f, 0.0f, -4.0f}, {-50.0f, 0.0f, 50.0f}},  // behind, to the right
        {{-3.0f, 0.0f, 4.0f}, {50.0f, 0.0f, -50.0f}},  // ahead, to the left
        {{3.0f, 0.5f, 4.0f}, {-50.0f, 0.0f, -50.0f}},  // ahead, to the right, a little above
    };
    // The fish faces along world x, so its right is world -z.
    const Quat facing = lookRotation(axis::right);
    for (const Case& c : cases) {
        const Vec3 fishAtWorld = diver().transform().position() - rotate(facing, c.diverFromFish);
        FishAI& f = fishAt(fishAtWorld, nullptr, {}, facing);
        diver().fireSpeargun();
        ticks(1);
        expectVec(f.getEscapeVector(), rotate(facing, c.escape));
        destroy(&f.gameObject());
        diver().OnStartDive();  // clears the shot for the next case
        diver().stopDive();
        placeDiver({0.0f, -4.0f, 0.0f});
        ticks(1);
    }
}

TEST_F(FishFleeTest, OneEscapeDecisionHoldsFiveToThirtySecondsThenANewOneIsTakenFromWhereTheDiverIs) {
    FishAI& f = fishAt({0.0f, -4.0f, 10.0f}, nullptr);
    diver().fireSpeargun();
    ticks(1);
    float decided = now();
    Vec3 escape = f.getEscapeVector();
    float until = f.getNextPanicThinkTime();
    for (int decisions = 0; decisions < 4;) {
        ASSERT_GE(until - decided, 5.0f - 1e-4f);
        ASSERT_LE(until - decided, 30.0f + 1e-4f);
        // The diver swims off meanwhile: the next decision flees from where it is then.
        if (now() - decided < kTick) placeDiver(diver().transform().position() + Vec3(3.0f, 0.0f, 0.0f));
        const Vec3 toDiver = diver().transform().position() - f.transform().position();
        const Vec3 fleeFrom = f.transform().inverseTransformDirection(toDiver);
        ticks(1);
        ASSERT_TRUE(f.isPanicked(now()));
        if (f.getNextPanicThinkTime() == until) {
            ASSERT_EQ(f.getEscapeVector(), escape) << "at " << now();
            continue;
        }
        // Taken on the first tick of the new time, away from the diver along both of the fish's axes.
        EXPECT_GE(now(), until - 1e-4f);
        EXPECT_LT(now(), until + kTick);
        decided = now();
        escape = f.getEscapeVector();
        until = f.getNextPanicThinkTime();
        const Vec3 local = f.transform().inverseTransformDirection(escape);
        if (std::abs(fleeFrom.z) > 0.5f) {
            EXPECT_LT(local.z * fleeFrom.z, 0.0f);
        }
        if (std::abs(fleeFrom.x) > 0.5f) {
            EXPECT_LT(local.x * fleeFrom.x, 0.0f);
        }
        ++decisions;
    }
}

TEST_F(FishFleeTest, AFishKeepsFleeingOnItsVectorAfterItsPanicFadesUntilTheDecisionRunsOut) {
    FishAI& f = fishAt({0.0f, -4.0f, 10.0f}, nullptr);
    diver().OnStartSwipUp();
    ticks(1);
    const Vec3 escape = f.getEscapeVector();
    const float until = f.getNextPanicThinkTime();
    diver().stopSwimUp();

    bool faded = false;
    while (now() + kTick + 1e-4f < until) {
        ticks(1);
        if (f.getPanicLevel() <= 0.7f) faded = true;
        ASSERT_TRUE(f.isPanicked(now()));
        ASSERT_EQ(f.getEscapeVector(), escape);
    }
    EXPECT_TRUE(faded);
    EXPECT_LT(f.getPanicLevel(), 0.01f);
    ticks(2);
    // Calm again: no new decision is taken.
    EXPECT_FALSE(f.isPanicked(now()));
    EXPECT_EQ(f.getNextPanicThinkTime(), until);
}

TEST_F(FishFleeTest, FleeingAndCalmFishKeepToTheirOwnHeights) {
    struct Case {
        float from;
        bool panicked;
        float to;
    };
    // Level 1: surface 0.15, floor -9, fish band -5 to -2.
    const Case cases[] = {
        {-8.0f, false, -5.0f}, {-1.0f, false, -2.0f}, {-3.0f, false, -3.0f},
        {-12.0f, true, -8.9f}, {0.0f, true, -1.85f},  {-7.0f, true, -7.0f},
    };
    for (const Case& c : cases) {
        FishAI& f = fishAt({30.0f, c.from, 0.0f}, nullptr, {}, lookRotation(axis::right));
        if (c.panicked) diver().fireSpeargun();
        ticks(1);
        EXPECT_NEAR(f.transform().position().y, c.to, 1e-4f) << c.from << (c.panicked ? " fleeing" : " calm");
        destroy(&f.gameObject());
        diver().OnStartDive();
        diver().stopDive();
        placeDiver({0.0f, -4.0f, 0.0f});
        ticks(1);
    }
}

}  // namespace
