// The underwater chain with its one-sample passes (fisheye, wash, vortex) folded into one draws the
// picture the chain drew pass by pass, within a few colour steps (measured: under half a step on
// average, three at worst), at every depth of a dive, in two full-screen passes fewer. The same frame
// is drawn both ways by the real backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "camera/UnderWaterEffect.h"
#include "platform/core/Transform.h"
#include "platform/gl/Context.h"
#include "platform/gl/Renderer.h"
#include "platform/render/Blit.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "support/DiveGl.h"

using namespace engine;

namespace {

constexpr int kWidth = 320, kHeight = 180;

struct UnderWaterFoldGlTest : testing_support::DiveGl {
    UnderWaterFoldGlTest() {
        width = kWidth;
        height = kHeight;
    }
    void SetUp() override {
        DiveGl::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ui::setScreenSize({kWidth, kHeight});
        systems.render().setBackend(renderer.get());
        equipDefaultGear();
    }
    void TearDown() override {
        DiveGl::TearDown();
        ui::setScreenSize({1920, 1080});
    }

    struct Drawn {
        gl::RgbaImage image;
        int passes = 0;
    };
    // The last frame's record drawn again, folded or not.
    Drawn redraw(bool folding) {
        renderer->setFolding(folding);
        renderer->drawFrame(engine.scene(), frameRecord());
        return {renderer->readScreen(), renderer->lastCopyPasses()};
    }
};

TEST_F(UnderWaterFoldGlTest, TheFoldedChainDrawsTheSamePictureWithinAFewStepsAtEveryDepth) {
    load();
    goUnder();
    int depthsSeen = 0;
    // Just under, on the way down, and lying on the floor.
    for (float after : {0.3f, 2.5f, 30.0f}) {
        seconds(after);
        if (after > 10.0f) {
            ASSERT_TRUE(runWhile([&] { return !diver().isGrounded(); }, 60.0));
        }
        const float depth = Camera::main()->transform().position().y;
        SCOPED_TRACE(depth);
        const Drawn passByPass = redraw(false), folded = redraw(true);
        EXPECT_EQ(folded.passes, passByPass.passes - 2) << "fisheye, wash and vortex in one pass";
        ASSERT_EQ(folded.image.rgba.size(), passByPass.image.rgba.size());
        long total = 0;
        int worst = 0;
        const std::size_t pixels = folded.image.rgba.size() / 4;
        for (std::size_t p = 0; p < pixels; ++p) {
            int most = 0;
            for (int c = 0; c < 3; ++c)
                most =
                    std::max(most, std::abs(folded.image.rgba[p * 4 + c] - passByPass.image.rgba[p * 4 + c]));
            total += most;
            worst = std::max(worst, most);
        }
        const double mean = static_cast<double>(total) / static_cast<double>(pixels);
        RecordProperty("depth" + std::to_string(depthsSeen),
                       std::to_string(mean) + " " + std::to_string(worst));
        // Folded, the fisheye reads the camera's picture where the chain read a copy of it: a little
        // sharper, never another picture.
        EXPECT_LT(mean, 1.0) << "mean difference in colour steps (worst " << worst << ")";
        EXPECT_LE(worst, 8) << "colour steps";
        ++depthsSeen;
    }
    EXPECT_EQ(depthsSeen, 3);
}

}  // namespace
