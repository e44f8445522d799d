/*
 * Checks the small moving props and the spawned particle effects inside a loaded dive scene, where
 * the GameManager and ParticleManager they depend on exist. Props are built through one helper
 * that configures them before they wake; then frames are stepped and their transforms read back.
 * Effects are requested from the ParticleManager and followed through live particle systems,
 * recorded sounds or a handle that turns false once the object is gone.
 */
#include <gtest/gtest.h>

#include "camera/BoatSwing.h"
#include "camera/Bonus.h"
#include "camera/ParticleManager.h"
#include "camera/Rotate.h"
#include "camera/Swing.h"
#include "flow/GameManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "support/DiveScene.h"

using namespace engine;
using testing_support::DiveScene;

namespace {

// A prop on an inactive object, configured, then switched on: the way a scene authors it.
template <class T, class Configure>
T& prop(const char* name, Configure configure) {
    GameObject& go = createObject(name);
    go.setActive(false);
    T& c = go.addComponent<T>();
    configure(c);
    go.setActive(true);
    return c;
}

struct PropsTest : DiveScene {
    void SetUp() override { load(); }
};

TEST_F(PropsTest, ABloodCloudSitsOnTheFishAtFiveTimesItsScale) {
    GameObject& fish = createObject("Fish");
    fish.transform().setPosition({3, -4, 8});
    fish.transform().setLocalScale(Vec3(0.5f));
    ParticleManager& pm = *ParticleManager::ins;
    Transform* cloud =
        pm.createParticle(pm.bloodParticle, fish.transform(), {100, 100, 100}, identityQuat(), 30.0f);
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->parent(), &fish.transform());
    // The cloud is a child of a fish at scale 0.5, so five times that is a world scale of 2.5.
    EXPECT_NEAR(cloud->lossyScale().x, 2.5f, 1e-5f);
    // The position asked for, 100 on each axis, is not used: the cloud is at the fish.
    EXPECT_NEAR(distance(cloud->position(), fish.transform().position()), 0.0f, 1e-5f);
    fish.transform().translate({1, 0, 0}, Space::World);
    EXPECT_NEAR(cloud->position().x, 4.0f, 1e-5f);  // it moves with the fish

    // The raw cloud pointer can't be used once the object is destroyed, but a Ref can still be
    // tested.
    Ref<GameObject> handle = &cloud->gameObject();
    // Stopping at 29.9 s and again at 30.1 s brackets the 30 s life from both sides.
    seconds(29.9f);
    EXPECT_TRUE(handle);
    seconds(0.2f);
    EXPECT_FALSE(handle);
}

TEST_F(PropsTest, SpawnedEffectsAreSilentWithTheSoundsSettingOff) {
    for (int setting : {1, 0}) {
        GameManager::ins->sounds = setting;
        // Sounds from the earlier pass would otherwise be counted again under the second setting.
        audioRecorder().clear();
        ParticleManager& pm = *ParticleManager::ins;
        pm.createParticle(pm.bubbleParticle, {0, -3, 0}, identityQuat(), 2.0f);
        frames(2);
        std::size_t bubbleSounds = 0;
        // A spawned effect plays under its template's name; each match adds one to the count.
        for (const auto& p : audioRecorder().played())
            bubbleSounds += p.source == pm.bubbleParticle->name;
        EXPECT_EQ(bubbleSounds, setting == 1 ? 1u : 0u) << "sounds " << setting;
    }
}

TEST_F(PropsTest, AnEffectIsPlacedWhereAskedAndRemovedAfterItsLife) {
    ParticleManager& pm = *ParticleManager::ins;
    // The scene has particle systems of its own, so the test compares with this count and not with
    // zero.
    const std::size_t before = findObjectsOfType<ParticleSystem>().size();
    pm.createParticle(pm.bubbleParticle, {1, -2, 3}, euler(0, 90, 0), 2.0f);
    auto systems = findObjectsOfType<ParticleSystem>();
    ASSERT_EQ(systems.size(), before + 1);
    seconds(2.1f);
    EXPECT_EQ(findObjectsOfType<ParticleSystem>().size(), before);
    pm.createParticle(nullptr, {0, 0, 0}, identityQuat(), 1.0f);  // no template, nothing happens
}

TEST_F(PropsTest, RotateTurnsSixtyDegreesASecondTimesSpeedAndDirection) {
    Rotate& r = prop<Rotate>("Fan", [](Rotate& r) {
        r.direction = -1;
        r.axis = "y";
    });
    frames(30, 0.02f);  // 0.6 s
    // Minus 36 degrees reads back as 324, because Euler angles come out between 0 and 360.
    EXPECT_NEAR(r.transform().eulerAngles().y, 360.0f - 36.0f, 0.05f);
}

