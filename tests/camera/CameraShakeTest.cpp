/*
 * Steps the camera shake, the sway and the rain decision by hand on a bare engine holding one
 * empty scene. The shake and sway tests share a fixture that puts an eye object at a known rest
 * rotation, seeds the random source and runs one frame before the test body. They then judge the
 * component by reading the eye's local rotation between frames. The rain test builds its own
 * engine and looks at whether the rain object is active.
 */
#include <gtest/gtest.h>

#include "camera/CameraEffectScript.h"
#include "camera/CameraShake.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "support/GameGlobals.h"

using namespace engine;

namespace {

struct CameraShakeTest : ::testing::Test {
    testing_support::GameGlobals globals;
    Engine engine;
    GameObject* eye = nullptr;
    CameraShake* shake = nullptr;
    const Quat rest = euler(10.0f, 20.0f, 0.0f);
    CameraShakeTest() {
        engine.scenes().add("S", 0, [](Scene&) {});
        engine.loadSceneNow("S");
        eye = &createObject("Eye");
        eye->transform().setLocalRotation(rest);
        shake = &eye->addComponent<CameraShake>();
        // A fixed seed makes whatever is drawn from Random repeat from run to run, so the bounds
        // below don't depend on luck.
        Random::initState(99);
        engine.frame(0.02f);
    }
    // Frames until `seconds` pass; how long the rotation kept changing.
    float shakenFor(float seconds, float dt = 0.02f) {
        float last = 0.0f;
        Quat previous = eye->transform().localRotation();
        const double start = engine.time();
        // The added half rounds to the nearest frame count; a quotient just under 50 would
        // otherwise be cut to 49.
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i) {
            engine.frame(dt);
            const Quat now = eye->transform().localRotation();
            // The frame that puts the rotation back to rest is not counted, so the result stays 0
            // if the eye never shook.
            if (now != previous && now != rest) last = static_cast<float>(engine.time() - start);
            previous = now;
        }
        return last;
    }
};

TEST_F(CameraShakeTest, AShakeRunsForItsDurationLessATenthThenRestoresTheRotation) {
    struct Case {
        float duration, amount, shakes;
    };
    for (const Case c : {Case{0.5f, 1.0f, 0.4f}, Case{0.2f, 2.0f, 0.1f}}) {
        eye->transform().setLocalRotation(rest);
        shake->shakeCamera(c.duration, c.amount);
        // The tolerance is one 0.02 s frame and a little for rounding.
        EXPECT_NEAR(shakenFor(1.0f), c.shakes, 0.021f) << c.duration;
        EXPECT_EQ(eye->transform().localRotation(), rest);
        EXPECT_FALSE(shake->isShaking());
    }
}

TEST_F(CameraShakeTest, AShortShakeOnlyRestoresAndALongFrameLeavesTheShakenRotation) {
    // A tenth taken off a 0.1 s shake leaves nothing, so the first frame already shows the rest
    // rotation.
    shake->shakeCamera(0.1f, 1.0f);
    engine.frame(0.02f);
    EXPECT_EQ(eye->transform().localRotation(), rest);

    shake->shakeCamera(0.3f, 1.0f);
    engine.frame(0.02f);
    const Quat shaken = eye->transform().localRotation();
    EXPECT_NE(shaken, rest);
    // The clock goes from 0.02 s to about 0.353 s after the request, stepping over the window from
    // 0.2 s to 0.3 s.
    engine.frame(0.3333f);  // no frame falls inside the last tenth
    EXPECT_EQ(eye->transform().localRotation(), shaken);
}

TEST_F(CameraShakeTest, ASecondShakeRestoresTheRotationHeldWhenItWasAsked) {
    shake->shakeCamera(0.5f, 1.0f);
    engine.frame(0.02f);
    engine.frame(0.02f);
    const Quat held = eye->transform().localRotation();
    shake->shakeCamera(0.3f, 1.0f);
    shakenFor(1.0f);
    EXPECT_EQ(eye->transform().localRotation(), held);
}

TEST_F(CameraShakeTest, TheSwayDrawsATargetAtOnceAndStaysWithinAFewDegrees) {
    float largest = 0.0f;
    for (int i = 0; i < 50 * 20; ++i) {
        engine.frame(0.02f);
        shake->swayCamera();  // as the speargun does on its physics ticks
        Vec3 e = eye->transform().localEulerAngles();
        // A slight negative tilt reads as nearly 360, so 359 becomes -1 before its size is taken.
        for (float* a : {&e.x, &e.y})
            if (*a > 180.0f) *a -= 360.0f;
        largest = std::max({largest, std::fabs(e.x), std::fabs(e.y)});
        EXPECT_NEAR(e.z, 0.0f, 1e-3f);
        if (i == 0) {
            EXPECT_NE(eye->transform().localRotation(), rest);
        }
    }
    EXPECT_GT(largest, 0.01f);
    EXPECT_LT(largest, 1.3f);
}

TEST(CameraEffectScriptTest, TheRainIsHiddenAtOnceAndDecidedAQuarterSecondLater) {
    Engine engine;
    engine.scenes().add("S", 0, [](Scene&) {});
    engine.loadSceneNow("S");
    GameObject& rain = createObject("Rain");
    GameObject& eye = createObject("Eye");
    // Inactive until rainParticle is set, so the script wakes with its rain object in place.
    eye.setActive(false);
    auto& effects = eye.addComponent<CameraEffectScript>();
    effects.rainParticle = &rain;
    eye.setActive(true);
    engine.frame(0.02f);
    EXPECT_FALSE(rain.activeSelf());
    rain.setActive(true);  // the later decision puts it right again
    for (int i = 0; i < 15; ++i)
        engine.frame(0.02f);
    EXPECT_FALSE(rain.activeSelf());  // no level has rain
}

}  // namespace
