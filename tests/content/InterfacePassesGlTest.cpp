// The dive's heads-up display under water and the menu's home screen, painted over the same frame of the
// game by the programs cut to each run (opaque runs unblended, and what an opaque interface covers not
// drawn) and by the whole program: the same bytes. The dive is played by scripted clicks; the frame is
// drawn again both ways by the real backend.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/gl/Context.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/UiRenderer.h"
#include "platform/render/Blit.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "support/DiveGl.h"

using namespace engine;

namespace {

constexpr int kWidth = 640, kHeight = 360;

struct InterfacePassesGlTest : testing_support::DiveGl {
    std::unique_ptr<gl::UiRenderer> painter;

    InterfacePassesGlTest() {
        width = kWidth;
        height = kHeight;
    }
    void SetUp() override {
        DiveGl::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ui::setScreenSize({kWidth, kHeight});
        painter = std::make_unique<gl::UiRenderer>();
        ASSERT_TRUE(painter->ready());
        renderer->setUiPainter(painter.get());
        systems.render().setBackend(renderer.get());
        equipDefaultGear();
    }
    void TearDown() override {
        systems.render().setBackend(nullptr);
        painter.reset();
        DiveGl::TearDown();
        ui::setScreenSize({1920, 1080});
    }

    // The last frame drawn again, its interface by cut programs or by the whole one.
    gl::RgbaImage redraw(bool cut) {
        painter->setCutPrograms(cut);
        renderer->drawFrame(engine.scene(), frameRecord());
        return renderer->readScreen();
    }
    // Returns how many of the frame's commands the cut painter's cover left out.
    int expectTheSameBytes() {
        const gl::RgbaImage whole = redraw(false);
        EXPECT_EQ(renderer->lastHiddenCommands(), 0) << "the plain painter hides nothing";
        const gl::RgbaImage cut = redraw(true);
        const int hidden = renderer->lastHiddenCommands();
        std::set<ui::UiShader> passes;
        for (const ui::UiDrawCommand& c : painter->batch().commands())
            passes.insert(c.shader);
        EXPECT_GE(passes.size(), 2u) << "runs drawn by more than the whole program";
        EXPECT_GT(painter->batch().quadCount(), 20u);
        EXPECT_EQ(cut.rgba.size(), whole.rgba.size());
        if (cut.rgba.size() != whole.rgba.size()) return hidden;
        int differing = 0;
        for (std::size_t i = 0; i < cut.rgba.size(); ++i)
            differing += cut.rgba[i] != whole.rgba[i];
        EXPECT_EQ(differing, 0) << "bytes of the picture";
        return hidden;
    }
};

TEST_F(InterfacePassesGlTest, TheDiveDisplayAndTheMenuPaintTheSameBytesWithProgramsCutToEachRunEndToEnd) {
    load();
    goUnder();
    seconds(1.0f);
    {
        SCOPED_TRACE("the dive under water");
        EXPECT_EQ(expectTheSameBytes(), 0) << "the sea shows through the mask";
    }
    ASSERT_TRUE(engine.loadSceneNow("Main"));
    frames(3);
    {
        SCOPED_TRACE("the menu's home screen");
        // Its backdrop covers the screen: the camera's picture and its copy to the screen are not drawn.
        EXPECT_GT(expectTheSameBytes(), 0);
    }
}

}  // namespace
