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
    Rigidbody& rb = World::body(camera, true, false);
    rb.setInterpolation(RigidbodyInterpolation::Extrapolate);
    rb.setCollisionDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
    auto& onCamera = World::record(camera);
    std::vector<std::string> tags;
    onCamera.onTrigger = [&](Collider& other) { tags.push_back(other.gameObject().tag()); };

    w.frames(3);
    EXPECT_TRUE(onCamera.calls.empty());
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
    w.box("Above", {0, 1, 0}, {4, 2, 4}).getComponent<BoxCollider>()->setTrigger(true);
    w.box("Below", {0, -1, 0}, {4, 2, 4}).getComponent<BoxCollider>()->setTrigger(true);
    auto& probe = w.sphere("Probe", {0, 1, 0}, 0.1f);
    World::body(probe, true);
    auto& onProbe = World::record(probe);
    w.frames(1);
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
    EXPECT_LT(ball.transform().position().y, -2.0f);
    EXPECT_EQ(onBall.calls, (std::vector<std::string>{"trigger+ Volume", "trigger- Volume"}));
}

TEST(Triggers, MakingAColliderATriggerTurnsItsContactIntoAnOverlap) {
    BallOverFloor w(0.45f);
    w.frames(3);
    ASSERT_EQ(w.onBall.count("enter Floor"), 1);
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
    volume.setActive(false);
    w.frames(2);
    EXPECT_EQ(onProbe.calls, (std::vector<std::string>{"trigger+ Volume", "trigger- Volume"}));
    // The side that went away hears nothing of it.
    EXPECT_EQ(onVolume.calls, std::vector<std::string>{"trigger+ Probe"});
}

}  // namespace
