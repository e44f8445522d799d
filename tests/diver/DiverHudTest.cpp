#include <gtest/gtest.h>

#include "content/DiveCanvas.h"
#include "diver/DiverHud.h"
#include "platform/core/Engine.h"
#include "platform/ui/Lookup.h"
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
