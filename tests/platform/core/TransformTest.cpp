/*
 * Checks how local and world poses follow from each other through a parent that is moved, turned
 * and scaled at once, so that a step left out or taken in the wrong order shows in the numbers.
 * Each test starts from a fresh engine holding a boat with a mast as its child, and adds further
 * objects where it needs a root or a sibling. Expected values are mostly worked out by hand from
 * that one starting pose.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

// Compares each component by absolute difference. Angles in degrees carry larger rounding errors,
// so those callers pass 1e-3. A failure is reported at these lines, not at the caller's.
void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct TransformTest : ::testing::Test {
    // Must stay the first member: the initialisers of boat and mast create their objects in its
    // scene.
    Engine engine;
    Transform& boat = engine.scene().createObject("Boat").transform();
    Transform& mast = engine.scene().createObject("Mast", &boat).transform();
    TransformTest() {
        boat.setPosition({10, 0, 0});
        boat.setEulerAngles({0, 90, 0});  // the boat faces +x
        boat.setLocalScale({2, 2, 2});
        // A local position, so it is turned and scaled by the boat's pose set above.
        mast.setLocalPosition({0, 1, 1});
    }
};

TEST_F(TransformTest, ChildWorldPoseComposesTheParents) {
    // Local forward 1 of a parent turned to +x and scaled by 2 is 2 m along +x; local up 1 is 2 m up.
    expectNear(mast.position(), {12, 2, 0});
    expectNear(mast.forward(), {1, 0, 0});
    expectNear(mast.lossyScale(), {2, 2, 2});
    mast.setPosition({10, 0, 5});
    expectNear(mast.position(), {10, 0, 5});
    // The mast is 5 m along world +z from the boat. The boat's 90° turn makes that its local -x,
    // and its scale of 2 halves it: -2.5.
    expectNear(mast.localPosition(), {-2.5f, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsOrResetsTheWorldPose) {
    Transform& buoy = engine.scene().createObject("Buoy").transform();
    buoy.setPosition({1, 2, 3});
    buoy.setParent(&boat);  // keeps its world pose
    expectNear(buoy.position(), {1, 2, 3});
    // Under a parent scaled by 2, keeping a world scale of 1 means the local scale has become 0.5.
    expectNear(buoy.lossyScale(), {1, 1, 1});
    EXPECT_EQ(buoy.parent(), &boat);
    EXPECT_EQ(boat.childCount(), 2u);

    // The local position was (-1.5, 1, -4.5) under the boat, and the buoy now stands there in the
    // world.
    buoy.setParent(nullptr, false);  // keeps its local pose instead
    expectNear(buoy.position(), buoy.localPosition());
    EXPECT_EQ(engine.scene().roots().size(), 2u);

    buoy.setLocalPosition({0, 0, 1});
    buoy.setParent(&mast, false);
    // The mast is at (12, 2, 0) with forward along +x and scale 2, so this point is (14, 2, 0).
    expectNear(buoy.position(), mast.transformPoint({0, 0, 1}));
}

TEST_F(TransformTest, AnObjectCannotBecomeItsOwnAncestor) {
    // Set up before the refused calls so that it catches their error lines.
    log::Capture capture;
    EXPECT_FALSE(boat.setParent(&mast));
    EXPECT_FALSE(boat.setParent(&boat));
    EXPECT_EQ(boat.parent(), nullptr);
    EXPECT_EQ(mast.parent(), &boat);
    EXPECT_TRUE(capture.contains(log::Level::Error, "its own descendant"));
}

TEST_F(TransformTest, PointsAndDirectionsRoundTrip) {
    Vec3 p{0.3f, -2.0f, 7.0f};
    expectNear(mast.inverseTransformPoint(mast.transformPoint(p)), p);
    expectNear(mast.inverseTransformDirection(mast.transformDirection(p)), p);
    expectNear(mast.inverseTransformVector(mast.transformVector(p)), p);
    // Round trips would also pass if both directions left out the scale, so these two pin the
    // forward results themselves.
    expectNear(boat.transformDirection({0, 0, 1}), {1, 0, 0});  // rotation only
    expectNear(boat.transformVector({0, 0, 1}), {2, 0, 0});     // rotation and scale
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTarget) {
    Transform& diver = engine.scene().createObject("Diver").transform();
    diver.lookAt(Vec3{0, -5, 5});
    expectNear(diver.forward(), normalized(Vec3{0, -1, 1}));
    // The target lies 5 down and 5 ahead, hence 45°.
    EXPECT_NEAR(diver.eulerAngles().x, 45.0f, 1e-3f);  // looking down is positive pitch
    Quat before = diver.rotation();
    diver.lookAt(diver.position());  // nowhere to look: unchanged
    EXPECT_LT(angle(before, diver.rotation()), 1e-3f);
}

TEST_F(TransformTest, RotateAndTranslateInSelfOrWorldSpace) {
    Transform& t = engine.scene().createObject("T").transform();
    t.setEulerAngles({0, 90, 0});
    t.translate({0, 0, 1});  // along its own forward: +x
    expectNear(t.position(), {1, 0, 0});
    t.translate({0, 0, 1}, Space::World);
    expectNear(t.position(), {1, 0, 1});

    t.rotate({30, 0, 0});  // pitch about its own right axis
    expectNear(t.eulerAngles(), {30, 90, 0}, 1e-3f);
    // A turn about world up adds to the yaw, 90 + 10, and leaves the pitch at 30.
    t.rotate({0, 10, 0}, Space::World);
    expectNear(t.eulerAngles(), {30, 100, 0}, 1e-3f);

    t.setPosition({1, 0, 0});
    t.rotateAround({0, 0, 0}, axis::up, 90);
    // A positive turn about up takes +z to +x, and so +x to -z.
    expectNear(t.position(), {0, 0, -1});
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
    Transform& flag = engine.scene().createObject("Flag", &boat).transform();
    // New children go to the end, after the mast at index 0.
    EXPECT_EQ(flag.siblingIndex(), 1u);
    flag.setAsFirstSibling();
    EXPECT_EQ(boat.child(0), &flag);
    EXPECT_EQ(mast.siblingIndex(), 1u);
    flag.setAsLastSibling();
    EXPECT_EQ(boat.child(1), &flag);
}

}  // namespace
