/*
 * Moves small kinematic spheres and a falling ball through trigger boxes and compares the calls
 * their Recorder wrote down with what should have been heard. Each test builds its own World,
 * places its objects, then alternates changes with frames, and reads the calls after the frame
 * that follows a change. The parameterised test works out the overlap from geometry at every step
 * instead of listing calls, so it also pins the step in which a call arrives.
 */
#include <gtest/gtest.h>

#include "Support.h"

using namespace physics_test;

namespace {

// The diver's camera: a 5 mm kinematic sphere moved by its transform through a static water volume.
TEST(Triggers, ASmallKinematicSphereMovedInAndOutOfAVolumeEntersAndLeavesOnce) {
    World w;
    auto& water = w.box("Water", {0, -5, 0}, {20, 10, 20});
    water.getComponent<BoxCollider>()->setTrigger(true);
    water.setTag("Respawn");
    auto& onWater = World::record(water);
    auto& camera = w.object("Camera", {0, 1, 0});
    camera.addComponent<SphereCollider>(0.005f);
    // Kinematic and without gravity, so the camera goes just where its transform is put.
    Rigidbody& rb = World::body(camera, true, false);
    rb.setInterpolation(RigidbodyInterpolation::Extrapolate);
    rb.setCollisionDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
    auto& onCamera = World::record(camera);
    std::vector<std::string> tags;
    // The tag is read during the call, through the collider handed over; the single entry checked
    // below also shows that the call came once.
    onCamera.onTrigger = [&](Collider& other) { tags.push_back(other.gameObject().tag()); };

    w.frames(3);
    EXPECT_TRUE(onCamera.calls.empty());
    // Each frame jumps 5 cm, ten times the radius, so the sphere can go from wholly above the
    // surface at height 0 to wholly below it with no step that touches the face.
    for (float y = 1.0f; y > -1.0f; y -= 0.05f) {  // down through the surface
        camera.transform().setPosition({0, y, 0});
        w.frames(1);
    }
    w.frames(20);  // staying inside says nothing more
    EXPECT_EQ(onCamera.calls, (std::vector<std::string>{"trigger+ Water"}));
    EXPECT_EQ(onWater.calls, (std::vector<std::string>{"trigger+ Camera"}));
    EXPECT_EQ(tags, std::vector<std::string>{"Respawn"});

    for (float y = -1.0f; y < 1.0f; y += 0.05f) {
        camera.transform().setPosition({0, y, 0});
        w.frames(1);
    }
    EXPECT_EQ(onCamera.calls, (std::vector<std::string>{"trigger+ Water", "trigger- Water"}));
    EXPECT_EQ(onWater.calls, (std::vector<std::string>{"trigger+ Camera", "trigger- Camera"}));
}

TEST(Triggers, LeavingOneVolumeIsHeardBeforeEnteringTheNextInTheSameStep) {
    World w;
    // Above fills heights 0 to 2 and Below fills -2 to 0, so a probe of radius 0.1 at height 1 or
    // -1 is inside one and well clear of the other.
    w.box("Above", {0, 1, 0}, {4, 2, 4}).getComponent<BoxCollider>()->setTrigger(true);
    w.box("Below", {0, -1, 0}, {4, 2, 4}).getComponent<BoxCollider>()->setTrigger(true);
    auto& probe = w.sphere("Probe", {0, 1, 0}, 0.1f);
    World::body(probe, true);
    auto& onProbe = World::record(probe);
    w.frames(1);
    // One move leaves the first box and lands in the second, so a single frame owes both calls and
    // the list shows their order.
    probe.transform().setPosition({0, -1, 0});
    w.frames(1);
    EXPECT_EQ(onProbe.calls,
              (std::vector<std::string>{"trigger+ Above", "trigger- Above", "trigger+ Below"}));
}

TEST(Triggers, ATriggerPushesNothing) {
    World w;
    w.box("Volume", {0, -0.5f, 0}, {10, 1, 10}).getComponent<BoxCollider>()->setTrigger(true);
    auto& ball = w.sphere("Ball", {0, 1, 0});
    World::body(ball);
    auto& onBall = World::record(ball);
    w.frames(60);
    // The volume ends at height -1 and the ball's radius is 0.5, so below -1.5 it is clear of the
    // box; under -2 it has fallen right through.
    EXPECT_LT(ball.transform().position().y, -2.0f);
    EXPECT_EQ(onBall.calls, (std::vector<std::string>{"trigger+ Volume", "trigger- Volume"}));
}

TEST(Triggers, MakingAColliderATriggerTurnsItsContactIntoAnOverlap) {
    // A centre at 0.45 with radius 0.5 starts the ball 5 cm into the floor, so the contact exists
    // without waiting for a fall.
    BallOverFloor w(0.45f);
    w.frames(3);
    ASSERT_EQ(w.onBall.count("enter Floor"), 1);
    // Nothing is moved here: the change of kind alone must end the contact and begin the overlap,
    // both within the next frame.
    w.floorObject.getComponent<BoxCollider>()->setTrigger(true);
    w.frames(1);
    EXPECT_EQ(w.onBall.count("exit Floor"), 1);
    EXPECT_EQ(w.onBall.count("trigger+ Floor"), 1);
}

TEST(Triggers, AVolumeSwitchedOffIsLeftByWhatWasInside) {
    World w;
    auto& volume = w.box("Volume", {0, 0, 0}, {4, 4, 4});
    volume.getComponent<BoxCollider>()->setTrigger(true);
    auto& onVolume = World::record(volume);
    auto& probe = w.sphere("Probe", {0, 0, 0}, 0.1f);
    World::body(probe, true);
    auto& onProbe = World::record(probe);
    w.frames(2);
    // The probe stays where it is, so its exit call can come only from the volume leaving the
    // world.
    volume.setActive(false);
    w.frames(2);
    EXPECT_EQ(onProbe.calls, (std::vector<std::string>{"trigger+ Volume", "trigger- Volume"}));
    // The side that went away hears nothing of it.
    EXPECT_EQ(onVolume.calls, std::vector<std::string>{"trigger+ Probe"});
}

// The camera's 5 mm speck on a path through a trigger box, turning as it goes: every step it hears
// exactly what its overlap with the box is in that step, whichever face it came in by, however deep it
// went and however large the box.
struct PathThroughVolume : Named {
    // Full extents and middle of the box: a height of 15.35 about -7.525 puts the surface at 0.15.
    Vec3 size, centre;
    std::vector<Vec3> path;  // travelled at 1 m/s, one 0.02 s step a frame
    float turn;              // degrees a step about the sideways axis, as the view pitches
};

class VolumePaths : public ::testing::TestWithParam<PathThroughVolume> {};

// Walks the path one step a frame and, after each frame, compares the state last heard with the
// overlap computed for that position. A call that comes a step early or late fails at that step.
TEST_P(VolumePaths, TheSpeckHearsItsOverlapInTheStepItChanges) {
    const PathThroughVolume& c = GetParam();
    constexpr float kRadius = 0.005f;
    World w;
    auto& water = w.box("Water", c.centre, c.size);
    water.getComponent<BoxCollider>()->setTrigger(true);
    auto& camera = w.object("Camera", c.path.front());
    camera.addComponent<SphereCollider>(kRadius);
    World::body(camera, true, false);
    auto& onCamera = World::record(camera);
    // Clamping gives the box point nearest to the centre, which is the centre itself when inside.
    // With the top at 0, a centre at 0.0237 is outside, while one at 0.0037 overlaps although it
    // is still above the face.
    auto overlaps = [&](Vec3 p) {
        const Vec3 half = c.size * 0.5f;
        const Vec3 nearest = glm::clamp(p, c.centre - half, c.centre + half);
        return distance(p, nearest) < kRadius;
    };

    bool heardInside = false;
    int changes = 0, steps = 0;
    float pitch = 0.0f;
    for (std::size_t leg = 1; leg < c.path.size(); ++leg) {
        const Vec3 from = c.path[leg - 1], to = c.path[leg];
        // The division is cut to whole steps: 9.5037 m gives 475. Spreading the leg evenly over
        // that count makes its last step land on the waypoint, at slightly more than 0.02 m a
        // step.
        const int legSteps = static_cast<int>(distance(from, to) / 0.02f);
        for (int i = 1; i <= legSteps; ++i, ++steps) {
            const Vec3 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(legSteps));
            pitch += c.turn;
            camera.transform().setPositionAndRotation(at, euler({pitch, 0.0f, 0.0f}));
            const std::size_t before = onCamera.calls.size();
            w.frames(1);
            // Reads the calls this frame added. With none, heardInside keeps its earlier value;
            // with several, the last one decides while all of them are counted.
            for (std::size_t k = before; k < onCamera.calls.size(); ++k) {
                heardInside = onCamera.calls[k] == "trigger+ Water";
                ++changes;
            }
            ASSERT_EQ(heardInside, overlaps(at)) << "step " << steps << " at height " << at.y;
        }
    }
    // An enter and an exit within one frame could leave heardInside right, but would raise this
    // count above 2.
    EXPECT_EQ(changes, 2) << "one way in and one way out";
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, VolumePaths,
    ::testing::Values(
        PathThroughVolume{{"DownToTheFloorAndBackUp"},
                          {20, 10, 20},
                          {0, -5, 0},
                          {{0.3f, 0.5037f, 0.2f}, {0.3f, -8.4963f, 0.2f}, {0.3f, 0.5037f, 0.2f}},
                          0.0f},
        PathThroughVolume{
            {"InFromBelowOutOfTheTop"}, {20, 10, 20}, {0, -5, 0}, {{0, -11.4963f, 0}, {0, 0.5037f, 0}}, 0.0f},
        PathThroughVolume{{"DeepAndOutOfASide"},
                          {20, 10, 20},
                          {0, -5, 0},
                          {{1, 0.5037f, 1}, {1, -8.4963f, 1}, {10.5037f, -8.4963f, 1}},
                          0.0f},
        // A site 600 m across: its water reaches three times as far.
        PathThroughVolume{{"TurningInABigSitesWater"},
                          {1800, 15.35f, 1800},
                          {0, -7.525f, 0},
                          {{0, 0.5037f, 0.1f}, {0, -8.4963f, 0.1f}, {0, 0.5037f, 0.1f}},
                          2.5f},
        PathThroughVolume{{"TurningInTheLargestSitesWater"},
                          {6000, 15.35f, 6000},
                          {0, -7.525f, 0},
                          {{0, 0.5037f, 0.1f}, {0, -8.4963f, 0.1f}, {0, 0.5037f, 0.1f}},
                          2.5f}),
    caseName);

}  // namespace
