/*
 * Runs the follow camera on the real diver of a loaded dive and checks where it moves and turns
 * him. Each test calls follow, which places diver and target and then switches the camera on, and
 * afterwards steps time in fixed 0.02 s frames and compares positions sampled before and after.
 * Speeds are read as differences between two samples, so the short wait after switching on stays
 * out of them. The tests cover deep drift, the hand-over to the swim-up, a close fish, the yaw
 * offset, a destroyed target, a pause and a finished dive.
 */
#include <gtest/gtest.h>

#include "camera/HelicopterCamera.h"
#include "diver/PlayerController.h"
#include "flow/GameManager.h"
#include "flow/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "support/DiveScene.h"

using namespace engine;
using testing_support::DiveScene;

namespace {

// The follow camera on the real diver, aimed at a plain marker the test moves.
struct HelicopterCameraTest : DiveScene {
    static constexpr float kFrame = 0.02f;
    void SetUp() override {
        // The dive has to be loaded first: the level is looked up in the loaded scene and the
        // target is created in it.
        load();
        surface = findObjectOfType<Level>()->waterSurfaceLevel;
        target = &createObject("Target");
    }
    PlayerController& diver() { return *PlayerController::ins; }
    HelicopterCamera& camera() { return *diver().getFollowCamera(); }
    Transform& body() { return diver().transform(); }
    // Both positions are set before the camera is switched on, so its first frame already sees
    // them. The identity rotation faces the diver along +z, which makes -x his left.
    void follow(Vec3 diverAt, Vec3 targetAt) {
        body().setPositionAndRotation(diverAt, identityQuat());
        target->transform().setPosition(targetAt);
        diver().activateFollowCamera(target.get());
    }
    void run(float s) { seconds(s, kFrame); }

