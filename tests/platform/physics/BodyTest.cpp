/*
 * Steps small physics worlds and compares bodies with values worked out by hand. World and its
 * helpers come from the support header: a test creates objects, gives them a Rigidbody through
 * World::body(), whose two flags are kinematic and gravity, and advances time with frames(). A
 * default frame lasts 0.02 s and makes one physics step, which most of the expected numbers rest
 * on. Transforms and bodies are tied both ways: steps write poses out, and poses written by a test
 * are taken up by the next step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Support.h"
#include "platform/core/Log.h"

using namespace physics_test;

namespace {

TEST(Bodies, ADynamicBodyFallsAndWritesItsPoseBackAfterEachStep) {
    World w;
    auto& ball = w.sphere("Ball", {0, 10, 0});
    Rigidbody& rb = World::body(ball);
    // Velocity is updated before position, so step n moves the ball 9.81 × 0.02 × 0.02 × n. Summed
    // over 1 to 50 that is 9.81 × 0.51, about 5.003 m, slightly more than the 4.905 m of the exact
    // formula.
    w.frames(50);  // one second
    // Semi-implicit Euler: 50 steps of 0.02 s fall 0.5 × 9.81 × 1.02 m.
    EXPECT_NEAR(ball.transform().position().y, 10.0f - 0.5f * 9.81f * 1.02f, 1e-3f);
    EXPECT_NEAR(rb.velocity().y, -9.81f, 1e-3f);
    EXPECT_EQ(rb.position(), ball.transform().position());
}

TEST(Bodies, GravityCanBeTurnedOffPerBodyAndChangedForAll) {
    World w;
    auto& floating = w.sphere("Floating", {0, 10, 0});
    World::body(floating, false, false);
    auto& falling = w.sphere("Falling", {5, 10, 0});
    Rigidbody& rb = World::body(falling);
    physics::setGravity({0, 0, 0});
    w.frames(10);
    EXPECT_EQ(falling.transform().position().y, 10.0f);
    physics::setGravity({0, -1, 0});
    // The world's gravity is now -1, so a ball that stays put shows the body's own switch at work.
    // Once it is switched back on, ten steps give 10 × 0.02 × -1 = -0.2 m/s.
    rb.setUseGravity(false);
    w.frames(10);
    EXPECT_EQ(falling.transform().position().y, 10.0f);
    rb.setUseGravity(true);
    w.frames(10);
    EXPECT_NEAR(rb.velocity().y, -0.2f, 1e-4f);
    EXPECT_EQ(floating.transform().position().y, 10.0f);
    EXPECT_EQ(physics::gravity(), Vec3(0, -1, 0));
}

// Mass 2 kg, no gravity: what one push does by the end of the next step.
struct PushCase : Named {
    ForceMode mode;
    Vec3 push;
    // The velocity expected after the next step, and still expected one step later, as nothing
    // slows the ball.
    Vec3 velocity;
    bool atOnce;  // the velocity changes before any step
};

class Pushes : public ::testing::TestWithParam<PushCase> {};

TEST_P(Pushes, ChangeTheVelocityAsTheirModeSays) {
    const PushCase c = GetParam();
    World w;
    auto& go = w.sphere("Ball", {0, 0, 0});
    Rigidbody& rb = World::body(go, false, false);
    rb.setMass(2.0f);
    rb.setAngularDrag(0.0f);
    // Lets the body enter the world before it is pushed; the test of an impulse given earlier
    // covers the other order.
    w.frames(1);
    rb.addForce(c.push, c.mode);
    if (c.atOnce) {
        EXPECT_NEAR(rb.velocity().x, c.velocity.x, 1e-5f);
    }
    w.frames(1);
    EXPECT_NEAR(rb.velocity().x, c.velocity.x, 1e-5f);
    w.frames(1);  // a force lasts one step
    EXPECT_NEAR(rb.velocity().x, c.velocity.x, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, Pushes,
    ::testing::Values(PushCase{"Force", ForceMode::Force, {10, 0, 0}, {0.1f, 0, 0}, false},
                      PushCase{"Acceleration", ForceMode::Acceleration, {10, 0, 0}, {0.2f, 0, 0}, false},
                      PushCase{"Impulse", ForceMode::Impulse, {10, 0, 0}, {5, 0, 0}, true},
                      PushCase{"VelocityChange", ForceMode::VelocityChange, {10, 0, 0}, {10, 0, 0}, true}),
    caseName);

TEST(Bodies, AnImpulseGivenBeforeTheBodyIsInTheWorldStillCounts) {
    World w;
    auto& shaft = w.sphere("Shaft", {0, 0, 0}, 0.05f);
    Rigidbody& rb = World::body(shaft, false, false);
    rb.setMass(0.5f);
    rb.addForce({0, 0, 10}, ForceMode::Impulse);
    rb.addTorque({0, 1, 0}, ForceMode::VelocityChange);
    // The impulse is divided by the mass at once, 10 / 0.5 = 20 m/s, and the first step must carry
    // it over: 20 × 0.02 = 0.4 m.
    EXPECT_EQ(rb.velocity(), Vec3(0, 0, 20));
    w.frames(1);
    EXPECT_NEAR(shaft.transform().position().z, 0.4f, 1e-5f);
    EXPECT_NEAR(rb.angularVelocity().y, 1.0f, 1e-2f);
}

// Each step divides by 1 + drag × 0.02, so drag 10 gives 1.2 and angular drag 2 gives 1.04. After
// five steps 6 m/s has become about 2.41. Dividing, unlike subtracting a share, cannot turn the
// velocity round however large the drag.
TEST(Bodies, DragDividesTheVelocityEachStep) {
    World w;
    auto& go = w.sphere("Ball", {0, 0, 0});
    Rigidbody& rb = World::body(go, false, false);
    rb.setDrag(10.0f);  // more than Bullet's own damping could take
    rb.setAngularDrag(2.0f);
    rb.setVelocity({6, 0, 0});
    rb.setAngularVelocity({0, 3, 0});
    w.frames(5);
    EXPECT_NEAR(rb.velocity().x, 6.0f / std::pow(1.2f, 5.0f), 1e-4f);
    EXPECT_NEAR(rb.angularVelocity().y, 3.0f / std::pow(1.04f, 5.0f), 1e-4f);
}

TEST(Bodies, FrozenAxesNeitherMoveNorTurn) {
    World w;
    auto& go = w.box("Crate", {0, 5, 0});
    Rigidbody& rb = World::body(go);
    go.transform().setEulerAngles({0, 30, 0});
    // Taken after the turn to 30 degrees, so the exact comparison below covers the step's
    // write-back too: a frozen rotation must come back unchanged, not merely close.
    Quat before = go.transform().rotation();
    rb.setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    EXPECT_TRUE(rb.freezeRotation());
    rb.setVelocity({1, 0, 0});
    rb.setAngularVelocity({2, 2, 2});
    rb.addForce({0, 0, 50});
    w.frames(10);
    EXPECT_EQ(go.transform().rotation(), before);
    // Gravity is on for this body, so the height holds only because Y is frozen. X and Z stay
    // free: 1 m/s over ten steps is 0.2 m, and the single push moves it along Z.
    EXPECT_NEAR(go.transform().position().y, 5.0f, 1e-6f);
    EXPECT_NEAR(go.transform().position().x, 0.2f, 1e-5f);
    EXPECT_GT(go.transform().position().z, 0.1f);
    rb.setFreezeRotation(false);
    // The spin is set again now that turning is allowed. At 2 rad/s, five steps make about 0.2 rad
    // or 11 degrees, comfortably past the 5 asked for.
    rb.setAngularVelocity({0, 2, 0});
    w.frames(5);
    EXPECT_GT(angle(go.transform().rotation(), before), 5.0f);
}

TEST(Bodies, WritingADynamicBodysTransformMovesItThereKeepingItsVelocity) {
    World w;
    auto& go = w.sphere("Fish", {0, 0, 0});
    Rigidbody& rb = World::body(go, false, false);
    rb.setVelocity({1, 0, 0});
    w.frames(5);
    go.transform().setPosition({0, 3, 0});
    go.transform().setEulerAngles({0, 90, 0});
    w.frames(1);
    // The written position replaces the 0.1 m already travelled, and the step then adds 1 × 0.02
    // from the velocity that was kept. An x near 0.12 would mean the write was lost.
    EXPECT_NEAR(go.transform().position().x, 0.02f, 1e-5f);
    EXPECT_NEAR(go.transform().position().y, 3.0f, 1e-5f);
    EXPECT_NEAR(go.transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
}

TEST(Bodies, AKinematicBodyFollowsItsTransformIgnoresPushesAndReportsItsSpeed) {
    World w;
    auto& go = w.sphere("Camera", {0, 0, 0});
    Rigidbody& rb = World::body(go, true);
    rb.addForce({100, 0, 0}, ForceMode::Impulse);
    rb.setVelocity({5, 0, 0});
    w.frames(3);
    EXPECT_EQ(go.transform().position(), Vec3(0.0f));
    go.transform().setPosition({0.1f, 0, 0});
    w.frames(1);
    // This speed comes from the move, 0.1 m in one step of 0.02 s. It merely equals the number
    // passed to setVelocity() above, which left the body in place for three frames.
    EXPECT_NEAR(rb.velocity().x, 5.0f, 1e-3f);
    EXPECT_NEAR(rb.position().x, 0.1f, 1e-6f);
}

TEST(Bodies, ABodyMadeDynamicStartsAtRestAndOneMadeKinematicStops) {
    World w;
    auto& go = w.sphere("Fish", {0, 0, 0});
    Rigidbody& rb = World::body(go, true, false);
    // A jump of 1 m in one step amounts to 50 m/s for a kinematic body. None of that may remain
    // once it becomes dynamic, or the fish would shoot off.
    go.transform().setPosition({1, 0, 0});
    w.frames(1);
    rb.setKinematic(false);
    EXPECT_EQ(rb.velocity(), Vec3(0.0f));
    w.frames(3);
    EXPECT_EQ(go.transform().position(), Vec3(1, 0, 0));
    rb.setVelocity({2, 0, 0});
    w.frames(1);
    rb.setKinematic(true);
    w.frames(3);
    // One dynamic step at 2 m/s adds 0.04 m to the 1 m; the three kinematic frames after it add
    // nothing.
    EXPECT_NEAR(go.transform().position().x, 1.04f, 1e-5f);
}

// The struck shaft: kinematic, parented under a moving object, carried along.
TEST(Bodies, AKinematicBodyParentedUnderAMovingObjectMovesWithIt) {
    World w;
    auto& carrier = w.object("Carrier", {0, 0, 0});
    auto& rider = w.sphere("Rider", {0, 0, 0}, 0.1f);
    Rigidbody& rb = World::body(rider);
    // The rider falls under gravity first, so it has a velocity of its own to lose when it becomes
    // kinematic.
    w.frames(5);
    rb.setKinematic(true);
    rider.transform().setParent(&carrier.transform(), false);
    rider.transform().setLocalPosition({0, 1, 0});
    // Ten frames take the carrier 3 m along x and through a quarter turn. The rider's offset turns
    // with it, so following the position alone would not reach the expected point.
    for (int i = 1; i <= 10; ++i) {
        carrier.transform().setPosition({0.3f * static_cast<float>(i), 0, 0});
        carrier.transform().rotate({0, 0, 9});
        w.frames(1);
    }
    Vec3 expected = carrier.transform().transformPoint({0, 1, 0});
    EXPECT_NEAR(distance(rider.transform().position(), expected), 0.0f, 1e-5f);
    EXPECT_NEAR(distance(rb.position(), expected), 0.0f, 1e-5f);
    // Asks the collision world itself: a short line through the expected point must meet the
    // rider's shape, which shows that the shape moved and not just the reported pose.
    auto hit = physics::linecast(expected + Vec3(0, 0, -1), expected + Vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Rider");
}

TEST(Bodies, AChildDynamicBodyUnderADynamicOneKeepsItsOwnPose) {
    World w;
    auto& parent = w.sphere("Parent", {0, 10, 0});
    World::body(parent);
    auto& child = w.sphere("Child", {5, 10, 0});
    child.transform().setParent(&parent.transform());
    World::body(child, false, false);
    // In 25 steps the parent drops about 1.28 m, to 8.72. The child has no gravity and must stay
    // at 10, so its world pose has to be restored after its parent's transform moves.
    w.frames(25);
    EXPECT_LT(parent.transform().position().y, 9.0f);
    EXPECT_NEAR(child.transform().position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(child.transform().position().x, 5.0f, 1e-4f);
}

TEST(Bodies, AddingABodyGathersTheCollidersBelowAndRemovingItLeavesThemStatic) {
    World w;
    w.floor();
    auto& crate = w.object("Crate", {0, 3, 0});
    w.object("Lid", {0, 3.5f, 0}, &crate.transform()).addComponent<BoxCollider>(Vec3(1, 0.2f, 1));
    // Without a Rigidbody the crate and its lid are static, so ten frames leave the height exactly
    // as it was.
    w.frames(10);
    EXPECT_EQ(crate.transform().position().y, 3.0f);
    Rigidbody& rb = World::body(crate);
    EXPECT_EQ(crate.getComponentInChildren<BoxCollider>()->attachedRigidbody(), &rb);
    w.frames(10);
    float fallen = crate.transform().position().y;
    EXPECT_LT(fallen, 2.9f);
    destroy(&rb);
    // The height to compare against is read after one more frame, once the removal has been taken
    // in.
    w.frames(1);
    float after = crate.transform().position().y;
    w.frames(10);
    EXPECT_EQ(crate.transform().position().y, after);
    EXPECT_EQ(crate.getComponentInChildren<BoxCollider>()->attachedRigidbody(), nullptr);
    // The lid lies above the floor, so a ray from above meets it first, provided its collider is
    // still in the world after the body has gone.
    auto hit = physics::raycast({0, 10, 0}, axis::down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Lid");
}

TEST(Bodies, ABodysShapeChangesTakeEffect) {
    BallOverFloor w(0.5f);
    auto& sphere = *w.ball.getComponent<SphereCollider>();
    w.frames(20);
    sphere.setRadius(1.0f);  // the floor pushes the bigger ball up
    w.frames(30);
    // The ball rests with its centre one radius above the floor: 1 m for the new radius.
    EXPECT_NEAR(w.ball.transform().position().y, 1.0f, 0.02f);
    sphere.setCenter(
        {0, 0.5f, 0});  // the shape rises in the object: it lifts off, and object and all settle lower
    // With the shape's centre 0.5 above the object's origin and a radius of 1, the lowest point
    // lies 0.5 below the origin, so the object comes to rest at 0.5.
    w.frames(30);
    EXPECT_NEAR(w.ball.transform().position().y, 0.5f, 0.02f);
}

// A body moving at 1 m/s along x, shown by 0.01 s frames: a step every other frame.
struct InterpolationCase : Named {
    RigidbodyInterpolation mode;
    float shownBetweenSteps;
};

class Interpolation : public ::testing::TestWithParam<InterpolationCase> {};

// At time 0.05 the last two steps left the body at 0.02 and 0.04. None shows the last pose, 0.04.
// Interpolate runs one step behind and stands halfway between the two, 0.03. Extrapolate carries
// on from the last at 1 m/s for 0.01 s, 0.05.
TEST_P(Interpolation, DecidesWhatTheTransformShowsBetweenSteps) {
    const InterpolationCase c = GetParam();
    World w;
    auto& go = w.sphere("Ball", {0, 0, 0});
    Rigidbody& rb = World::body(go, false, false);
    rb.setInterpolation(c.mode);
    rb.setVelocity({1, 0, 0});
    w.frames(4, 0.01f);  // steps at 0.02 and 0.04: the body is at 0.04, seen at time 0.04
    w.frames(1, 0.01f);  // time 0.05, no step
    EXPECT_NEAR(go.transform().position().x, c.shownBetweenSteps, 1e-5f);
    // The mode changes what the transform shows and not the simulation: the body stays at its last
    // step, and the next one continues from 0.04 to 0.06.
    EXPECT_NEAR(rb.position().x, 0.04f, 1e-5f);
    w.frames(1, 0.01f);  // a step: the true pose again
    EXPECT_NEAR(rb.position().x, 0.06f, 1e-5f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, Interpolation,
    ::testing::Values(InterpolationCase{"None", RigidbodyInterpolation::None, 0.04f},
                      InterpolationCase{"Interpolate", RigidbodyInterpolation::Interpolate, 0.03f},
                      InterpolationCase{"Extrapolate", RigidbodyInterpolation::Extrapolate, 0.05f}),
    caseName);

TEST(Bodies, AMeshColliderServesStaticGroundButNotADynamicBody) {
    World w;
    auto ground = std::make_shared<CollisionMesh>();
    ground->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    ground->triangles = {0, 2, 1, 0, 3, 2};
    w.object("Terrain").addComponent<MeshCollider>(ground);
    auto& ball = w.sphere("Ball", {0, 1, 0});
    World::body(ball);
    auto& onBall = World::record(ball);
    w.frames(50);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    // Counted over the whole second, so the ball must touch down once and stay in contact; a
    // contact lost and found again would count as a second enter.
    EXPECT_EQ(onBall.count("enter Terrain"), 1);

    // Starts capturing before the rock exists, so that the error is caught whether it is logged
    // when the body is added or during the next frame.
    engine::log::Capture capture;
    auto& rock = w.object("Rock", {0, 5, 0});
    rock.addComponent<MeshCollider>(ground);
    World::body(rock);
    w.frames(1);
    EXPECT_TRUE(capture.contains(engine::log::Level::Error,
                                 "mesh collider of 'Rock' cannot be part of a dynamic body"));
}

}  // namespace