TEST_F(PropsTest, RotateWithAnUpperCaseAxisLogsOnEveryTickAndStandsStill) {
    Rotate& r = prop<Rotate>("Fan", [](Rotate& r) { r.axis = "Y"; });
    // Cleared so that the count below covers just these five frames, one error for each.
    log.clear();
    frames(5);
    EXPECT_EQ(log.texts(log::Level::Error).size(), 5u);
    EXPECT_TRUE(log.contains(log::Level::Error, "Axis must be lowercase: x,y,z"));
    EXPECT_EQ(r.transform().rotation(), identityQuat());
}

TEST_F(PropsTest, PropsStopOnceTheDiveHasEndedAndResumeIfItLeavesThoseStates) {
    Rotate& r = prop<Rotate>("Fan", [](Rotate&) {});
    Swing& s = prop<Swing>("Weed", [](Swing&) {});
    // A few frames first, so the pose that must hold still is one the props have already moved to.
    frames(3);
    const Quat turned = r.transform().rotation();
    const Vec3 at = s.transform().position();
    for (auto state :
         {GameManager::GameState::LevelCompletedAnimation, GameManager::GameState::LevelFailed}) {
        GameManager::ins->gameState = state;
        frames(10);
        EXPECT_EQ(r.transform().rotation(), turned);
        EXPECT_EQ(s.transform().position(), at);
    }
    // Paused is not one of the two end states, so the fan turns again.
    GameManager::ins->gameState = GameManager::GameState::Paused;
    frames(2);
    EXPECT_NE(r.transform().rotation(), turned);
}

TEST_F(PropsTest, SwingsFirstLegRunsAgainstItsDirection) {
    Swing& s = prop<Swing>("Weed", [](Swing& s) {
        s.speed = 2.0f;
        s.duration = 1.0f;
        s.axis = "x";
    });
    s.transform().setEulerAngles({0, 90, 0});  // its own x axis is the world's -z
    const Vec3 start = s.transform().position();
    seconds(1.0f, 0.02f);
    const Vec3 first = s.transform().position() - start;
    EXPECT_NEAR(first.z, 2.0f, 0.05f);  // against its x axis, along world +z
    EXPECT_NEAR(first.x, 0.0f, 1e-4f);
    seconds(1.0f, 0.02f);
    // The second leg runs back for the same second. At 2 m/s a tick moves 0.04 m, so the tolerance
    // allows for being about two ticks out.
    EXPECT_NEAR(distance(s.transform().position(), start), 0.0f, 0.1f);
}

TEST_F(PropsTest, BoatSwingRocksPitchAndRollWithThePhysicsTicks) {
    BoatSwing& b = prop<BoatSwing>("Dinghy", [](BoatSwing&) {});
    float maxPitch = 0.0f;
    // Four seconds of ticks outlast the half wave of sin t, about 3.14 s, at whose end the pitch
    // peaks.
    for (int i = 0; i < 50 * 4; ++i) {
        frames(1, 0.02f);
        float pitch = b.transform().localEulerAngles().x;
        // A backward tilt reads as nearly 360 and would win the maximum if it were not made
        // negative.
        if (pitch > 180.0f) pitch -= 360.0f;
        maxPitch = std::max(maxPitch, pitch);
        EXPECT_NEAR(b.transform().localEulerAngles().y, 0.0f, 1e-3f);
    }
    // Increments of 0.05 sin t at fifty ticks a second peak near 2 * 2.5 degrees above the start.
    EXPECT_GT(maxPitch, 3.5f);
    EXPECT_LT(maxPitch, 5.5f);
}

TEST_F(PropsTest, APickedUpBonusKeepsSpinningAndGoesOnceItIsAboveTwenty) {
    Camera* eye = Camera::main();
    ASSERT_NE(eye, nullptr);
    Bonus& bonus = prop<Bonus>("Pearl", [](Bonus& b) { b.randomRotation = false; });
    bonus.transform().setPosition({0, -5, 5});
    Ref<GameObject> handle = &bonus.gameObject();
    frames(1);
    bonus.startPickupAnimation();
    float lastYaw = bonus.transform().eulerAngles().y;
    int frame = 0;
    // The cap ends the loop if the bonus never goes, so that the test fails instead of hanging.
    while (handle && frame < 200) {
        frames(1);
        ++frame;
        // An object switched off or already marked for destruction may still be reachable, but is
        // not held to the spin and height checks.
        if (handle && handle->activeSelf() && !handle->isDestroying()) {
            const float yaw = bonus.transform().eulerAngles().y;
            EXPECT_NE(yaw, lastYaw);
            lastYaw = yaw;
            // The height is tested once a frame, so the bonus can pass 20 by one frame's travel,
            // 50 / 60 or about 0.83 m.
            EXPECT_LE(bonus.transform().position().y, 20.0f + 50.0f / 60.0f + 1e-3f);
        }
    }
    EXPECT_FALSE(handle);
    EXPECT_LT(frame, 40);  // 25 m up at 50 m/s is about half a second
}

}  // namespace
