#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/ui/DiveCanvas.h"
#include "diver/DiverHud.h"
#include "platform/core/Engine.h"
#include "platform/ui/Lookup.h"
#include "platform/ui/RichText.h"
#include "support/DiveScene.h"

using namespace engine;
using testing_support::DiveScene;
namespace paths = content::divePaths;

namespace {

struct DiverHudTest : DiveScene {};

TEST_F(DiverHudTest, DrivesTheDiveCanvasParts) {
    load();
    GameObject* canvas = engine::find(paths::kCanvas);
    DiverHud hud;
    hud.find(canvas);
    EXPECT_EQ(hud.oxygenFill(), ui::component<ui::Image>(canvas, paths::kOxygenFill));
    EXPECT_EQ(hud.xpFill(), ui::component<ui::Image>(canvas, paths::kXpFill));
    ASSERT_NE(hud.oxygenFill(), hud.xpFill());

    struct Case {
        void (DiverHud::*show)(bool);
        const char* path;
    };
    for (const Case& c :
         {Case{&DiverHud::showDiveButton, paths::kDiveButton},
          Case{&DiverHud::showUpButton, paths::kUpButton},
          Case{&DiverHud::showFireButton, paths::kFireButton},
          Case{&DiverHud::showBottomTime, paths::kTimeBar}, Case{&DiverHud::showXpBar, paths::kXpBar}}) {
        (hud.*c.show)(true);
        EXPECT_TRUE(shown(c.path)) << c.path;
        (hud.*c.show)(false);
        EXPECT_FALSE(shown(c.path)) << c.path;
    }
    ui::show(canvas, paths::kTopPanel, false);
    hud.showTopPanel();
    EXPECT_TRUE(shown(paths::kTopPanel));

    hud.setBottomTime(75.9f);
    EXPECT_EQ(text(paths::kBottomTimeText), "1:15");
    hud.setBottomTime(3599.5f);
    EXPECT_EQ(text(paths::kBottomTimeText), "59:59");
    hud.setDepth(0.3f);  // above the surface
    EXPECT_EQ(text(paths::kDepthText), "0.0 m / 0.0 ft");
    hud.setDepth(-9.0f);
    EXPECT_EQ(text(paths::kDepthText), "-9.0 m / -29.5 ft");
    hud.setXpAmount(12.5f);
    EXPECT_EQ(text(paths::kXpAmountText), "13");
}

// The bars run up from empty half a second into the dive and stop exactly at their level: the oxygen
// full, the experience at its share of 70 with its amount beside it.
TEST_F(DiverHudTest, TheBarsRunUpToTheirLevelsWhenTheDiveStarts) {
    store->setFloat("XP", 35.0f);
    load();
    auto* oxygen = ui::component<ui::Image>(canvasChild(paths::kOxygenFill));
    auto* xp = ui::component<ui::Image>(canvasChild(paths::kXpFill));
    ASSERT_TRUE(oxygen && xp);
    seconds(0.4f);
    EXPECT_FLOAT_EQ(oxygen->fillAmount, 0.0f);
    EXPECT_FLOAT_EQ(xp->fillAmount, 0.0f);
    seconds(0.3f);
    EXPECT_GT(oxygen->fillAmount, 0.0f);
    EXPECT_LT(oxygen->fillAmount, 1.0f);
    EXPECT_GT(xp->fillAmount, 0.0f);
    EXPECT_EQ(text(paths::kXpAmountText), "35");
    seconds(2.0f);
    EXPECT_FLOAT_EQ(oxygen->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(xp->fillAmount, 0.5f);
}

// The bars fill over the same time at any frame rate: a slow phone's oxygen bar is full as soon as a
// fast one's, a second into the dive, and not at once either.
TEST_F(DiverHudTest, TheOxygenBarFillsInTheSameTimeAtAnyFrameRate) {
    for (const float fps : {60.0f, 10.0f, 4.0f}) {
        const float dt = 1.0f / fps;
        load(dt);
        auto* oxygen = ui::component<ui::Image>(canvasChild(paths::kOxygenFill));
        ASSERT_TRUE(oxygen);
        const float start = engine.time();
        while (engine.time() - start < 0.75f - 0.5f * dt)
            engine.frame(dt);
        EXPECT_GT(oxygen->fillAmount, 0.2f) << fps << " frames a second";
        EXPECT_LT(oxygen->fillAmount, 0.9f) << fps << " frames a second";
        while (engine.time() - start < 1.0f + 1.5f * dt)
            engine.frame(dt);
        EXPECT_FLOAT_EQ(oxygen->fillAmount, 1.0f) << fps << " frames a second";
    }
}

// A canvas with only some of the parts, or no canvas at all: the diver still dives, with less to see.
TEST_F(DiverHudTest, APartTheCanvasLacksIsLeftOut) {
    load();
    GameObject& bare = engine.scene().createObject("BareCanvas");
    GameObject& up = engine.scene().createObject(paths::kUpButton, &bare.transform());
    up.setActive(false);
    DiverHud hud;
    hud.find(&bare);
    EXPECT_EQ(hud.oxygenFill(), nullptr);
    EXPECT_EQ(hud.xpFill(), nullptr);
    hud.setDepth(-3.0f);
    hud.setBottomTime(10.0f);
    hud.setXpAmount(2.0f);
    hud.showTopPanel();
    hud.showDiveButton(false);
    hud.showUpButton(true);
    EXPECT_TRUE(up.activeSelf());
    EXPECT_TRUE(shown(paths::kDiveButton)) << "the dive canvas is not the one found";

    DiverHud none;
    none.find(nullptr);
    none.showDiveButton(false);
    none.setDepth(-3.0f);
    EXPECT_TRUE(shown(paths::kDiveButton));
    EXPECT_EQ(none.oxygenFill(), nullptr);
}

}  // namespace

namespace {

// The relative luminance of a colour and the contrast ratio of two, as the web's accessibility
// guidelines define them: 4.5 is what small text needs, 3 large text.
float luminance(Color c) {
    auto linear = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float contrast(Color a, Color b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color over(Color top, Color below) {
    return {top.r * top.a + below.r * (1.0f - top.a), top.g * top.a + below.g * (1.0f - top.a),
            top.b * top.a + below.b * (1.0f - top.a), 1.0f};
}

TEST_F(DiverHudTest, TheOxygenBarTurnsFromCyanThroughAmberToRedAsTheBreathRunsOut) {
    load();
    GameObject* canvas = engine::find(paths::kCanvas);
    DiverHud hud;
    hud.find(canvas);
    ui::Image* fill = hud.oxygenFill();
    ASSERT_TRUE(fill);
    hud.setOxygen(0.8f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.8f);
    const Color plenty = fill->color;
    EXPECT_GT(plenty.b, plenty.r);  // the water's colour
    hud.setOxygen(0.2f);
    const Color low = fill->color;
    EXPECT_GT(low.r, low.b);
    EXPECT_GT(low.g, 0.5f);  // amber
    hud.setOxygen(0.02f);
    const Color last = fill->color;
    EXPECT_GT(last.r, 0.9f);
    EXPECT_LT(last.g, 0.3f);  // red
    // Redder all the way down, never back.
    float red = -2.0f;
    for (float level = 1.0f; level >= 0.0f; level -= 0.05f) {
        const Color c = DiverHud::oxygenColor(level);
        EXPECT_GE(c.r - c.b, red - 1e-6f) << level;
        red = c.r - c.b;
    }
}

// In sunlight the top panel's labels stand over the brightest sky and the sunlit shallows: the panel's
// shade must keep white text readable over both, and the bar's colours stand out from its track.
TEST_F(DiverHudTest, TheTopPanelReadsOverTheBrightestBackgroundsInSunlight) {
    load();
    const Color white{0.95f, 0.97f, 1.0f, 1.0f};
    for (const Color bright : {Color{0.55f, 0.75f, 0.92f, 1.0f}, Color{0.75f, 0.95f, 0.95f, 1.0f},
                               Color{1.0f, 1.0f, 1.0f, 1.0f}}) {
        const Color behind = over(content::kTopPanelShade, bright);
        EXPECT_GE(contrast(white, behind), 4.5f) << bright.r << " " << bright.g << " " << bright.b;
    }
    auto* depth = ui::component<ui::RichText>(engine::find(paths::kCanvas), paths::kDepthText);
    ASSERT_TRUE(depth);
    EXPECT_GE(depth->fontSize, 56.0f);  // the largest type of the panel
    EXPECT_TRUE(depth->bold);
    auto* bar = ui::component<ui::Image>(engine::find(paths::kCanvas), paths::kOxygenBar);
    ASSERT_TRUE(bar);
    const Color track = over(bar->color, over(content::kTopPanelShade, Color{0.55f, 0.75f, 0.92f, 1.0f}));
    for (float level : {1.0f, 0.35f, 0.1f})
        EXPECT_GE(contrast(DiverHud::oxygenColor(level), track), 3.0f) << level;
}

}  // namespace
