/*
 * Checks how cameras, image effects and temporary render targets work together over a frame, by
 * running the engine and reading the frame record afterwards. A camera with effects draws into a
 * temporary, and each effect passes its picture on until the last one writes to the screen, or to
 * a smaller view that is copied up at the end. The record lists these draws and copies in order,
 * so the tests compare target ids, sizes and materials and never look at pixels. Screen size,
 * render scale, quality and the pool of temporaries are shared by the whole program, so tests that
 * change them must put them back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Blit.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderScale.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"
#include "platform/ui/Canvas.h"

using namespace engine;

namespace {

// Writes down what it was given and runs `body` on it (a plain copy unless told otherwise).
class Effect : public ImageEffect {
public:
    std::string label;
    // Copies of the targets, not pointers, so their ids and sizes can still be read once the frame
    // is over and the temporaries have gone back to the pool.
    std::vector<std::pair<RenderTexture, RenderTexture>> calls;
    std::function<void(RenderTexture&, RenderTexture&)> body;

    void onRenderImage(RenderTexture& source, RenderTexture& destination) override {
        // Noted before body runs, so the entry shows the targets as the effect received them.
        calls.emplace_back(source, destination);
        if (body) {
            body(source, destination);
        } else {
            graphics::blit(source, destination);
        }
    }
};

// Gives each test an engine with a render system and an empty scene already loaded, ready for
// cameras to be added and frames to be run.
struct PostProcessingTest : ::testing::Test {
    log::Capture log;
    // Declared before the engine, so it is destroyed after it: the engine holds this system and
    // must not outlive it.
    RenderSystem render;
    Engine engine;
    PostProcessingTest() {
        engine.addSystem(render);
        // The scene has nothing to build, but one must be loaded before the tests create objects.
        engine.scenes().add("Test", 0, [](Scene&) {});
        engine.loadSceneNow("Test");
    }
    ~PostProcessingTest() override {
        // Tests set other screen sizes, and some rely on this one: half of 1920 is the 960 that
        // the copy test expects.
        screen::setSize(1920, 1080);
        RenderTexture::endFrame(0);  // the pool is the program's: the next test starts with an empty one
    }
    // Cameras draw in order of depth, the lowest first, so one with a higher depth lies on top.
    Camera& camera(const char* name, float depth) {
        auto& c = createObject(name).addComponent<Camera>();
        c.depth = depth;
        return c;
    }
};

// The count of temporaries in use is followed through the whole test, so adding or dropping a
// request changes the numbers further down.
TEST_F(PostProcessingTest, ATemporaryIsHandedOutAgainOnlyOnceReleasedAndOnlyForItsSizeAndDepth) {
    RenderTexture* a = RenderTexture::getTemporary(960, 540);
    RenderTexture* b = RenderTexture::getTemporary(960, 540);
    // Same size but with a depth buffer, so it must not share a target with the two above, which
    // have none.
    RenderTexture* deep = RenderTexture::getTemporary(960, 540, 24);
    EXPECT_NE(a, b);
    EXPECT_NE(a, deep);
    EXPECT_EQ(std::set<int>({a->id(), b->id(), deep->id()}).size(), 3u);
    EXPECT_TRUE(a->isTemporary());
    EXPECT_EQ(deep->depthBits(), 24);
    const int aId = a->id();
    RenderTexture::releaseTemporary(a);
    RenderTexture::releaseTemporary(a);  // twice changes nothing
    // Three were taken and one given back. Counting the second release as well would leave 1.
    EXPECT_EQ(RenderTexture::temporariesInUse(), 2);
    // The depth of 0 is written out here and left out above, and both mean the same target.
    RenderTexture* again = RenderTexture::getTemporary(960, 540, 0);
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->id(), aId);
    EXPECT_NE(RenderTexture::getTemporary(480, 270), a);

    RenderTexture own(64, 64);
    RenderTexture::releaseTemporary(&own);  // not a temporary: ignored
    RenderTexture::releaseTemporary(nullptr);
    // The four are b, deep, again and the 480 by 270 one. Neither the test's own texture nor the
    // null pointer lowers the count.
    EXPECT_EQ(RenderTexture::temporariesInUse(), 4);
    // Halving a one-pixel target still gives a target.
    RenderTexture* tiny = RenderTexture::getTemporary(0, -3);
    EXPECT_EQ(tiny->width(), 1);
    EXPECT_EQ(tiny->height(), 1);
}

TEST_F(PostProcessingTest, EffectsChainFromTheCameraToTheScreenInComponentOrder) {
    ui::setScreenSize({1280, 720});  // one size for the canvases and the cameras
    Camera& eye = camera("Eye", 0);
    auto& first = eye.gameObject().addComponent<Effect>();
    auto& skipped = eye.gameObject().addComponent<Effect>();
    auto& second = eye.gameObject().addComponent<Effect>();
    // The disabled effect sits between the other two, so the chain has to close over the gap and
    // hand the first one's picture straight to the second.
    skipped.setEnabled(false);
    Camera& overlay = camera("Overlay", 1);
    engine.frame(0.02f);

    // These stop the test if an effect did not run, since the entries are read by index below.
    ASSERT_EQ(first.calls.size(), 1u);
    ASSERT_EQ(second.calls.size(), 1u);
    EXPECT_TRUE(skipped.calls.empty());
    // drawn is what the camera rendered into, with the depth buffer that drawing needs; between is
    // where the first effect left its picture. They must be two targets, as the first effect reads
    // one while it writes the other.
    const auto& [drawn, between] = first.calls[0];
    EXPECT_EQ(drawn.width(), 1280);
    EXPECT_EQ(drawn.height(), 720);
    EXPECT_EQ(drawn.depthBits(), 24);
    EXPECT_TRUE(drawn.isTemporary());
    EXPECT_EQ(between.width(), 1280);
    EXPECT_NE(between.id(), drawn.id());
    EXPECT_EQ(second.calls[0].first.id(), between.id());
    EXPECT_TRUE(second.calls[0].second.isScreen());

    const FrameRecord& record = frameRecord();
    // The eye's draw, the copy of each of the two effects, and the overlay's draw.
    ASSERT_EQ(record.commands.size(), 4u);
    EXPECT_EQ(record.commands[0].kind, RenderCommand::Kind::DrawCamera);
    EXPECT_EQ(record.commands[0].camera, &eye);
    EXPECT_EQ(record.commands[0].destination.id(), drawn.id());
    EXPECT_EQ(record.commands[1].destination.id(), between.id());
    EXPECT_TRUE(record.commands[2].destination.isScreen());
    // A camera without effects draws straight onto the screen, after the one below it.
    EXPECT_EQ(record.commands[3].kind, RenderCommand::Kind::DrawCamera);
    EXPECT_EQ(record.commands[3].camera, &overlay);
    EXPECT_TRUE(record.commands[3].destination.isScreen());
    EXPECT_EQ(record.screen.width(), 1280);
    // The effects released nothing themselves, so both targets of the chain must have been given
    // back by the end of the frame.
    EXPECT_EQ(RenderTexture::temporariesInUse(), 0);
}

TEST_F(PostProcessingTest, BelowScaleOneTheCamerasDrawIntoAScaledViewThatOneCopyBringsToTheScreen) {
    ui::setScreenSize({1280, 720});
    Camera& eye = camera("Eye", 0);
    auto& effect = eye.gameObject().addComponent<Effect>();
    Camera& overlay = camera("Overlay", 1);
    // Holds the scale at a set value whatever the quality setting is. It outlasts the test unless
    // lifted, hence the call with nullopt right after the frame.
    graphics::fixRenderScale(0.5f);
    engine.frame(0.02f);
    graphics::fixRenderScale(std::nullopt);

    const FrameRecord& record = frameRecord();
    EXPECT_FLOAT_EQ(record.scale, 0.5f);
    // The fix has been lifted by now, yet the scale still reads 0.5: it stays as the last frame
    // used it until another frame runs.
    EXPECT_FLOAT_EQ(graphics::renderScale(), 0.5f);
    // Half of 1280 by 720.
    EXPECT_EQ(record.view.width(), 640);
    EXPECT_EQ(record.view.height(), 360);
    EXPECT_EQ(record.view.depthBits(), 24);
    ASSERT_EQ(effect.calls.size(), 1u);
    // The effect works at the view's size and hands its picture to the view, not the screen.
    EXPECT_EQ(effect.calls[0].first.width(), 640);
    EXPECT_EQ(effect.calls[0].second.id(), record.view.id());
    // The eye's draw, its effect's copy into the view, the overlay's draw into the same view, and
    // one copy up to the screen. The cameras share the view, so the copy comes after both.
    ASSERT_EQ(record.commands.size(), 4u);
    EXPECT_EQ(record.commands[2].camera, &overlay);
    EXPECT_EQ(record.commands[2].destination.id(), record.view.id());
    const RenderCommand& up = record.commands[3];
    EXPECT_EQ(up.kind, RenderCommand::Kind::Copy);
    EXPECT_EQ(up.source.id(), record.view.id());
    EXPECT_TRUE(up.destination.isScreen());
    EXPECT_EQ(up.destination.width(), 1280);
    // The way up is a plain copy with no material of its own.
    EXPECT_FALSE(up.material.has_value());
    EXPECT_EQ(RenderTexture::temporariesInUse(), 0);

    // Without a camera nothing is copied up: the screen keeps the backend's clear, not an old view.
    eye.gameObject().setActive(false);
    overlay.gameObject().setActive(false);
    graphics::fixRenderScale(0.5f);
    engine.frame(0.02f);
    graphics::fixRenderScale(std::nullopt);
    EXPECT_TRUE(frameRecord().commands.empty());
    // With no camera there is no scaled view at all, even though the scale is fixed at 0.5.
    EXPECT_TRUE(frameRecord().view.isScreen());
    eye.gameObject().setActive(true);
    overlay.gameObject().setActive(true);

    // Back at SHARP the view is the screen itself, and nothing is copied up.
    graphics::setQuality(GraphicsQuality::Sharp);
    engine.frame(0.02f);
    EXPECT_TRUE(frameRecord().view.isScreen());
    // One fewer than at half scale: the eye, its effect and the overlay now write where the copy
    // up would have gone.
    EXPECT_EQ(frameRecord().commands.size(), 3u);
}

TEST_F(PostProcessingTest, AutoStartsFromTheScreensGuessAndFollowsTheMeasuredFrames) {
    ui::setScreenSize({2532, 1170});
    camera("Eye", 0);
    graphics::setQuality(GraphicsQuality::Auto);
    engine.frame(0.02f);
    // The same rule and size the frame used, so the test holds whatever the guess comes to.
    const float guess = RenderScaleRule::guess(2532, 1170);
    EXPECT_FLOAT_EQ(frameRecord().scale, guess);
    // Two seconds of 30 frames a second after the scene's first frames: a step down.
    for (int i = 0; i < RenderScaleRule::kWarmUpFrames + 60; ++i)
        render.frameMeasured(33.3);
    // Sixty frames of 33.3 ms make 1998 ms. The measured times show in the record only once
    // another frame is run, so this frame is needed before the check.
    engine.frame(0.02f);
    EXPECT_FLOAT_EQ(frameRecord().scale, RenderScaleRule::kMin);
    // FAST and SHARP ignore the times.
    graphics::setQuality(GraphicsQuality::Fast);
    // A frame of a whole second would be slow enough to matter under Auto, so an unchanged scale
    // shows that the time was ignored.
    render.frameMeasured(1000.0);
    engine.frame(0.02f);
    EXPECT_FLOAT_EQ(frameRecord().scale, graphics::kFastScale);
    // The quality outlasts the test, and leaving it on Auto or Fast would make later tests draw
    // into a smaller view.
    graphics::setQuality(GraphicsQuality::Sharp);
}

TEST_F(PostProcessingTest, ACopyRecordsTheMaterialAsItWasWhenTheCopyWasAsked) {
    auto& effect = camera("Eye", 0).gameObject().addComponent<Effect>();
    Material m(Shader("Test/Ripple"));
    // One material is changed between copies that are carried out later. Had the record kept a
    // reference to it, every copy would show the last values, a strength of 2 with an offset.
    effect.body = [&m](RenderTexture& source, RenderTexture& destination) {
        RenderTexture* half = RenderTexture::getTemporary(source.width() / 2, source.height() / 2);
        m.setFloat("_Strength", 1.0f);
        graphics::blit(source, *half, &m);
        m.setFloat("_Strength", 2.0f);
        m.setVector("_Offset", {1, 2, 3, 4});
        graphics::blitFourTap(*half, destination, &m, {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)});
        graphics::blit(*half, destination, &m, 3);
        RenderTexture::releaseTemporary(half);
    };
    engine.frame(0.02f);
    const auto copies = frameRecord().copies();
    // The copies are listed without the camera's draw, in the order the effect asked for them.
    ASSERT_EQ(copies.size(), 3u);
    ASSERT_TRUE(copies[0]->material && copies[1]->material);
    EXPECT_EQ(copies[0]->material->shader(), "Test/Ripple");
    EXPECT_FLOAT_EQ(copies[0]->material->getFloat("_Strength"), 1.0f);
    // The offset was set after the first copy was asked for, so that copy must not know it.
    EXPECT_FALSE(copies[0]->material->hasProperty("_Offset"));
    // -1 stands for no particular pass, which is what a copy gets when none is named. The third
    // copy names pass 3.
    EXPECT_EQ(copies[0]->pass, -1);
    EXPECT_EQ(copies[0]->taps, 1);
    EXPECT_EQ(copies[0]->destination.width(), 960);
    EXPECT_FLOAT_EQ(copies[1]->material->getFloat("_Strength"), 2.0f);
    EXPECT_EQ(copies[1]->taps, 4);
    // The corners keep the order in which they were given, so the second and the fourth are
    // checked: mixing up the two would swap their signs.
    EXPECT_EQ(copies[1]->offsets[1], Vec2(-1, 1));
    EXPECT_EQ(copies[1]->offsets[3], Vec2(1, -1));
    EXPECT_EQ(copies[2]->pass, 3);
}

TEST_F(PostProcessingTest, ATemporaryAnEffectForgetsIsReportedAndTakenBackAtTheEndOfTheFrame) {
    auto& effect = camera("Eye", 0).gameObject().addComponent<Effect>();
    // Takes a target and never releases it, on every frame it runs.
    effect.body = [](RenderTexture& source, RenderTexture& destination) {
        RenderTexture* lost = RenderTexture::getTemporary(8, 8);
        graphics::blit(source, *lost);
        graphics::blit(*lost, destination);
    };
    engine.frame(0.02f);
    EXPECT_TRUE(log.contains(log::Level::Warning, "1 temporary targets were not released"));
    // Reported and taken back as well, so a forgetful effect does not make the pool grow from
    // frame to frame.
    EXPECT_EQ(RenderTexture::temporariesInUse(), 0);
    // The frame record starts afresh every frame.
    engine.frame(0.02f);
    // Two copies for this frame alone; a record that kept the last frame's would hold four.
    EXPECT_EQ(frameRecord().copies().size(), 2u);
}

TEST_F(PostProcessingTest, AFlippedTargetReportsANegativeTexelHeight) {
    RenderTexture t(1920, 1080);
    // One over the width and the height first, then the width and the height themselves.
    EXPECT_EQ(t.texelSize(), Vec4(1.0f / 1920.0f, 1.0f / 1080.0f, 1920.0f, 1080.0f));
    t.flipped = true;
    EXPECT_LT(t.texelSize().y, 0.0f);
    // Size does not make an id: two targets that are alike are still told apart.
    EXPECT_NE(RenderTexture(4, 4).id(), RenderTexture(4, 4).id());
    EXPECT_TRUE(RenderTexture::screen().isScreen());
}

TEST_F(PostProcessingTest, ShadersAreKnownByNameAndSupportedUntilTheBackendSaysOtherwise) {
    EXPECT_EQ(Shader::find("Test/NeverMade"), nullptr);
    ShaderPtr glow = Shader::add("Test/Glow");
    // Adding a known name gives back the shader already there, so everyone who asks by name shares
    // one object.
    EXPECT_EQ(Shader::add("Test/Glow"), glow);
    EXPECT_EQ(Shader::find("Test/Glow"), glow);
    EXPECT_TRUE(glow->isSupported());
    glow->setSupported(false);
    // Looked up afresh, the shader shows the change made through the first pointer, because both
    // are the same object.
    EXPECT_FALSE(Shader::find("Test/Glow")->isSupported());
    EXPECT_EQ(Material(*glow).shader(), "Test/Glow");
}

TEST_F(PostProcessingTest, AQuadFacesACameraBehindItAndARendererKeepsAMaterialGivenToIt) {
    MeshPtr quad = Mesh::quad();
    ASSERT_EQ(quad->triangleCount(), 2u);
    // Every normal points to -z, towards a camera that stands at a lower z and looks along +z.
    for (const Vec3& n : quad->normals)
        EXPECT_EQ(n, axis::back);
    // One metre square and flat, so an object's x and y scale are the quad's size in metres.
    EXPECT_EQ(quad->boundsMax() - quad->boundsMin(), Vec3(1.0f, 1.0f, 0.0f));

    auto& renderer = createObject("Lens").addComponent<MeshRenderer>();
    auto own = std::make_shared<Material>("Test/Lens");
    renderer.setMaterial(own);
    renderer.material().setFloat("_BumpAmt", 3.0f);
    // Asking the renderer for its material gives the very one it was handed, not a copy, so what
    // is set through the renderer also shows in own.
    EXPECT_EQ(&renderer.material(), own.get());
    EXPECT_FLOAT_EQ(own->getFloat("_BumpAmt"), 3.0f);
}

}  // namespace
