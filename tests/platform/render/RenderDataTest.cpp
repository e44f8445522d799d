/*
 * Checks what rendering reads, mostly through a running engine: materials copied per renderer,
 * fog, the choice of camera and its matrices, particles, mesh normals, textures painted on demand
 * and an animator's phase. The fixture adds a render system and loads an empty scene, so each test
 * fills its own. Time passes only when a test calls engine.frame() with a step, which lets
 * emission and phase be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"

using namespace engine;

namespace {

// Members are destroyed in reverse order of declaration, so the render system outlives the engine
// it was added to.
struct RenderDataTest : ::testing::Test {
    RenderSystem render;
    Engine engine;
    RenderDataTest() {
        engine.addSystem(render);
        // The scene is built by an empty function, so it can be loaded again without leaving
        // objects; the fog test does that.
        engine.scenes().add("Test", 0, [](Scene&) {});
        engine.loadSceneNow("Test");
    }
};

TEST_F(RenderDataTest, ARendererCopiesItsMaterialBeforeTheFirstChange) {
    auto shared = std::make_shared<Material>();
    shared->setColor(Color::red());
    auto& a = createObject("A").addComponent<MeshRenderer>(nullptr, shared);
    auto& b = createObject("B").addComponent<MeshRenderer>(nullptr, shared);
    // Calling material() is what parts a renderer from the shared one. B is read through
    // sharedMaterial(), so the check does not ask for a copy of its own.
    a.material().setColor(Color::blue());
    EXPECT_EQ(a.material().color(), Color::blue());
    EXPECT_EQ(b.sharedMaterial()->color(), Color::red());
    EXPECT_EQ(shared->color(), Color::red());
    // The copy is made once: later changes land on the same material.
    a.material().setFloat("_Glossiness", 0.3f);
    EXPECT_EQ(a.material().color(), Color::blue());
    EXPECT_FLOAT_EQ(a.material().getFloat("_Glossiness"), 0.3f);
}

TEST_F(RenderDataTest, MaterialPropertiesHaveSensibleFallbacks) {
    Material m;
    EXPECT_FALSE(m.hasProperty("_BumpAmt"));
    EXPECT_FLOAT_EQ(m.getFloat("_BumpAmt", 7.0f), 7.0f);
    EXPECT_EQ(m.getMatrix("_RotationMatrix"), Mat4(1.0f));
    EXPECT_EQ(m.getTextureScale(Material::kMainTex), Vec2(1.0f));
    m.setTextureOffset(Material::kMainTex, {0.5f, 0.25f});
    // An offset alone makes the property count as present, though no texture was set.
    EXPECT_TRUE(m.hasProperty(Material::kMainTex));
    EXPECT_EQ(m.mainTextureOffset(), Vec2(0.5f, 0.25f));
}

TEST_F(RenderDataTest, FogIsResetWhenASceneLoads) {
    renderSettings().fog = true;
    renderSettings().fogDensity = 0.3f;
    engine.loadSceneNow("Test");
    EXPECT_FALSE(renderSettings().fog);
    EXPECT_FLOAT_EQ(renderSettings().fogDensity, RenderSettings{}.fogDensity);
}

TEST_F(RenderDataTest, TheMainCameraIsTheEnabledOneTaggedMainAndCamerasDrawByDepth) {
    GameObject& overlay = createObject("Overlay");
    auto& overlayCamera = overlay.addComponent<Camera>();
    overlayCamera.depth = 5;
    GameObject& eye = createObject("Eye");
    eye.setTag(Camera::kMainCameraTag);
    auto& eyeCamera = eye.addComponent<Camera>();
    eyeCamera.depth = -1;
    EXPECT_EQ(Camera::main(), &eyeCamera);
    auto order = Camera::allInDrawOrder();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], &eyeCamera);
    // The overlay is still enabled but lacks the tag, so it does not step in as the main camera.
    eyeCamera.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderDataTest, TheViewMatrixPutsWhatIsAheadOfTheCameraInFront) {
    GameObject& eye = createObject("Eye");
    eye.transform().setPosition({0, 2, 0});
    eye.transform().setEulerAngles({0, 90, 0});  // looking along +x
    auto& camera = eye.addComponent<Camera>();
    // The point is five units along +x at the eye's own height, hence x = 0 and z = -5 in eye
    // space.
    const Vec4 ahead = camera.viewMatrix() * Vec4(5, 2, 0, 1);
    EXPECT_NEAR(ahead.z, -5.0f, 1e-4f);  // GL eye space looks down -z
    EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
    const Vec4 clip = camera.projectionMatrix(16.0f / 9.0f) * ahead;
    EXPECT_GT(clip.w, 0.0f);
}

TEST_F(RenderDataTest, ParticlesAreEmittedAtTheirRateAndDieAfterTheirLifetime) {
    GameObject& go = createObject("Bubbles");
    // Kept inactive while it is set up: activation starts the burst, which must already see the
    // count, lifetime and position. The ten particles are there before the first frame.
    go.setActive(false);
    auto& ps = go.addComponent<ParticleSystem>();
    ps.emissionRate = 50.0f;
    ps.burst = 10;
    ps.startLifetime = 0.5f;
    ps.duration = 0.2f;
    ps.looping = false;
    ps.velocity = {0, 1, 0};
    // With no start speed and no radius, only the velocity can move particles away from the
    // emitter at y = -3.
    ps.startSpeed = 0.0f;
    ps.shapeRadius = 0.0f;
    go.transform().setPosition({1, -3, 2});
    go.setActive(true);
    ASSERT_EQ(ps.particles().size(), 10u);

    for (int i = 0; i < 10; ++i)
        engine.frame(0.02f);  // 0.2 s of emission at 50 a second
    // The burst of 10 plus 50 * 0.2 = 10 more makes 20, and none has reached its 0.5 s yet. One
    // either way allows for rounding in the summed steps.
    EXPECT_NEAR(static_cast<int>(ps.particles().size()), 20, 1);
    EXPECT_GT(ps.particles().front().position.y, -3.0f);  // rising

    // A further 1.2 s, well past the 0.5 s the last particle can live after emission ends.
    for (int i = 0; i < 60; ++i)
        engine.frame(0.02f);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.particles().empty());
}

TEST_F(RenderDataTest, NormalsOfAFlatQuadPointUp) {
    Mesh quad;
    quad.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    // The winding decides the side: the edges (0,0,1) and (1,0,1) have the cross product (0,1,0).
    // Reversed indices would turn the normals down.
    quad.indices = {0, 1, 2, 0, 2, 3};
    quad.recalculateNormals();
    for (const Vec3& n : quad.normals) {
        EXPECT_NEAR(n.y, 1.0f, 1e-5f);
    }
    EXPECT_EQ(quad.boundsMax(), Vec3(1, 0, 1));
}

}  // namespace

namespace {

// A picture made with a painter is painted the first time anything reads its pixels, once; its name and
// size are there before, for sprites and layouts that never look at the pixels.
TEST(DeferredTexture, IsPaintedOnceWhenItsPixelsAreFirstRead) {
    int paints = 0;
    // The painter calls setPixel on the very texture being painted, so that call must not start
    // the painter again.
    Texture t("Stripes", 4, 2, [&paints](Texture& self) {
        ++paints;
        for (int x = 0; x < self.width; ++x)
            self.setPixel(x, 0, x % 2 ? Color::black() : Color::red());
    });
    EXPECT_EQ(t.width, 4);
    EXPECT_EQ(t.height, 2);
    EXPECT_FALSE(t.painted());
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(t.pixel(0, 0), Color::red());
    EXPECT_EQ(t.pixel(1, 0), Color::black());
    EXPECT_EQ(t.pixel(0, 1), Color::white()) << "what the painter leaves alone is white";
    EXPECT_EQ(t.pixels().size(), 4u * 2u * 4u);
    EXPECT_TRUE(t.painted());
    EXPECT_EQ(paints, 1);
}

TEST(DeferredTexture, AWriteBeforeTheFirstReadLandsOnThePaintedPicture) {
    Texture t("Dot", 2, 2, [](Texture& self) { self.setPixel(0, 0, Color::blue()); });
    // If painting came after this write, the fresh white picture would wipe out the green dot.
    t.setPixel(1, 1, Color::green());
    EXPECT_EQ(t.pixel(0, 0), Color::blue());
    EXPECT_EQ(t.pixel(1, 1), Color::green());
}

}  // namespace

TEST(AnimatorWave, AdvancesByTheFrameStepAndWrapsIntoOneTurnExactlyAsTheRemainderWould) {
    // Slow, fast, backwards, held and far faster than a turn a frame, over varied frame steps.
    for (float speed : {1.0f, 3.7f, -2.0f, 0.0f, 900.0f}) {
        Engine engine;
        auto& wave = engine.scene().createObject("Fish").addComponent<Animator>();
        wave.speed = speed;
        wave.wavesPerSecond = 2.5f;
        float expected = 0.0f;
        for (int i = 0; i < 600; ++i) {
            // Every third step is twice as long. At speed 900 the short step alone is 900 * 2.5 /
            // 60 = 37.5 turns, so taking off a single turn would not be enough.
            const float dt = i % 3 == 0 ? 1.0f / 30.0f : 1.0f / 60.0f;
            engine.frame(dt);
            constexpr float kTwoPi = 6.2831853f;
            expected = std::fmod(expected + dt * speed * 2.5f * kTwoPi, kTwoPi);
            // fmod keeps the sign of its first argument, so a backward wave is lifted by one turn.
            if (expected < 0.0f) expected += kTwoPi;
            // Compared exactly, without a tolerance: a change in the order of the float operations
            // can fail here, and the difference would carry into later frames.
            ASSERT_EQ(wave.phase(), expected) << "speed " << speed << ", frame " << i;
            ASSERT_GE(wave.phase(), 0.0f);
            ASSERT_LT(wave.phase(), kTwoPi);
        }
    }
}