    float surface = 0.0f;
    Ref<GameObject> target;
};

TEST_F(HelicopterCameraTest, TheDiverStartsWithTheFollowCameraOff) {
    ASSERT_NE(diver().getFollowCamera(), nullptr);
    EXPECT_FALSE(camera().enabled());
}

TEST_F(HelicopterCameraTest, DeepDownTheDiverDriftsLeftRisesAndKeepsTheTargetInView) {
    follow({0.0f, surface - 8.0f, 0.0f}, {0.0f, surface - 8.0f, 5.0f});
    run(0.2f);  // the first tenth of a second waits
    const Vec3 a = body().position();
    run(1.0f);
    const Vec3 b = body().position();
    EXPECT_NEAR(b.y - a.y, 0.25f, 0.01f);
    // Left of the way it faces, which keeps turning to the target.
    EXPECT_NEAR(distance(Vec2(a.x, a.z), Vec2(b.x, b.z)), 0.5f, 0.02f);
    // The distance above has no sign; this line proves the drift goes left rather than right.
    EXPECT_LT(b.x, a.x);
    const Vec3 toTarget = normalized(target->transform().position() - body().position());
    EXPECT_GT(dot(body().forward(), toTarget), 0.999f);
    EXPECT_NEAR(deltaAngle(0.0f, body().eulerAngles().z), 0.0f, 1e-3f);
}

TEST_F(HelicopterCameraTest, WithinThreeMetresOfTheSurfaceItOnlyRisesAndHalfAMetreBelowItHandsOver) {
    // The target is about 7.2 m away (4 m down, 6 m ahead), so the rule for a fish within a metre
    // plays no part here.
    follow({0.0f, surface - 2.0f, 0.0f}, {0.0f, surface - 6.0f, 6.0f});
    run(0.2f);
    const Vec3 a = body().position();
    run(1.0f);
    const Vec3 b = body().position();
    EXPECT_NEAR(b.y - a.y, 0.25f, 0.01f);
    EXPECT_NEAR(distance(Vec2(a.x, a.z), Vec2(b.x, b.z)), 0.0f, 1e-4f);
    EXPECT_FALSE(diver().isSwimmingUp());
    // Some 0.28 m are already climbed after 1.2 s. Another 5.5 s add up to 1.375 m, which passes
    // the mark half a metre below the surface.
    run(5.5f);  // 1.5 m more at a quarter metre a second
    EXPECT_TRUE(diver().isSwimmingUp());
    EXPECT_FALSE(camera().enabled());
    EXPECT_EQ(camera().getTarget(), nullptr);
    EXPECT_NEAR(deltaAngle(0.0f, body().eulerAngles().z), 0.0f, 1e-3f);
}

TEST_F(HelicopterCameraTest, AFishWithinAMetreLeavesTheDiverAloneUntilTwoAndAHalfSecondsAfterItLeft) {
    follow({0.0f, surface - 8.0f, 0.0f}, {0.0f, surface - 8.0f, 0.9f});
    run(1.0f);
    const Vec3 still = body().position();
    EXPECT_LT(distance(still, Vec3(0.0f, surface - 8.0f, 0.0f)), 1e-5f);
    // From here the 2.5 s count: 2.3 s fall short of them, and the further 0.4 s reach 2.7 s,
    // enough for a visible move.
    target->transform().setPosition({0.0f, surface - 8.0f, 4.0f});
    run(2.3f);
    EXPECT_LT(distance(body().position(), still), 1e-5f);
    run(0.4f);
    EXPECT_GT(distance(body().position(), still), 0.01f);
}

TEST_F(HelicopterCameraTest, TheYawOffsetEasesInOnlyForCameraTwo) {
    camera().wantedYaw = 30.0f;
    camera().cameraIndex = 1;
    follow({0.0f, surface - 8.0f, 0.0f}, {0.0f, surface - 8.0f, 5.0f});
    run(0.5f);
    EXPECT_FLOAT_EQ(camera().getYaw(), 0.0f);
    camera().cameraIndex = 2;
    const float before = camera().getYaw();
    run(kFrame);
    // One frame closes 5 * 0.02, a tenth, of the remaining gap: from 0 towards 30 that is 3
    // degrees. The gap shrinks by 0.9 a frame, so the 150 frames below leave practically nothing.
    EXPECT_NEAR(camera().getYaw(), before + (30.0f - before) * 5.0f * kFrame, 1e-3f);
    run(3.0f);
    EXPECT_NEAR(camera().getYaw(), 30.0f, 0.01f);
    const Vec3 toTarget = target->transform().position() - body().position();
    const float heading = eulerAngles(lookRotation(toTarget)).y;
    // The offset is added to the heading towards the target, so the diver looks 30 degrees past
    // it.
    EXPECT_NEAR(deltaAngle(heading, body().eulerAngles().y), 30.0f, 0.1f);
}

TEST_F(HelicopterCameraTest, ALostTargetIsReplacedByNothingWithoutAHuntedFish) {
    follow({0.0f, surface - 8.0f, 0.0f}, {0.0f, surface - 8.0f, 5.0f});
    run(0.5f);
    destroy(target.get());
    // One frame passes after the loss before the resting place is noted.
    run(kFrame);
    const Vec3 at = body().position();
    run(1.0f);
    EXPECT_EQ(camera().getTarget(), nullptr);
    EXPECT_LT(distance(body().position(), at), 1e-5f);
}

TEST_F(HelicopterCameraTest, APausedDiveHoldsTheDiverStillAndFollowingGoesOnWhenItResumes) {
    follow({0.0f, surface - 8.0f, 0.0f}, {2.0f, surface - 7.0f, 5.0f});
    run(0.5f);
    GameManager::ins->showPauseMenu();
    const Vec3 at = body().position();
    const Quat facing = body().rotation();
    run(40.0f);  // long enough to have brought the diver up from 8 m
    EXPECT_LT(distance(body().position(), at), 1e-5f);
    EXPECT_GT(dot(body().rotation(), facing), 1.0f - 1e-6f);
    EXPECT_FALSE(diver().isSwimmingUp());
    GameManager::ins->closePauseMenu();
    run(1.0f);
    // A full quarter metre in one second means the follow goes on at once: a fresh wait of a tenth
    // of a second would give about 0.225 m, outside the tolerance.
    EXPECT_NEAR(body().position().y - at.y, 0.25f, 0.02f);
}

TEST_F(HelicopterCameraTest, OnceTheDiveIsOverTheFollowCameraLetsGoAndMovesNothing) {
    // This height is already past the hand-over mark, so without the finished dive the swim-up
    // would be due.
    follow({0.0f, surface + 0.2f, 0.0f}, {0.0f, surface - 2.0f, 3.0f});
    GameManager::ins->OnLevelCompletedAnimation();  // as surfacing does
    run(5.0f);
    EXPECT_FALSE(camera().enabled());
    EXPECT_FALSE(diver().isSwimmingUp());
    EXPECT_NEAR(body().position().y, surface + 0.2f, 1e-5f);
}

// A fish lying within a metre holds the diver only while it still moves: still for three seconds, it
// hands over to the swim-up; kept struggling, it never does.
TEST_F(HelicopterCameraTest, AFishStillWithinAMetreHandsOverToTheSwimUpAfterThreeSeconds) {
    struct Case {
        float sway;  // metres the fish moves to and fro every frame
        bool handsOver;
    };
    for (const Case c : {Case{0.0f, true}, Case{0.01f, true}, Case{0.2f, false}}) {
        SCOPED_TRACE(c.sway);
        // Each case needs a fresh dive, because the swim-up begun in one would still be on in the
        // next. The surface and the target belong to the old scene and are fetched again.
        load();
        surface = findObjectOfType<Level>()->waterSurfaceLevel;
        target = &createObject("Target");
        const Vec3 rest{0.0f, surface - 8.0f, 0.8f};
        follow({0.0f, surface - 8.0f, 0.0f}, rest);
        float side = 1.0f;
        auto struggle = [&](float s) {
            // Adding a half rounds to the nearest frame count, so a quotient just under 150 still
            // gives 150 frames.
            for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) {
                // The side flips every frame, so the fish jumps twice the sway: 0.02 m for the
                // small one, which counts as still, and 0.4 m for the large one. Even then it
                // stays about 0.82 m away, within the metre.
                side = -side;
                target->transform().setPosition(rest + Vec3(c.sway * side, 0.0f, 0.0f));
                run(kFrame);
            }
        };
        struggle(3.0f);
        EXPECT_FALSE(diver().isSwimmingUp()) << "too soon";
        struggle(7.0f);
        EXPECT_EQ(diver().isSwimmingUp(), c.handsOver);
        EXPECT_EQ(camera().enabled(), !c.handsOver);
    }
}

}  // namespace
