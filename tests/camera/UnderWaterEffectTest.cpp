/*
 * Tests the underwater camera effect from water detection through to the copies it issues for the
 * picture. Most tests use a small pool scene: a helper builds a camera object, the test moves it
 * or steps frames, and the results are read from the effect's getters, the log lines of crossings,
 * the recorded sounds and the recorded render commands. The picture tests start from a camera
 * already under water and follow textures from one copy to the next. The last group repeats the
 * main checks on the real dive scene, moving the player instead of the camera.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "camera/UnderWaterEffect.h"
#include "flow/Game.h"
#include "flow/Level.h"
#include "platform/app/Systems.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Blit.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "support/DiveScene.h"
#include "support/GameGlobals.h"

using namespace engine;
using Mode = UnderWaterEffect::WaterDetectionMode;
using testing_support::DiveScene;

namespace {

// Crossings are counted by these exact log lines, so a change of wording where they are logged
// breaks the counts here.
constexpr const char* kUnder = "Camera under water";
constexpr const char* kOut = "Camera out of water";

// How often the effect told the game of a crossing.
int infoLines(const log::Capture& log, const char* line) {
    const auto lines = log.texts(log::Level::Info);
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

ShaderPtr shader(const char* name) {
    return std::make_shared<Shader>(name);
}

AudioClipPtr clip(const char* name) {
    // The samples are silent because the tests look at the clip's name, not its sound.
    return std::make_shared<AudioClip>(name, 100, std::vector<float>(10, 0.0f));
}

WaterClass record(const char* name, const char* tag, LayerMask layer = layers::maskOf(layers::kWater)) {
    WaterClass w;
    w.waterName = name;
    w.waterTag = tag;
    w.waterLayer = layer;
    return w;
}

// A small pool: a Game to tell, physics, audio and rendering, and cameras built the way a scene builds
// them (configured while inactive, then switched on).
struct Pool : ::testing::Test {
    // Members are built in this order and destroyed in reverse. The log capture is ready before
    // the engine exists and outlives it, and systems takes a reference to the engine, so it has to
    // come after.
    testing_support::GameGlobals globals;
    log::Capture log;
    Engine engine;
    app::HeadlessSystems systems{engine};

    Pool() {
        // Game::ins needs a live Game for the effect to tell of its crossings; told counts the
        // lines that result.
        engine.scenes().add("Pool", 0, [](Scene& s) { s.createObject("Game").addComponent<Game>(); });
        engine.loadSceneNow("Pool");
        // Drops sounds recorded before the test body, so the tests can index the list from zero.
        audioRecorder().clear();
    }
    // The screen size is global state, so it is put back for whichever test runs next.
    ~Pool() override { screen::setSize(1920, 1080); }

    // Builds an eye while inactive, so the effect wakes at setActive(true) with its camera, audio
    // source and settings in place. The shaders are filled in before configure runs, which lets a
    // test replace one or set it to null. Passing false for withCamera leaves the camera out.
    template <class Configure>
    UnderWaterEffect& eye(Vec3 at, Configure configure, bool withCamera = true) {
        GameObject& go = createObject("Eye");
        go.setActive(false);
        go.transform().setPosition(at);
        // The place and size of the drops quad are worked out from this near clip distance, and
        // the drops test uses the same 0.03.
        if (withCamera) go.addComponent<Camera>().nearClip = 0.03f;
        go.addComponent<AudioSource>();
        auto& e = go.addComponent<UnderWaterEffect>();
        e.SrBlur = shader("Test/Blur");
        e.SrEdge = shader("Test/Edge");
        e.SrFisheye = shader("Test/Fisheye");
        e.SrVortex = shader("Test/Vortex");
        e.SrQuad = shader("Test/Drops");
        configure(e);
        go.setActive(true);
        return e;
    }
    // A trigger volume of water whose top is at `top`.
    GameObject& water(const char* name, const char* tag, Vec3 centre, float top, int layer = layers::kWater) {
        GameObject& go = createObject(name);
        go.setTag(tag);
        go.setLayer(layer);
        // The box is centred, so its height is twice the distance from centre to top: a centre at
        // -5 and a top at 0 give 10, reaching from -10 to 0.
        const float height = 2.0f * (top - centre.y);
        go.transform().setPosition(centre);
        go.addComponent<BoxCollider>(Vec3(20.0f, height, 20.0f)).setTrigger(true);
        return go;
    }
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i)
            engine.frame(dt);
    }
    int told(const char* line) const { return infoLines(log, line); }
    // The fallback of -1 keeps a bump that was never set from passing for a bump of 0. The quad
    // must exist: a test that has no drops can't call this.
    static float bump(const UnderWaterEffect& e) {
        return e.getQuadDrops()->getComponent<MeshRenderer>()->material().getFloat(UnderWaterEffect::kBumpAmt,
                                                                                   -1.0f);
    }
};

// ---- detection ----

struct LineCastCase {
    const char* label;
    Mode mode;
};

class LineCasts : public Pool, public ::testing::WithParamInterface<LineCastCase> {};

TEST_P(LineCasts, TheFirstBodyOfWaterAboveTheCameraHoldsItAndTheNextRecordIsNotAsked) {
    // The name and the tag both match the first record, so one pool serves the cast by tag and the
    // cast by name.
    water("Lagoon", "Respawn", {0, -5, 0}, 0.0f);
    UnderWaterEffect& e = eye({0, -1, 0}, [](UnderWaterEffect& e) {
        e.detectionMode = GetParam().mode;
        // The second record's layer holds nothing: asked, its cast would miss and call the camera out.
        e.waters = {record("Lagoon", "Respawn"), record("Pond", "Pond", layers::maskOf(7))};
    });
    // Five frames under water must still give a single line, since a crossing is told when the
    // state changes and not on each cast.
    frames(5);
    EXPECT_TRUE(e.isUnderWater());
    EXPECT_EQ(e.getWaterIndex(), 0);
    EXPECT_EQ(told(kUnder), 1);
    EXPECT_EQ(told(kOut), 0);

    e.transform().setPosition({0, 2, 0});
    frames(2);
    EXPECT_FALSE(e.isUnderWater());
    EXPECT_EQ(told(kOut), 1);
}

TEST_P(LineCasts, WaterThatIsNotTheRecordsChangesNothingAndNoWaterAtAllIsOutOfIt) {
    water("Lagoon", "Respawn", {0, -5, 0}, 0.0f);
    UnderWaterEffect& e = eye({0, -1, 0}, [](UnderWaterEffect& e) {
        e.detectionMode = GetParam().mode;
        // Starting in the water lets the test tell an unchanged state from one that was set to
        // out.
        e._start = UnderWaterEffect::StartMode::inTheWater;
        e.waters = {record("Lake", "Lake")};
    });
    frames(3);
    EXPECT_TRUE(e.isUnderWater()) << "a cast meeting other water says nothing";
    // The box is 20 wide around x = 0 and so ends at x = 10.
    e.transform().setPosition({50, -1, 0});  // beyond the lagoon: the cast meets nothing
    frames(1);
    EXPECT_FALSE(e.isUnderWater());
    EXPECT_EQ(told(kOut), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, LineCasts,
                         ::testing::Values(LineCastCase{"Tag", Mode::RayCastHit_Tag},
                                           LineCastCase{"Name", Mode::RayCastHit_Name}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Pool, LineCastModesFillEmptyWaterLayersAndKeepOtherLayersFromBumpingIntoTheWater) {
    UnderWaterEffect& e = eye({0, 5, 0}, [](UnderWaterEffect& e) {
        e.detectionMode = Mode::RayCastHit_Tag;
        e.waters = {record("Water", "Respawn", layers::kNone)};
    });
    // No frame has run, so the empty mask was filled in as the object woke.
    EXPECT_EQ(e.waters[0].waterLayer, layers::maskOf(layers::kWater));
    // A sample of layers up to 29 must ignore the water, while 30 must not, which fixes the upper
    // end of the range.
    for (int layer : {0, 1, 17, 29})
        EXPECT_TRUE(physics::getIgnoreLayerCollision(layers::kWater, layer)) << layer;
    EXPECT_FALSE(physics::getIgnoreLayerCollision(layers::kWater, 30));
}

struct HeightCase {
    int startWaterID;
    float y;
    bool under;
};

class Heights : public Pool, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(Heights, TheCameraIsUnderWaterOnlyStrictlyBelowTheSurface) {
    const HeightCase c = GetParam();
    UnderWaterEffect& e = eye({0, 10, 0}, [&](UnderWaterEffect& e) {
        e.detectionMode = Mode::HeightOfWaterSurface;
        e.startWaterID = c.startWaterID;
        // Two different heights show which record is measured against: y = -3 is below the first
        // surface at 0.5 but level with the second, and so counts as out for id 1.
        e.waters = {WaterClass{}, WaterClass{}};
        e.waters[0].waterHeight = 0.5f;
        e.waters[1].waterHeight = -3.0f;
    });
    // This frame runs above both surfaces, so the dive that follows is a real crossing.
    frames(1);
    // Down from above, then up to the case's height.
    e.transform().setPosition({0, -20, 0});
    frames(1);
    // At -20 the camera is below both surfaces. Each case then starts under water, and a false
    // result means that it came out and not that nothing happened.
    ASSERT_TRUE(e.isUnderWater());
    e.transform().setPosition({0, c.y, 0});
    frames(1);
    EXPECT_EQ(e.isUnderWater(), c.under);
    // An id of 7 with two records becomes 1, so that case is measured against the surface at -3.
    EXPECT_EQ(e.getWaterIndex(), std::clamp(c.startWaterID, 0, 1));
}

INSTANTIATE_TEST_SUITE_P(Surfaces, Heights,
                         ::testing::Values(HeightCase{0, 0.49f, true}, HeightCase{0, 0.5f, false},
                                           HeightCase{0, 0.51f, false}, HeightCase{1, -3.0f, false},
                                           HeightCase{1, -3.1f, true},
                                           HeightCase{7, -3.1f, true}));  // an id past the list: the last

TEST_F(Pool, EnteringTwiceTellsTheGameOnceAndTheRecordIndexIsClamped) {
    UnderWaterEffect& e = eye({0, 5, 0}, [](UnderWaterEffect& e) {
        e.detectionMode = Mode::HeightOfWaterSurface;
        e.waters = {WaterClass{}, WaterClass{}};
        e.waters[0].waterHeight = -100.0f;
    });
    ASSERT_NE(Game::ins, nullptr);
    // With two records the index 9 is held to 1, the last one. The repeated call finds the state
    // already set and tells the game nothing more.
    e.EnableWater(true, 9);
    e.EnableWater(true, 9);
    EXPECT_TRUE(e.isUnderWater());
    EXPECT_EQ(e.getWaterIndex(), 1);
    EXPECT_EQ(told(kUnder), 1);
    // A negative index is held to 0 in the same way, and the second exit is again silent.
    e.EnableWater(false, -4);
    e.EnableWater(false, 0);
    EXPECT_FALSE(e.isUnderWater());
    EXPECT_EQ(e.getWaterIndex(), 0);
    EXPECT_EQ(told(kOut), 1);
}

TEST_F(Pool, WithoutWaterNothingIsDetectedAndNothingChanges) {
    UnderWaterEffect& e = eye({0, -50, 0}, [](UnderWaterEffect& e) {
        e.detectionMode = Mode::HeightOfWaterSurface;
        e._start = UnderWaterEffect::StartMode::inTheWater;
    });
    frames(2);
    // With no records there is nothing to be in, so neither the start mode nor this direct call
    // puts the camera under water.
    e.EnableWater(true, 0);
    EXPECT_FALSE(e.isUnderWater());
    EXPECT_EQ(told(kUnder), 0);
}

struct TriggerCase {
    const char* label;
    Mode mode;
    // Each case fills in the field that its mode compares: the tag for one, the name for the
    // other.
    WaterClass sea, lake;
};

class Triggers : public Pool, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(Triggers, TheCamerasSpeckOfABodyFindsTheVolumeAndLeavingReportsTheFirstRecord) {
    water("Sea", "Respawn", {0, -5, 0}, 0.0f);
    water("Lake", "Lake", {100, -5, 0}, 0.0f);
    // This water is a trigger volume like the others, but neither record describes it.
    water("Puddle", "Untagged", {-100, -5, 0}, 0.0f);
    UnderWaterEffect& e = eye({100, 3, 0}, [](UnderWaterEffect& e) {
        e.detectionMode = GetParam().mode;
        e.waters = {GetParam().sea, GetParam().lake};
    });
    // The helper adds no body or sphere, so the effect gave itself both as it woke. The water
    // volumes are triggers, and a body on the camera's side is what lets physics report entering
    // and leaving them.
    auto* body = e.getComponent<Rigidbody>();
    auto* sphere = e.getComponent<SphereCollider>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(body->useGravity());
    EXPECT_EQ(body->interpolation(), RigidbodyInterpolation::Extrapolate);
    EXPECT_EQ(body->collisionDetectionMode(), CollisionDetectionMode::ContinuousSpeculative);
    // With a radius of five millimetres the contact comes almost exactly where the camera point
    // meets the surface.
    EXPECT_FLOAT_EQ(sphere->radius(), 0.005f);
    // The water is the trigger of the pair, so the camera's own sphere can stay an ordinary
    // collider.
    EXPECT_FALSE(sphere->isTrigger());
    // Records are numbered by their place in the list, and the lake is the second.
    EXPECT_EQ(e.waters[1].automaticWaterID, 1);

    frames(2);
    EXPECT_FALSE(e.isUnderWater());
    // Down into the lake and not the sea, so that index 1 proves the matching record was found and
    // not just the first.
    e.transform().setPosition({100, -1, 0});
    frames(2);
    EXPECT_TRUE(e.isUnderWater());
    EXPECT_EQ(e.getWaterIndex(), 1);
    e.transform().setPosition({100, 3, 0});
    frames(2);
    EXPECT_FALSE(e.isUnderWater());
    EXPECT_EQ(e.getWaterIndex(), 0);

    e.transform().setPosition({-100, -1, 0});  // water the records do not know
    frames(2);
    EXPECT_FALSE(e.isUnderWater());
    // Both lines come from the lake; entering and meeting the unknown puddle added none.
    EXPECT_EQ(told(kUnder), 1);
    EXPECT_EQ(told(kOut), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Triggers,
    ::testing::Values(TriggerCase{"Tag", Mode::Collision_Tag, record("", "Respawn"), record("", "Lake")},
                      TriggerCase{"Name", Mode::Collision_Name, record("Sea", ""), record("Lake", "")}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Pool, WithoutACameraTheEffectSaysSoAndStaysOff) {
    UnderWaterEffect& e = eye(
        {0, -5, 0},
        [](UnderWaterEffect& e) {
            e.detectionMode = Mode::HeightOfWaterSurface;
            e.waters = {WaterClass{}};
        },
        false);
    frames(2);
    EXPECT_TRUE(e.hasError());
    EXPECT_FALSE(e.enabled());
    // At y = -5 a working effect would report water here, so false shows that detection did not
    // run.
    EXPECT_FALSE(e.isUnderWater());
    EXPECT_TRUE(
        log.contains(log::Level::Error,
                     "For the code to function properly, it must be associated with an object that has the "
                     "camera component."));
}

TEST_F(Pool, EachShaderThatCannotRunIsNamedAndWithoutTheQuadShaderThereAreNoDrops) {
    UnderWaterEffect& e = eye({0, 5, 0}, [](UnderWaterEffect& e) {
        // One shader is missing and the other is there but marked unsupported; both are reported
        // in the same words.
        e.SrEdge = nullptr;
        e.SrQuad = std::make_shared<Shader>("Test/Drops", false);
        e.waters = {WaterClass{}};
    });
    const auto errors = log.texts(log::Level::Error);
    // The whole list is compared, so an extra error or a change in the order of the shader checks
    // also fails.
    EXPECT_EQ(errors,
              (std::vector<std::string>{"Shader 'SrEdge' not supported", "Shader 'SrQuad' not supported"}));
    EXPECT_FALSE(e.areDropsEnabled());
    EXPECT_EQ(e.getQuadDrops(), nullptr);
    EXPECT_EQ(e.transform().find("QuadDrops"), nullptr);
}

// ---- drops, sounds, animation ----

TEST_F(Pool, LeavingTheWaterRunsTheDropsFromFortyDownToNothingInTwoSeconds) {
    UnderWaterEffect& e = eye({0, -1, 0}, [](UnderWaterEffect& e) {
        e.detectionMode = Mode::HeightOfWaterSurface;
        e.waters = {WaterClass{}};
        e.waterDropsTexture = std::make_shared<Texture>("Drops", 4, 4);
    });
    GameObject* quad = e.getQuadDrops();
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(&quad->transform().parent()->gameObject(), &e.gameObject());
    // With the near clip at 0.03 the distance is 1.75 * 0.05 = 0.0875 and the scale 1.6 * 0.16 =
    // 0.256. Both grow with the near clip, which keeps the quad beyond it.
    EXPECT_NEAR(quad->transform().localPosition().z, (0.03f * 25.0f + 1.0f) * 0.05f, 1e-6f);
    EXPECT_NEAR(quad->transform().localScale().x, (0.03f * 20.0f + 1.0f) * 0.16f, 1e-6f);
    const Material& m = quad->getComponent<MeshRenderer>()->material();
    EXPECT_EQ(m.shader(), "Test/Drops");
    EXPECT_EQ(m.getTexture(UnderWaterEffect::kBumpMap), e.waterDropsTexture);

    frames(2);
    ASSERT_TRUE(e.isUnderWater());
    EXPECT_FLOAT_EQ(bump(e), 0.0f);
    e.transform().setPosition({0, 1, 0});
    frames(1);  // leaves, and the first 0.02 s of drops run
    // Forty over two seconds is 20 a second, so one frame of 0.02 s takes off 0.4.
    EXPECT_NEAR(bump(e), 40.0f - 0.4f, 1e-3f);
    // With the frame before, this makes 50 frames or one second, and half of the forty is left.
    frames(49);  // one second in
    EXPECT_NEAR(bump(e), 20.0f, 1e-2f);
    EXPECT_NEAR(m.getTextureOffset(UnderWaterEffect::kBumpMap).y, -0.2f, 1e-3f);
    EXPECT_TRUE(e.isCameOutOfTheWater());
    // In total 101 frames or 2.02 s have passed, one frame beyond the end so that rounding in the
    // summed time can't leave a remainder.
    frames(51);
    EXPECT_FLOAT_EQ(bump(e), 0.0f);
    EXPECT_FLOAT_EQ(e.getTimerDrops(), 0.0f);
    EXPECT_FALSE(e.isCameOutOfTheWater());

    // The quad shows only while the camera does.
    e.getComponent<Camera>()->setEnabled(false);
    frames(1);
    EXPECT_FALSE(quad->activeSelf());
}

TEST_F(Pool, TheSplashesAndTheUnderwaterLoopFollowTheCrossingsAndStopWithTheEffect) {
    UnderWaterEffect& e = eye({0, 1, 0}, [](UnderWaterEffect& e) {
        e.detectionMode = Mode::HeightOfWaterSurface;
        e.waters = {WaterClass{}};
        e.soundToEnter = clip("splash");
        e.soundToExit = clip("drip");
        e.underWaterSound = clip("hum");
        e.audioSourceVolume = 0.7f;
    });
    // The loop sits on a child object with its own source, so switching the child on and off
    // starts and stops the hum without touching the splashes.
    Transform* loop = e.transform().find("UnderWaterSound");
    ASSERT_NE(loop, nullptr);
    EXPECT_FALSE(loop->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(e.getComponent<AudioSource>()->volume, 0.7f);
    frames(2);
    EXPECT_TRUE(audioRecorder().played().empty());

    e.transform().setPosition({0, -1, 0});
    frames(1);
    // One crossing plays two sounds, and the order is checked: the splash from the eye first, then
    // the loop.
    ASSERT_EQ(audioRecorder().played().size(), 2u);
    EXPECT_EQ(audioRecorder().played()[0].clip, "splash");
    EXPECT_EQ(audioRecorder().played()[0].source, "Eye");
    EXPECT_FLOAT_EQ(audioRecorder().played()[0].volume, 0.7f);
    EXPECT_EQ(audioRecorder().played()[1].clip, "hum");
    EXPECT_TRUE(audioRecorder().played()[1].loop);

    e.transform().setPosition({0, 1, 0});
    frames(1);
    EXPECT_EQ(audioRecorder().played().back().clip, "drip");
    EXPECT_FALSE(loop->gameObject().activeSelf());

    // Back under water, so that the loop is running when the effect is switched off.
    e.transform().setPosition({0, -1, 0});
    frames(1);
    e.setEnabled(false);
    // No frame passes in between, so it is the disabling itself that silences the loop.
    EXPECT_FALSE(loop->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(e.getTimerDrops(), 0.0f);
}

struct VisibilityCase {
    float visibility;
    int iterations;
};

class Visibility : public Pool, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(Visibility, ClearerWaterBlursInFewerAndFinerPasses) {
    const VisibilityCase c = GetParam();
    UnderWaterEffect& e = eye({0, -1, 0}, [&](UnderWaterEffect& e) {
        e.detectionMode = Mode::HeightOfWaterSurface;
        e.waters = {WaterClass{}};
        e.waters[0].visibility = c.visibility;
    });
    frames(2);
    ASSERT_TRUE(e.isUnderWater());
    EXPECT_EQ(e.getInteractions(), c.iterations);
    // Visibility 7 gives a spread of 0.545, and 15 gives 0.025.
    EXPECT_NEAR(e.getBlurSpread(), 1.0f - 0.065f * c.visibility, 1e-6f);
    // One fisheye, one wash, one vortex, one down-sample, the blur passes, one copy to the screen.
    EXPECT_EQ(frameRecord().copies().size(), static_cast<std::size_t>(5 + c.iterations));
}

INSTANTIATE_TEST_SUITE_P(Waters, Visibility,
                         ::testing::Values(VisibilityCase{7.0f, 4}, VisibilityCase{15.0f, 1},
                                           VisibilityCase{19.0f, 0}));

TEST_F(Pool, TheDistortionEasesTowardsItsWobbleAtHalfTheFrameStep) {
    UnderWaterEffect& e = eye({0, -1, 0}, [](UnderWaterEffect& e) {
        e.detectionMode = Mode::HeightOfWaterSurface;
        e.waters = {WaterClass{}};
    });
    frames(10);
    // The values are kept before one more frame, because each new value is worked out from the
    // last.
    const float sx = e.getStrengthX(), sy = e.getStrengthY(), angle = e.getAngleVortex();
    const Vec2 centre = e.getCenterVortex();
    EXPECT_GT(sx, 0.0f);
    frames(1);
    const WaterClass w;
    // The time is read after the frame, so it is the time the effect used. A step of 0.5 * 0.02 =
    // 0.01 closes a hundredth of the gap to the target. The default record w has the same speeds
    // and strengths as the one given to the effect.
    const float t = 2.0f * w.distortionSpeed * engine::time(), k = 0.5f * 0.02f;
    // Adding one and halving moves the sine into 0 to 1, so the strength aims between nothing and
    // the full fisheye distortion and never below zero.
    EXPECT_NEAR(e.getStrengthX(), sx + (0.5f * (std::sin(t) + 1.0f) * w.fisheyeDistortion - sx) * k, 1e-6f);
    EXPECT_NEAR(e.getStrengthY(), sy + (0.5f * (std::sin(0.618f * t) + 1.0f) * w.fisheyeDistortion - sy) * k,
                1e-6f);
    // The vortex target keeps the sine's sign, so it swings both ways, by up to ten times the
    // vortex distortion. Its factor of 0.75 keeps it out of step with the fisheye.
    EXPECT_NEAR(e.getAngleVortex(), angle + (10.0f * std::sin(0.75f * t) * w.vortexDistortion - angle) * k,
                1e-6f);
    // The centre wobbles about the middle, 0.5. Its x target reaches from -0.8 to 1.8, beyond the
    // picture, while the y target below stays between 0.05 and 0.95.
    EXPECT_NEAR(e.getCenterVortex().x, centre.x + (1.3f * std::sin(t) + 0.5f - centre.x) * k, 1e-6f);
    EXPECT_NEAR(e.getCenterVortex().y, centre.y + (0.45f * std::sin(0.66f * t) + 0.5f - centre.y) * k, 1e-6f);

    // Out and back in starts the distortion from rest.
    e.EnableWater(false, 0);
    e.EnableWater(true, 0);
    EXPECT_EQ(e.getStrengthX(), 0.0f);
    EXPECT_EQ(e.getAngleVortex(), 0.0f);
    EXPECT_EQ(e.getCenterVortex(), Vec2(0.5f, 0.5f));
}

// ---- the picture ----

struct Chain : Pool {
    UnderWaterEffect* effect = nullptr;
    // Kept in the fixture so that tests can compare what reaches the shaders with what was
    // configured; the effect has its own copy in its list.
    WaterClass water;
    Chain() {
        water.waterColor = {0.1f, 0.4f, 0.5f, 0.25f};
        water.colorIntensity = 0.6f;
        effect = &eye({0, -1, 0}, [this](UnderWaterEffect& e) {
            e.detectionMode = Mode::HeightOfWaterSurface;
            e.waters = {water};
        });
        frames(30);  // long enough for the wobble to be under way
    }
    // Runs the effect alone on `source` and returns its copies.
    std::vector<RenderCommand> run(RenderTexture source) {
        // Calls the effect directly, without a frame, so the wobble keeps the values of the last
        // frame and the getters still match the parameters recorded. Clearing first leaves just
        // this call's commands, and the result is a copy that later frames don't alter.
        detail::frameRecordForWriting().commands.clear();
        RenderTexture out = RenderTexture::screen();
        effect->onRenderImage(source, out);
        return frameRecord().commands;
    }
};

TEST_F(Chain, EveryCopyCarriesItsParametersAndHandsItsPictureToTheNext) {
    const auto copies = frameRecord().copies();
    // Five fixed copies and four blur passes. The list comes from the last frame that the fixture
    // ran, not from run.
    ASSERT_EQ(copies.size(), 9u);
    // The first command of the frame drew the camera's view, and its destination is the picture
    // the effect must start from.
    const RenderTexture& drawn = frameRecord().commands.front().destination;
    EXPECT_EQ(copies[0]->source.id(), drawn.id());
    // Starts at 1 because the first copy reads the full-size view; from there on the picture is
    // half of 1920 by 1080.
    for (std::size_t i = 1; i < copies.size(); ++i) {
        EXPECT_EQ(copies[i]->source.id(), copies[i - 1]->destination.id()) << "copy " << i;
        EXPECT_EQ(copies[i]->source.width(), 960) << "copy " << i;
        EXPECT_EQ(copies[i]->source.height(), 540) << "copy " << i;
    }

    const float sx = effect->getStrengthX(), sy = effect->getStrengthY();
    ASSERT_TRUE(copies[0]->material);
    EXPECT_EQ(copies[0]->material->shader(), "Test/Fisheye");
    const Vec4 intensity = copies[0]->material->getVector(UnderWaterEffect::kIntensity);
    EXPECT_NEAR(intensity.x, sx * 0.15625f, 1e-7f);  // 1920 / 1080 is a whole 1
    EXPECT_NEAR(intensity.y, sy * 0.15625f, 1e-7f);
    EXPECT_EQ(intensity.z, intensity.x);
    EXPECT_EQ(intensity.w, intensity.y);

    ASSERT_TRUE(copies[1]->material);
    const Material& wash = *copies[1]->material;
    EXPECT_EQ(copies[1]->pass, 4);
    EXPECT_FLOAT_EQ(wash.getFloat(UnderWaterEffect::kBgFade), 0.6f);
    EXPECT_TRUE(wash.hasProperty(UnderWaterEffect::kSampleDistance));
    // The fallback of 1 makes a value that was never set fail a check for 0, here and for the
    // threshold.
    EXPECT_FLOAT_EQ(wash.getFloat(UnderWaterEffect::kSampleDistance, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(wash.getFloat(UnderWaterEffect::kThreshold, 1.0f), 0.0f);
    EXPECT_EQ(wash.getColor(UnderWaterEffect::kBgColor), water.waterColor);

    ASSERT_TRUE(copies[2]->material);
    const Material& turn = *copies[2]->material;
    const float degrees = effect->getAngleVortex();
    const Vec2 centre = effect->getCenterVortex();
    EXPECT_NE(degrees, 0.0f);
    // The shader is given radians: the factor is pi / 180, so 90 degrees would be about 1.5708.
    EXPECT_FLOAT_EQ(turn.getFloat(UnderWaterEffect::kAngle), degrees * 0.017453292f);
    EXPECT_EQ(turn.getVector(UnderWaterEffect::kCenterRadius), Vec4(centre.x, centre.y, 1.0f, 1.0f));
    const Mat4 rotation = turn.getMatrix(UnderWaterEffect::kRotationMatrix);
    // Turning the x axis and measuring where it points recovers the angle held in the matrix, sign
    // included.
    const Vec4 x = rotation * Vec4(1, 0, 0, 0);
    EXPECT_NEAR(std::atan2(x.y, x.x), degrees * kDeg2Rad, 1e-5f);  // a turn about the view axis
    EXPECT_NEAR((rotation * Vec4(0, 0, 1, 0)).z, 1.0f, 1e-6f);

    // The down-sample reads four diagonal neighbours at a distance of 1, using the same blur
    // shader as the passes after it.
    EXPECT_EQ(copies[3]->taps, 4);
    EXPECT_EQ(copies[3]->destination.depthBits(), 0);
    EXPECT_EQ(copies[3]->offsets, (std::array<Vec2, 4>{Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)}));
    ASSERT_TRUE(copies[3]->material);
    EXPECT_EQ(copies[3]->material->shader(), "Test/Blur");
    for (int i = 0; i < 4; ++i) {
        const RenderCommand& pass = *copies[4 + static_cast<std::size_t>(i)];
        // The first pass reaches 0.5 from the centre and each later one a blur spread further. A
        // spread of 0.4 would give 0.5, 0.9, 1.3 and 1.7.
        const float o = effect->getBlurSpread() * static_cast<float>(i) + 0.5f;
        EXPECT_EQ(pass.taps, 4);
        EXPECT_EQ(pass.offsets, (std::array<Vec2, 4>{Vec2(-o, -o), Vec2(-o, o), Vec2(o, o), Vec2(o, -o)}))
            << "pass " << i;
    }
    // The last copy has no material: it just brings the blurred picture to the screen.
    EXPECT_TRUE(copies[8]->destination.isScreen());
    EXPECT_FALSE(copies[8]->material);
    // Each temporary texture has to be given back by the end of the frame, or the number in use
    // would grow with each one drawn.
    EXPECT_EQ(RenderTexture::temporariesInUse(), 0);
}

TEST_F(Chain, TheFisheyeWidensOnlyByTheWholeNumberRatioOfTheScreen) {
    // The ratio is a division of whole numbers: 1920 / 1080 is cut from 1.78 to 1, and 2340 / 1080
    // from 2.17 to 2.
    for (auto [width, height, aspect] :
         {std::tuple{1920, 1080, 1.0f}, std::tuple{2340, 1080, 2.0f}, std::tuple{1080, 1080, 1.0f}}) {
        const auto commands = run(RenderTexture(width, height));
        ASSERT_FALSE(commands.empty());
        ASSERT_TRUE(commands[0].material);
        EXPECT_NEAR(commands[0].material->getVector(UnderWaterEffect::kIntensity).x,
                    effect->getStrengthX() * aspect * 0.15625f, 1e-7f)
            << width << "x" << height;
        // The working size comes from the source, so a picture 2340 wide is handled at 1170.
        EXPECT_EQ(commands[0].destination.width(), width / 2);
    }
}

TEST_F(Chain, OnAnUpsideDownPictureTheVortexTurnsTheOtherWayAboutAMirroredCentre) {
    RenderTexture flipped(1920, 1080);
    flipped.flipped = true;
    const auto commands = run(flipped);
    ASSERT_GE(commands.size(), 3u);
    // The vortex is the third command, after the fisheye and the wash. Both changes are needed
    // together: a centre at 0.4 moves to 0.6 and the angle changes sign.
    const Material& turn = *commands[2].material;
    EXPECT_FLOAT_EQ(turn.getVector(UnderWaterEffect::kCenterRadius).y, 1.0f - effect->getCenterVortex().y);
    EXPECT_FLOAT_EQ(turn.getFloat(UnderWaterEffect::kAngle), -effect->getAngleVortex() * 0.017453292f);
}

TEST_F(Chain, WithoutBlurTheVortexGoesStraightToTheScreenAndOutOfTheWaterThePictureIsUntouched) {
    effect->waters[0].disableBlur = true;
    frames(1);
    auto commands = run(RenderTexture(1920, 1080));
    // The fisheye, the wash, the vortex and the final copy are left; the down-sample goes along
    // with the blur passes.
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_TRUE(commands[3].destination.isScreen());
    EXPECT_EQ(commands[3].source.id(), commands[2].destination.id());

    effect->transform().setPosition({0, 1, 0});
    frames(1);
    RenderTexture source(1920, 1080);
    commands = run(source);
    // Out of the water one plain copy remains, because the source still has to reach the screen.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].source.id(), source.id());
    EXPECT_TRUE(commands[0].destination.isScreen());
    EXPECT_FALSE(commands[0].material);
}

TEST_F(Chain, AShaderThatStopsRunningTurnsItsPassIntoAPlainCopy) {
    // The effect shares this shader object, so the change reaches it after it has woken. The copy
    // is still made without a material, which keeps the count at nine and gives the wash a picture
    // to work on.
    effect->SrFisheye->setSupported(false);
    const auto commands = run(RenderTexture(1920, 1080));
    ASSERT_EQ(commands.size(), 9u);
    EXPECT_FALSE(commands[0].material);
    EXPECT_TRUE(commands[1].material);
}

// ---- the dive scene ----

struct DiveView : DiveScene {
    // Looks the effect up afresh on each call, since loading again replaces the scene's objects.
    // Gives null if the camera or its effect is missing, so callers assert on it first.
    UnderWaterEffect* view() {
        GameObject* eye = engine::find("Player/Camera");
        return eye ? eye->getComponent<UnderWaterEffect>() : nullptr;
    }
    int told(const char* line) const { return infoLines(log, line); }
};

TEST_F(DiveView, TheGameHearsEveryCrossingOfTheSiteSurface) {
    load();
    UnderWaterEffect* v = view();
    ASSERT_NE(v, nullptr);
    ASSERT_NE(Game::ins, nullptr);
    EXPECT_EQ(v->detectionMode, Mode::Collision_Tag);
    // On this layer the camera's own collider stays out of ordinary ray casts.
    EXPECT_EQ(v->gameObject().layer(), layers::kIgnoreRaycast);
    EXPECT_TRUE(v->areDropsEnabled());
    EXPECT_TRUE(log.texts(log::Level::Error).empty());
    const float surface = Game::ins->getLevel()->waterSurfaceLevel;
    Transform& player = engine::find("Player")->transform();

    frames(5);
    EXPECT_FALSE(v->isUnderWater());
    // Two dives show that the counts grow by one for each crossing and that the state is fully
    // reset in between.
    for (int dive = 1; dive <= 2; ++dive) {
        // The player is moved, not the camera, which follows as its child.
        player.setPosition({0.0f, surface - 1.0f, 0.0f});
        frames(3);
        EXPECT_TRUE(v->isUnderWater()) << "dive " << dive;
        EXPECT_EQ(told(kUnder), dive);
        // Out of the water there would be one plain copy.
        EXPECT_GT(frameRecord().copies().size(), 1u) << "the underwater chain runs";
        player.setPosition({0.0f, surface + 0.2f, 0.0f});
        frames(10);  // past the diver's own settling on the surface, 0.05 s after it leaves the water
        EXPECT_FALSE(v->isUnderWater()) << "dive " << dive;
        EXPECT_EQ(told(kOut), dive);
        // Ten frames are well short of the two seconds that the drops take to run down.
        EXPECT_TRUE(v->isCameOutOfTheWater());
    }
    std::vector<std::string> clips;
    // Other objects in the scene may play sounds too, so the clips are picked by the two sources
    // that belong to the effect.
    for (const auto& p : audioRecorder().played())
        if (p.source == "Camera" || p.source == "UnderWaterSound") clips.push_back(p.clip);
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "enterWater"), 2);
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "leaveWater"), 2);
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "underwaterLoop"), 2);
}

TEST_F(DiveView, EachSiteWashesTheViewInItsFogColour) {
    const auto& levels = testing_support::shippedContent().data.levels;
    ASSERT_GE(levels.size(), 2u);
    for (int n : {1, 2}) {
        // Set before loading, because the scene takes its site from the stored level.
        store->setInt("CurrentLevel", n);
        load();
        ASSERT_NE(view(), nullptr);
        ASSERT_EQ(view()->waters.size(), 1u);
        // Levels are numbered from 1 and the list from 0, so level 2 is compared with entry 1.
        EXPECT_EQ(view()->waters[0].waterColor, levels[static_cast<std::size_t>(n - 1)].fogColor)
            << "level " << n;
    }
}

}  // namespace
