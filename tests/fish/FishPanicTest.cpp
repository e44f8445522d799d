#include <gtest/gtest.h>

#include <map>

#include "flow/Game.h"
#include "support/FishScene.h"

using namespace engine;
using testing_support::FishScene;

namespace {

// What a leaderless fish of spookiness 0.5 keeps of a panic of 1 after a tick's fade.
constexpr float kPanicAfterFade = 1.0f * (1.05f - 0.1f * 0.5f - 0.02f);

struct FishPanicTest : FishScene {
    void SetUp() override {
        loadWithFish();
        Game::ins->OnUnderWater();
        placeDiver({0.0f, -4.0f, 0.0f});
    }
    // A leaderless fish `d` ahead of the diver on the x axis, at the diver's height.
    FishAI& fishAhead(float d) { return fishAt(diver().transform().position() + Vec3(d, 0, 0), nullptr); }
    void spawnFlocks() {
        manager->seaBassCount = 12;
        manager->orataCount = 12;
        manager->amberjackCount = 12;
        manager->initFishes();
        for (int i = 0; i < 200 && !log.contains("init fishes completed"); ++i)
            ticks(1);
        ASSERT_TRUE(log.contains("init fishes completed"));
    }
};

TEST_F(FishPanicTest, APanicStaysZeroWhileTheDiverKeepsStillEvenWithinTwoMetres) {
    for (float d : {1.0f, 1.9f, 3.0f, 6.0f, 9.5f}) {
        FishAI& f = fishAhead(d);
        const Vec3 at = f.transform().position();
        for (int i = 0; i < 100; ++i) {
            f.transform().setPosition(at);  // held where it is, so the distance stands
            ticks(1);
            ASSERT_EQ(f.getPanicLevel(), 0.0f) << "at " << d << " m, tick " << i;
        }
        destroy(&f.gameObject());
    }
}

TEST_F(FishPanicTest, TheDiversMovementRaisesPanicInsideTheSpookDistance) {
    struct Case {
        float distance, movement, lo, hi;
    };
    // panic += movement × Δt × spookiness, then the fade (× 0.98); within 2 m also × (1 + Δt × U(2, 5)).
    const float base = 0.02f * 0.5f * 0.98f;
    // The gear's stealth takes metres off the spook distance of 10.
    const float reach = 10.0f - diver().getStealth();
    ASSERT_GT(diver().getStealth(), 0.0f);
    const Case cases[] = {
        {5.0f, 1.0f, base, base},
        {5.0f, 0.25f, 0.25f * base, 0.25f * base},
        {reach - 0.1f, 1.0f, base, base},
        {reach + 0.1f, 1.0f, 0.0f, 0.0f},
        {1.5f, 1.0f, base * 1.04f, base * 1.10f},
    };
    for (const Case& c : cases) {
        diver().setMovementFactor(c.movement);
        FishAI& f = fishAhead(c.distance);
        ticks(1);
        EXPECT_GE(f.getPanicLevel(), c.lo - 1e-6f) << c.distance << " m, movement " << c.movement;
        EXPECT_LE(f.getPanicLevel(), c.hi + 1e-6f) << c.distance << " m, movement " << c.movement;
        destroy(&f.gameObject());
        ticks(1);
    }
}

TEST_F(FishPanicTest, FiringOrSwimmingUpPanicsEveryLeaderEveryTickAtAnyDistance) {
    for (bool fire : {true, false}) {
        SCOPED_TRACE(fire ? "fired" : "swimming up");
        FishAI& nearFish = fishAhead(3.0f);
        FishAI& farFish = fishAhead(200.0f);
        ticks(5);
        ASSERT_EQ(farFish.getPanicLevel(), 0.0f);
        if (fire) {
            diver().fireSpeargun();
        } else {
            diver().OnStartSwipUp();
        }
        for (int i = 0; i < 50; ++i) {
            ticks(1);
            // Set to 1, then the tick's fade.
            ASSERT_NEAR(nearFish.getPanicLevel(), kPanicAfterFade, 1e-6f) << "tick " << i;
            ASSERT_NEAR(farFish.getPanicLevel(), kPanicAfterFade, 1e-6f) << "tick " << i;
        }
        destroy(&nearFish.gameObject());
        destroy(&farFish.gameObject());
        // The next round starts from a fresh dive.
        diver().OnStartDive();
        diver().stopDive();
        placeDiver({0.0f, -4.0f, 0.0f});
        ticks(1);
    }
}

TEST_F(FishPanicTest, FollowersCatchTheirLeadersPanicByFiveTimesTheStepATick) {
    spawnFlocks();
    diver().fireSpeargun();
    ticks(1);
    std::map<FishAI*, float> panic;
    std::map<FishAI*, FishAI*> leaderOf;
    auto remember = [&] {
        for (const auto& f : manager->getAllFishes()) {
            panic[f.get()] = f->getPanicLevel();
            leaderOf[f.get()] = f->getLeader();
        }
    };
    remember();
    int followersChecked = 0;
    for (int tick = 0; tick < 20; ++tick) {
        ticks(1);
        for (const auto& ref : manager->getAllFishes()) {
            FishAI* f = ref.get();
            FishAI* lead = f->getLeader();
            if (!lead) {
                ASSERT_NEAR(f->getPanicLevel(), kPanicAfterFade, 1e-6f);
                continue;
            }
            // A hand-over changes who follows whom; only a flock that held over the tick is checked.
            if (lead != leaderOf[f] || leaderOf[lead] != nullptr) continue;
            const float before = panic[f];
            ASSERT_NEAR(f->getPanicLevel(), before + (kPanicAfterFade - before) * 5.0f * 0.02f, 1e-5f);
            ++followersChecked;
        }
        remember();
    }
    EXPECT_GT(followersChecked, 100);
}

TEST_F(FishPanicTest, ADescendingDiverPanicsFishWithinSevenMetresNotFarBelowIt) {
    struct Case {
        Vec3 offset;  // fish from diver
        bool panics;
    };
    const Case cases[] = {
        {{5.0f, 0.0f, 0.0f}, true},
        {{5.0f, -0.5f, 0.0f}, true},   // the diver at most 1 m above it
        {{5.0f, -1.5f, 0.0f}, false},  // the diver more than 1 m above
        {{0.0f, 0.0f, 7.5f}, false},   // too far
    };
    for (const Case& c : cases) {
        diver().OnStartDive();
        placeDiver({0.0f, -3.0f, 0.0f});
        FishAI& f = fishAt(diver().transform().position() + c.offset, nullptr);
        ticks(1);
        ASSERT_TRUE(diver().isDiving());
        EXPECT_EQ(f.getPanicLevel() > 0.9f, c.panics)
            << c.offset.x << ", " << c.offset.y << ", " << c.offset.z;
        destroy(&f.gameObject());
        diver().stopDive();
        ticks(1);
    }
}

}  // namespace
