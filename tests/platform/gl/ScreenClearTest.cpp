// The frame's own clear of the screen is left out where its first command writes every pixel anyway: a
// camera that clears it, or the plain copy up from the render scale. Nothing it leaves out may show.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/gl/SceneGlTest.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderScale.h"

namespace {

using namespace engine;

struct ScreenClearTest : apnea::test::SceneGlTest {
    Camera* clearing = nullptr;
    Camera* keeping = nullptr;  // draws over what is there
    void TearDown() override {
        graphics::fixRenderScale(std::nullopt);
        SceneGlTest::TearDown();
    }
};

TEST_F(ScreenClearTest, OnlyAFirstCommandThatWritesEveryPixelOfTheScreenStandsInForItsClear) {
    build = [&](Scene& s) {
        clearing = &s.createObject("Clearing").addComponent<Camera>();
        keeping = &s.createObject("Keeping").addComponent<Camera>();
        keeping->clearColorBuffer = false;
    };
    engine->loadSceneNow("Test");
    const RenderTexture screen = RenderTexture::screen(), view(80, 45, 24), other(80, 45);
    auto camera = [](Camera* c, const RenderTexture& into) {
        RenderCommand r;
        r.kind = RenderCommand::Kind::DrawCamera;
        r.camera = c;
        r.destination = into;
        return r;
    };
    auto copy = [](const RenderTexture& from, const RenderTexture& into) {
        RenderCommand r;
        r.source = from;
        r.destination = into;
        return r;
    };
    auto through = [&](RenderCommand r) {
        r.material = Material("UnderWater/Fisheye");
        return r;
    };
    auto fourTaps = [](RenderCommand r) {
        r.taps = 4;
        return r;
    };
    struct Case {
        std::string what;
        std::vector<RenderCommand> commands;
        std::vector<bool> hidden;
        bool overwritten;
    };
    const std::vector<Case> cases = {
        {"the view drawn at a scale and blitted up", {camera(clearing, view), copy(view, screen)}, {}, true},
        {"a camera clearing the screen itself",
         {camera(clearing, screen), camera(keeping, screen)},
         {},
         true},
        {"a camera drawing over the screen", {camera(keeping, screen), copy(view, screen)}, {}, false},
        {"a copy up through a shader", {camera(clearing, view), through(copy(view, screen))}, {}, false},
        {"a four-tap copy up", {camera(clearing, view), fourTaps(copy(view, screen))}, {}, false},
        {"a copy that reads the screen first", {copy(screen, other), copy(view, screen)}, {}, false},
        {"a copy from no target", {copy(RenderTexture(), screen)}, {}, false},
        {"nothing drawn into the screen", {camera(clearing, view), copy(view, other)}, {}, false},
        {"no commands", {}, {}, false},
        {"the covering copy hidden", {camera(clearing, view), copy(view, screen)}, {true, true}, false},
        {"a hidden reader before the copy", {copy(screen, other), copy(view, screen)}, {true, false}, true},
    };
    for (const Case& c : cases) {
        FrameRecord record;
        record.screen = screen;
        record.commands = c.commands;
        EXPECT_EQ(gl::Renderer::screenOverwrittenFirst(record, c.hidden), c.overwritten) << c.what;
    }
}

// A frame at half scale after one that filled the screen with another colour: the copy up replaces every
// pixel, so the screen is not cleared and no pixel of the frame before is left.
TEST_F(ScreenClearTest, AViewCopiedUpFromHalfScaleLeavesNothingOfTheFrameBefore) {
    Color background = Color::red();
    build = [&](Scene& s) {
        clearing = &s.createObject("Camera").addComponent<Camera>();
        clearing->backgroundColor = background;
    };
    graphics::fixRenderScale(1.0f);
    const gl::RgbaImage before = render();
    ASSERT_EQ(before.rgba[0], 255);
    EXPECT_FALSE(renderer->lastClearedScreen()) << "the camera clears the screen itself at scale 1";

    background = Color::blue();
    graphics::fixRenderScale(0.5f);
    const gl::RgbaImage image = render();
    EXPECT_FALSE(renderer->lastClearedScreen());
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    int notBlue = 0;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4)
        if (image.rgba[i] != 0 || image.rgba[i + 1] != 0 || image.rgba[i + 2] != 255) ++notBlue;
    EXPECT_EQ(notBlue, 0);

    // A camera that keeps the colour draws over a cleared screen, black where it draws nothing.
    clearing->clearColorBuffer = false;
    graphics::fixRenderScale(1.0f);
    engine->frame(1.0f / 60.0f);
    EXPECT_TRUE(renderer->lastClearedScreen());
    const gl::RgbaImage kept = renderer->readScreen();
    EXPECT_EQ(kept.rgba[0], 0);
    EXPECT_EQ(kept.rgba[2], 0);
}

}  // namespace
