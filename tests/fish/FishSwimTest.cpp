/*
 * Drives fish tick by tick and checks how they swim: curiosity about the diver, levelling out,
 * following a leader, tail beat, pausing, body contacts, blood and eye twitches. Each test calls
 * dive() first, which loads the scene, goes under water and places the diver, and then spawns its
 * fish. Curiosity and collisions both depend on the distance to the diver, so a test parks the
 * diver far off, or uses ticksBeside() to keep it near one fish, to single out one rule. A tick is
 * 0.02 s, so 50 ticks make a second, and the time limits in the tests are counted that way.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fish/FishEyeController.h"
#include "flow/Game.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/FishScene.h"

using namespace engine;
using testing_support::FishScene;
using State = GameManager::GameState;

namespace {

struct FishSwimTest : FishScene {
    // With `levelsPlayed` at 0 the calm fish come to the diver on their own; the default of 5
    // gives the ordinary rules, where curiosity is drawn by chance. The load has to come first,
    // because the game object and the diver used after it belong to the scene.
    void dive(int levelsPlayed = 5) {
        loadWithFish(levelsPlayed);
        Game::ins->OnUnderWater();
        placeDiver({0.0f, -4.0f, 0.0f});
    }
    // A calm fish `d` from the diver along x, facing away from it.
    FishAI& fishAway(float d) { return fishAt({d, -4.0f, 0.0f}, nullptr, {}, lookRotation(axis::right)); }
    // Ticks with the diver kept `offset` from the fish: closer than 4 m, so the fish is never curious
    // and keeps its course.
    void ticksBeside(FishAI& f, Vec3 offset, int n) {
        // The diver is moved before every tick, so each tick starts at exactly `offset`, however
        // far the fish swam in the one before.
        for (int i = 0; i < n; ++i) {
            placeDiver(f.transform().position() + offset);
            ticks(1);
        }
    }
};

// The fish starts 20 m off and facing away, so it has to turn round and close in within 30 s of
// ticks.
TEST_F(FishSwimTest, ABeginnersCalmFishHeadsForTheDiverWheneverItIsFartherThanFourMetres) {
    dive(0);
    FishAI& f = fishAway(20.0f);
    float closest = 100.0f;
    for (int i = 0; i < 1500; ++i) {
        ticks(1);
        const float d = f.getPlayerDist();
        closest = std::min(closest, d);
        if (d >= 4.0f) {
            // The end of the curiosity is pushed to 30 s ahead on every tick, so it cannot run out
            // while the diver is out of reach.
            ASSERT_NEAR(f.getMoveToPlayerTime(), now() + 30.0f, 1e-3f) << "tick " << i;
        } else {
            // Inside 4 m it is cleared to zero rather than left to run down.
            ASSERT_EQ(f.getMoveToPlayerTime(), 0.0f) << "tick " << i;
        }
    }
    // Half a metre of slack over the 4 m limit, as the fish stops heading for the diver there.
    EXPECT_LT(closest, 4.5f);
    EXPECT_EQ(f.getPanicLevel(), 0.0f);
}

TEST_F(FishSwimTest, CuriosityIsDecidedEveryTwoToEightSecondsAndLastsThreeToTwentyWithinFiftyMetres) {
    dive();
    std::vector<FishAI*> fish;
    // The ten fish start between about 22 and 39 m from the diver, all within the 50 m in which
    // curiosity is possible.
    for (int i = 0; i < 10; ++i)
        fish.push_back(&fishAt({20.0f + 2.0f * static_cast<float>(i), -4.0f, 10.0f}, nullptr));
    // Beyond the 50 m, so its think time must keep its starting value of zero throughout.
    FishAI& tooFar = fishAt({80.0f, -4.0f, 0.0f}, nullptr);
    std::vector<float> think(fish.size(), 0.0f), curious(fish.size(), 0.0f);
    int decisions = 0, spells = 0;
    for (int i = 0; i < 1500; ++i) {
        ticks(1);
        for (std::size_t k = 0; k < fish.size(); ++k) {
            FishAI& f = *fish[k];
            // A decision leaves no event, so it is recognised by its stored time differing from
            // the one noted a tick earlier.
            const bool decided = f.getNextThinkTime() != think[k];
            // A change to zero is curiosity being cleared, not a new spell, and is left out.
            const bool spell = f.getMoveToPlayerTime() != curious[k] && f.getMoveToPlayerTime() != 0.0f;
            // The times are noted before the skip for close fish below. Otherwise a change made
            // during a close pass would be taken for an ordinary decision once the fish was back
            // beyond 4 m.
            think[k] = f.getNextThinkTime();
            curious[k] = f.getMoveToPlayerTime();
            if (f.getPlayerDist() < 4.0f) continue;  // a close pass has its own rule
            if (decided) {
                ASSERT_GE(think[k], now() + 2.0f - 1e-3f);
                ASSERT_LE(think[k], now() + 8.0f + 1e-3f);
                ++decisions;
            }
            if (spell) {
                ASSERT_GE(curious[k], now() + 3.0f - 1e-3f);
                ASSERT_LE(curious[k], now() + 20.0f + 1e-3f);
                ++spells;
            }
        }
        ASSERT_EQ(tooFar.getNextThinkTime(), 0.0f) << "nothing to be curious about 80 m off";
    }
    // Waits of 2 to 8 s average about 5 s, so ten fish over 30 s make roughly 60 decisions; 40
    // leaves room for chance and for close passes.
    EXPECT_GT(decisions, 40);
    // Seven chances in nineteen per decision, and none while a spell lasts.
    EXPECT_GT(spells, 5);
    // Seven in nineteen is about 0.37, and running spells lower the share further, so half of the
    // decisions is a safe ceiling.
    EXPECT_LT(spells, decisions / 2);
}

TEST_F(FishSwimTest, AFishWithinFourMetresGivesUpCuriosityForTenToTwentySeconds) {
    dive();
    // At 3 m a single tick is enough: the close pass clears the curiosity and puts the next
    // decision 10 to 20 s off, instead of the usual 2 to 8.
    FishAI& f = fishAway(3.0f);
    ticks(1);
    EXPECT_EQ(f.getMoveToPlayerTime(), 0.0f);
    EXPECT_GE(f.getNextThinkTime(), now() + 10.0f - 1e-3f);
    EXPECT_LE(f.getNextThinkTime(), now() + 20.0f + 1e-3f);
}

TEST_F(FishSwimTest, ACalmFishLevelsItselfAndNeverPitchesBeyondFiftyDegrees) {
    dive();
    placeDiver({0.0f, -4.0f, -200.0f});  // nothing to be curious about
    struct Case {
        float pitch, roll, pitchAfter, rollAfter;
    };
    // Angles run from 0 to 360, so 340 means 20 degrees nose up. In one tick a pitch of 40 goes to
    // 39.2 and one of 340 to 340.4, while a roll of 30 goes to 24, ten times as fast. A pitch of
    // 70 would only level to 68.6, so the limit cuts it to 50, and 290, which is 70 degrees nose
    // up, becomes 310.
    const Case cases[] = {
        {40.0f, 0.0f, 40.0f - 40.0f * 0.02f, 0.0f},    // nose down: back towards level by Δt
        {8.0f, 0.0f, 8.0f, 0.0f},                      // within 10 degrees: left alone
        {340.0f, 0.0f, 340.0f + 20.0f * 0.02f, 0.0f},  // nose up
        {355.0f, 0.0f, 355.0f, 0.0f},
        {0.0f, 30.0f, 0.0f, 30.0f - 30.0f * 0.2f},  // rolled: back by 10 × Δt
        {0.0f, 300.0f, 0.0f, 300.0f + 60.0f * 0.2f},
        {0.0f, 4.0f, 0.0f, 4.0f},
        {70.0f, 0.0f, 50.0f, 0.0f},  // the limit
        {290.0f, 0.0f, 310.0f, 0.0f},
    };
    for (const Case& c : cases) {
        FishAI& f = fishAt({0.0f, -3.5f, 0.0f}, nullptr, {}, euler(c.pitch, 0.0f, c.roll));
        ticks(1);
        const Vec3 e = f.transform().eulerAngles();
        // The difference is taken around the circle, so a result of 359.99 still counts as next to
        // 0.
        EXPECT_NEAR(deltaAngle(e.x, c.pitchAfter), 0.0f, 1e-2f) << "pitch " << c.pitch << " roll " << c.roll;
        EXPECT_NEAR(deltaAngle(e.z, c.rollAfter), 0.0f, 1e-2f) << "pitch " << c.pitch << " roll " << c.roll;
        // Removed so that the next case does not start with another fish in the same place.
        destroy(&f.gameObject());
    }
}

TEST_F(FishSwimTest, FollowersKeepUpWithTheirLeaderCalmOrFleeing) {
    dive();
    placeDiver({0.0f, -4.0f, -100.0f});  // out of sight, and out of reach of curiosity
    FishAI& leader = fishAt({0.0f, -3.5f, 0.0f}, nullptr, {}, lookRotation(axis::right));
    manager->createFlock(&leader, testing_support::fishTemplate("SeaBass"), nullptr, 5);
    // How far followers are from their leaders on average over `n` ticks.
    auto spread = [&](int n) {
        float mean = 0.0f;
        int samples = 0;
        for (int i = 0; i < n; ++i) {
            ticks(1);
            for (const auto& f : manager->getAllFishes()) {
                FishAI* lead = f->getLeader();
                // A fish without a leader, such as the leader itself, has no distance to measure
                // and would pull the average down if it counted as zero.
                if (!lead) continue;
                mean += distance(f->transform().position(), lead->transform().position());
                ++samples;
            }
        }
        return mean / static_cast<float>(samples);
    };
    // Ten seconds for the flock to settle before the 20 s that are measured.
    ticks(500);
    const float calm = spread(1000);
    // Left to themselves they would average tens of metres off; following, a few.
    EXPECT_LT(calm, 6.0f);
    // Without this a flock that stood still would pass the spread check too.
    EXPECT_GT(distance(leader.transform().position(), Vec3(0.0f, -3.5f, 0.0f)), 20.0f);

    diver().fireSpeargun();
    // Two seconds for the fright to turn into speed before it is checked on every fish.
    ticks(100);
    for (const auto& f : manager->getAllFishes())
        EXPECT_GT(f->getCurrentSpeed(), 2.5f) << "the whole flock flees";
    const float fleeing = spread(500);
    EXPECT_LT(fleeing, 8.0f);
}

TEST_F(FishSwimTest, TheTailBeatsFasterAsTheFishTakesFrightAndStopsWhenTheFishGoesLimp) {
    dive();
    // Three different tail speeds, so that the animator's speed alone tells which mood the fish is
    // in.
    fish::SpeciesSettings s;
    s.slowAnimSpeed = 0.8f;
    s.normalAnimSpeed = 1.4f;
    s.panicAnimSpeed = 3.5f;
    FishAI& alert = fishAt({-30.0f, -4.0f, 0.0f}, nullptr, s);
    FishAI& calm = fishAt({0.0f, -4.0f, 30.0f}, nullptr, s);
    auto tailOf = [](FishAI& fish) { return fish.getComponent<Animator>()->speed; };
    ticks(1);
    EXPECT_FLOAT_EQ(tailOf(calm), 0.8f);
    EXPECT_LT(calm.getCurrentSpeed(), 2.0f);  // easing from the spawn speed towards the calm one
    // Unsettled by the diver turning the view but not yet in a panic: alert.
    diver().setMovementFactor(1.0f);
    // The fish is held 1.5 m from the moving diver until its panic passes 0.3 × 0.7 = 0.21.
    // Stopping at the first tick above that keeps it under 0.7, where full panic would begin; the
    // 200 ticks only bound the wait.
    for (int i = 0; i < 200 && alert.getPanicLevel() <= 0.3f * 0.7f; ++i) {
        alert.transform().setPosition(diver().transform().position() + Vec3(-1.5f, 0.0f, 0.0f));
        ticks(1);
    }
    ASSERT_GT(alert.getPanicLevel(), 0.3f * 0.7f);
    ASSERT_LE(alert.getPanicLevel(), 0.7f);
    EXPECT_FLOAT_EQ(tailOf(alert), 1.4f);
    diver().setMovementFactor(0.0f);
    diver().fireSpeargun();
    ticks(1);
    EXPECT_FLOAT_EQ(tailOf(calm), 3.5f);

    // Going limp stops the swimming as well as the tail, both at once and without a tick.
    calm.stopAnimation();
    EXPECT_EQ(tailOf(calm), 0.0f);
    EXPECT_EQ(calm.getCurrentSpeed(), 0.0f);
}

TEST_F(FishSwimTest, APausedDiveHoldsEveryFishStill) {
    dive();
    FishAI& calm = fishAway(20.0f);
    FishAI& other = fishAway(30.0f);
    ticks(300);
    // No tick runs between the shot and the pause. The panic noted below must be unchanged after
    // 200 paused ticks, and the first running tick must then show both fish above 0.9.
    diver().fireSpeargun();
    GameManager::ins->gameState = State::Paused;
    const Vec3 at = calm.transform().position();
    const Quat facing = calm.transform().rotation();
    const float panic = calm.getPanicLevel();
    ticks(200);
    // Compared exactly, since even one tick of drift during the pause would be an error.
    EXPECT_EQ(calm.transform().position(), at);
    EXPECT_EQ(calm.transform().rotation(), facing);
    EXPECT_EQ(calm.getPanicLevel(), panic);
    GameManager::ins->gameState = State::Running;
    ticks(1);
    EXPECT_NE(calm.transform().position(), at);
    EXPECT_GT(calm.getPanicLevel(), 0.9f);
    EXPECT_GT(other.getPanicLevel(), 0.9f);
}

TEST_F(FishSwimTest, BodiesTouchNothingForFiveSecondsThenOnlyWithinFiftyMetresAndNeverTurnTheFish) {
    dive();
    FishAI& f = fishAt({0.0f, -3.0f, 0.0f}, nullptr, {}, lookRotation(axis::right));
    Rigidbody& body = *f.getComponent<Rigidbody>();
    const Vec3 beside{0.0f, 0.0f, -3.0f};
    // 240 ticks are 4.8 s, just short of the five seconds in which the body stays kinematic and
    // detects nothing.
    ticksBeside(f, beside, 240);
    EXPECT_TRUE(body.isKinematic());
    EXPECT_FALSE(body.detectCollisions());

    ticksBeside(f, beside, 20);  // five seconds on: the body joins in, by the distance to the diver
    EXPECT_FALSE(body.isKinematic());
    EXPECT_TRUE(body.detectCollisions());
    // The body reset clears the body's motion only: the fish keeps swimming the way it faces.
    ticksBeside(f, beside, 100);
    EXPECT_NEAR(dot(f.transform().forward(), axis::right), 1.0f, 1e-4f);
    EXPECT_EQ(body.velocity(), Vec3(0.0f));
    // One tick at 60 m takes the body out again and one at 40 m brings it back, so the 50 m limit
    // is applied on every tick and not just once after spawning.
    ticksBeside(f, {0.0f, 0.0f, -60.0f}, 1);
    EXPECT_TRUE(body.isKinematic());
    EXPECT_FALSE(body.detectCollisions());
    ticksBeside(f, {0.0f, 0.0f, -40.0f}, 1);
    EXPECT_FALSE(body.isKinematic());
}

TEST_F(FishSwimTest, AFishPressedAgainstARockLiftsItsNoseAndRises) {
    dive();
    // A slab of rock whose top the lower fish swims along, half sunk in it.
    GameObject& rock = createObject("Rock");
    // The box is 2.2 high around -6, so its top lies at -6 + 1.1 = -4.9, the very height of the
    // lower fish. The other swims 1.4 m above it and touches nothing.
    rock.transform().setPosition({0.0f, -6.0f, 0.0f});
    rock.addComponent<BoxCollider>(Vec3(100.0f, 2.2f, 100.0f));
    FishAI& pressed = fishAt({0.0f, -4.9f, 0.0f}, nullptr, {}, lookRotation(axis::right));
    FishAI& free = fishAt({0.0f, -3.5f, 0.0f}, nullptr, {}, lookRotation(axis::right));
    // Sets the diver midway in height between the two fish, about 2.1 m from each, so neither
    // turns curious and leaves its course.
    const Vec3 beside{0.0f, 0.7f, -2.0f};
    ticksBeside(pressed, beside, 245);
    // Nothing touches until the bodies join in.
    ASSERT_NEAR(pressed.transform().position().y, -4.9f, 1e-4f);
    ticksBeside(pressed, beside, 50);
    EXPECT_GT(pressed.transform().position().y, -4.85f);
    // Euler pitch is given from 0 to 360, so a raised nose reads as a value just below 360.
    EXPECT_GT(pressed.transform().eulerAngles().x, 180.0f);  // nose up
    EXPECT_NEAR(free.transform().position().y, -3.5f, 1e-4f);
    EXPECT_NEAR(deltaAngle(free.transform().eulerAngles().x, 0.0f), 0.0f, 1e-3f);
}

TEST_F(FishSwimTest, AFishBumpingIntoOneAheadSlowsDownAndTheOneAheadDoesNot) {
    dive();
    const Quat facing = lookRotation(axis::forward);
    FishAI& behind = fishAt({0.0f, -3.0f, 0.0f}, nullptr, {}, facing);
    // Slightly to the right and 0.35 m in front, near enough for the bodies to overlap once they
    // join in. The third fish, 3 m on, touches nobody and gives the speed to compare with.
    FishAI& ahead = fishAt({0.05f, -3.0f, 0.35f}, nullptr, {}, facing);
    FishAI& alone = fishAt({0.0f, -3.0f, 3.0f}, nullptr, {}, facing);
    const Vec3 beside{1.5f, 0.0f, 1.0f};
    ticksBeside(behind, beside, 240);
    // Still before the five seconds: equal speeds here show that the later gap comes from the
    // contact and not from the spawn.
    ASSERT_NEAR(behind.getCurrentSpeed(), alone.getCurrentSpeed(), 1e-5f);
    ticksBeside(behind, beside, 25);
    EXPECT_LT(behind.getCurrentSpeed(), 0.9f * alone.getCurrentSpeed());
    EXPECT_NEAR(ahead.getCurrentSpeed(), alone.getCurrentSpeed(), 1e-5f);
    // It slid to the side away from the other, which was to its right.
    EXPECT_LT(behind.transform().position().x, 0.0f);
}

TEST_F(FishSwimTest, TheBloodCloudGoesOnceTheFishRisesAboveOneMetre) {
    dive();
    FishAI& deep = fishAway(20.0f);
    FishAI& risen = fishAway(25.0f);
    for (FishAI* f : {&deep, &risen}) {
        // Only a struck fish carries blood; shot through the head it lies where it is put.
        f->OnHit(true, false, 1e6f, nullptr);
        GameObject& blood = createObject("Blood", &f->transform());
        f->bloodEffect = &blood.transform();
    }
    // Taken before the ticks, these references tell whether each cloud still exists even if the
    // fish lets go of its own; they turn false once the object is destroyed.
    const Ref<Transform> deepBlood = deep.bloodEffect;
    const Ref<Transform> risenBlood = risen.bloodEffect;
    // Just above the height of -1, while the other fish stays at -4.
    risen.transform().setPosition({25.0f, -0.9f, 0.0f});
    ticks(2);
    EXPECT_FALSE(risenBlood);
    EXPECT_TRUE(deepBlood);
}

TEST_F(FishSwimTest, EyesTwitchTogetherTwiceASecondByAHairBesideWhereTheyStarted) {
    dive();
    FishAI& f = fishAway(20.0f);
    auto& eyes = *f.getComponent<FishEyeController>();
    Transform& left = eyes.leftEye->transform();
    Transform& right = eyes.rightEye->transform();
    const Vec3 leftRest = left.localPosition(), rightRest = right.localPosition();
    Vec3 lastOffset{0.0f};
    int changes = 0;
    for (int i = 0; i < 100; ++i) {
        // The x is set off by a centimetre before each tick. If the twitch wrote back the whole
        // resting position, the offset would vanish and the x check below would fail.
        left.setLocalPosition({leftRest.x + 0.01f, left.localPosition().y, left.localPosition().z});
        ticks(1);
        const Vec3 offset = left.localPosition() - leftRest;
        EXPECT_NEAR(offset.x, 0.01f, 1e-6f) << "its own x stays";
        EXPECT_LE(std::abs(offset.y), 0.00015f + 1e-7f);
        EXPECT_LE(std::abs(offset.z), 0.00015f + 1e-7f);
        // Both eyes must get the same offset, or the fish would seem to squint.
        EXPECT_NEAR((right.localPosition() - rightRest).y, offset.y, 1e-7f);
        EXPECT_NEAR((right.localPosition() - rightRest).z, offset.z, 1e-7f);
        if (offset.y != lastOffset.y) ++changes;
        lastOffset = offset;
    }
    // Two twitches a second over 100 ticks, or 2 s, make about four; one either way allows for
    // where the first falls.
    EXPECT_GE(changes, 3);
    EXPECT_LE(changes, 5);
}

}  // namespace
