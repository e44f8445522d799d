#include "platform/gl/UiRenderer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "GlTest.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A canvas laid out at one reference unit a pixel in the test's 160 × 90 window.
struct UiRendererTest : apnea::test::GlTest {
    Engine engine;
    GameObject* canvas = nullptr;
    std::unique_ptr<gl::UiRenderer> renderer;
    std::vector<std::uint8_t> pixels;

    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setScreenSize({160, 90});
        canvas = &engine.scene().createObject("Canvas");
        canvas->addComponent<Canvas>().referenceResolution = {160, 90};
        renderer = std::make_unique<gl::UiRenderer>();
        ASSERT_TRUE(renderer->ready());
    }
    void TearDown() override {
        renderer.reset();
        textures().clear();
        setScreenSize({1920, 1080});
    }

    template <class G>
    G& add(const std::string& name, float x, float y, float w, float h) {
        GameObject& go = engine.scene().createObject(name, &canvas->transform());
        go.addComponent<RectTransform>().place({0, 0}, {x, y}, {w, h});
        return go.addComponent<G>();
    }
    void paint() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->paint(engine.scene(), {160, 90});
        pixels.assign(160 * 90 * 4, 0);
        glReadPixels(0, 0, 160, 90, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    // A pixel's red, green and blue, origin bottom-left like the layout.
    std::array<int, 3> at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * 160 + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    int count(int x0, int y0, int x1, int y1, bool (*test)(std::array<int, 3>)) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(at(x, y));
        return n;
    }
};

bool isRed(std::array<int, 3> c) {
    return c[0] > 200 && c[1] < 40 && c[2] < 40;
}
bool isGreen(std::array<int, 3> c) {
    return c[1] > 200 && c[0] < 40 && c[2] < 40;
}
bool isBlue(std::array<int, 3> c) {
    return c[2] > 100 && c[0] < 40;
}
bool isLit(std::array<int, 3> c) {
    return c[0] > 128 && c[1] > 128 && c[2] > 128;
}
bool isDark(std::array<int, 3> c) {
    return c[0] < 20 && c[1] < 20 && c[2] < 20;
}

TEST_F(UiRendererTest, PaintsFillsRoundedCornersSpritesAndTextWhereTheLayoutPutsThemAndSkipsTheHidden) {
    Image& hidden = add<Image>("HiddenWindow", 0, 0, 160, 90);
    hidden.color = {0, 0, 1, 1};
    hidden.gameObject().setActive(false);

    Image& bar = add<Image>("OxygenBar", 10, 10, 100, 20);
    bar.color = Color::red();
    bar.cornerRadius = 10;
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 0.5f;

    Image& disc = add<Image>("Knob", 120, 50, 30, 30);
    disc.color = Color::green();
    disc.cornerRadius = 15;

    auto picture = std::make_shared<Texture>("HalfBlue", 2, 1);
    picture->setPixel(0, 0, {0, 0, 1, 1});
    picture->setPixel(1, 0, {1, 1, 1, 0});  // the right half is see-through
    picture->repeat = false;
    textures().add(picture);
    Image& sprite = add<Image>("Icon", 120, 10, 32, 16);
    sprite.sprite.name = "HalfBlue";

    Text& label = add<Text>("Label", 10, 45, 100, 40);
    label.text = "HH";
    label.fontSize = 30;
    label.alignment = TextAnchor::MiddleCenter;

    paint();
    // the bar: its filled half is red, rounded at its left end, cut straight where the fill stops
    EXPECT_TRUE(isRed(at(30, 20)));
    EXPECT_TRUE(isRed(at(58, 12)));   // the cut end keeps its corner square
    EXPECT_TRUE(isDark(at(10, 10)));  // the rounded end does not
    EXPECT_TRUE(isDark(at(62, 20)));  // past the fill
    EXPECT_EQ(count(0, 0, 160, 45, isRed), count(10, 10, 60, 30, isRed));  // nowhere else
    // the disc: solid in the middle, its rect's corners left alone
    EXPECT_TRUE(isGreen(at(135, 65)));
    for (auto [x, y] : {std::pair{120, 50}, {149, 50}, {120, 79}, {149, 79}})
        EXPECT_TRUE(isDark(at(x, y))) << x << "," << y;
    // the sprite: blue on its left, clear on its right
    EXPECT_TRUE(isBlue(at(124, 18)));
    EXPECT_TRUE(isDark(at(150, 18)));
    // the label: white ink inside its rect, around the middle
    EXPECT_GT(count(10, 45, 110, 85, isLit), 40);
    EXPECT_EQ(count(0, 45, 10, 90, isLit) + count(110, 45, 120, 90, isLit), 0);
    // the hidden window drew nothing
    EXPECT_EQ(count(0, 0, 160, 90, isBlue), count(120, 10, 152, 26, isBlue));
    EXPECT_EQ(renderer->drawCalls(), 1);
}

TEST_F(UiRendererTest, TextThatNeedsNewGlyphsShowsThemTheFrameTheyAppear) {
    Text& label = add<Text>("Coins", 0, 0, 160, 90);
    label.fontSize = 40;
    label.alignment = TextAnchor::MiddleCenter;
    label.text = "1";
    paint();
    const int one = count(0, 0, 160, 90, isLit);
    EXPECT_GT(one, 10);
    label.text = "W@W";  // glyphs no earlier frame drew
    paint();
    EXPECT_GT(count(0, 0, 160, 90, isLit), one * 3);
}

}  // namespace
