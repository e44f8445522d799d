#include "platform/gl/UiRenderer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "GlTest.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Polyline.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A canvas of 160 × 90 reference units, laid out at one unit a pixel in the test's 160 × 90 window.
struct UiRendererTest : apnea::test::GlTest {
    Engine engine;
    GameObject* canvas = nullptr;
    std::unique_ptr<gl::UiRenderer> renderer;
    std::vector<std::uint8_t> pixels;

    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setScreenSize({static_cast<float>(windowWidth), static_cast<float>(windowHeight)});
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

// The same painted with the programs cut to each run and with the whole program, over a picture with every
// colour and alpha in it (as a frame of the sea gives), in a window large enough for runs of their own.
struct UiPassesTest : UiRendererTest {
    static constexpr int kW = 640, kH = 360;  // four pixels a reference unit

    UiPassesTest() {
        windowWidth = kW;
        windowHeight = kH;
    }
    static void backdrop() {
        std::vector<std::uint8_t> rgba(kW * kH * 4);
        for (std::size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = static_cast<std::uint8_t>((i * 37 + (i / (kW * 4)) * 11) % 256);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        GLuint texture = 0, fbo = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kW, kH, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, kW, kH, 0, 0, kW, kH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &texture);
    }
    // The backdrop with the interface painted over it (or not), read back.
    std::vector<std::uint8_t> painted(bool cut, bool interface = true) {
        backdrop();
        renderer->setCutPrograms(cut);
        if (interface) renderer->paint(engine.scene(), {kW, kH});
        std::vector<std::uint8_t> out(kW * kH * 4);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }
};

TEST_F(UiPassesTest, ProgramsCutToEachRunPaintExactlyThePixelsOfTheWholeProgram) {
    // Every kind of quad, off the pixel grid, overlapping, in runs the batch splits and joins: a sprite
    // over the whole screen, rounded shapes, a radial fill among them, text in several styles, a small
    // icon inside a run of text, a chart's line with the area under it.
    auto soft = std::make_shared<Texture>("Soft", 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            soft->setPixel(x, y, {x / 3.0f, 0.5f, y / 3.0f, static_cast<float>(x + y) / 6.0f});
    soft->repeat = false;
    textures().add(soft);
    Image& rim = add<Image>("Rim", 0.3f, 0.6f, 159.1f, 88.7f);
    rim.sprite.name = "Soft";
    Image& panel = add<Image>("Panel", 5.5f, 60.25f, 150, 25.5f);
    panel.color = {0.1f, 0.2f, 0.3f, 0.55f};
    panel.cornerRadius = 7.3f;
    Text& title = add<Text>("Title", 8.2f, 62.1f, 140, 22);
    title.text = "Dive 12 m";
    title.fontSize = 17;
    title.color = {1, 1, 1, 0.8f};
    Image& bar = add<Image>("Bar", 20.2f, 44.6f, 130.3f, 14.4f);
    bar.color = {0.3f, 0.9f, 0.6f, 0.6f};
    bar.cornerRadius = 6.2f;
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 0.8f;
    Image& dial = add<Image>("Dial", 100.4f, 5.7f, 50.2f, 50.2f);
    dial.color = {1, 0.8f, 0.1f, 0.9f};
    dial.cornerRadius = 25.1f;
    dial.fillMethod = FillMethod::Radial;
    dial.fillAmount = 0.63f;
    Image& knob = add<Image>("Knob", 120.2f, 20.9f, 20.5f, 20.5f);
    knob.color = {0.9f, 0.2f, 0.5f, 0.7f};
    knob.cornerRadius = 10.25f;
    RichText& feedback = add<RichText>("Feedback", 4.7f, 30.3f, 90, 28);
    feedback.text = "<b>SPINE</b> <i>shot</i> <color=#FFD700>+0.1</color>";
    feedback.fontSize = 13;
    Image& coin = add<Image>("Coin", 60.6f, 33.3f, 3.4f, 3.4f);
    coin.sprite.name = "Soft";
    coin.cornerRadius = 1.7f;
    Polyline& chart = add<Polyline>("Chart", 3.3f, 3.1f, 90.4f, 25.2f);
    chart.points = {{0, 1}, {0.3f, 0.2f}, {0.55f, 0.1f}, {0.8f, 0.6f}, {1, 0.9f}};
    chart.pointColors = {Color::white(), Color::red(), Color::green(), {0, 0, 1, 0.6f}, Color::white()};
    chart.thickness = 2.7f;
    chart.fill = true;
    chart.fillLevel = 1.0f;
    chart.fillColor = {0.2f, 0.6f, 1.0f, 0.35f};

    const std::vector<std::uint8_t> whole = painted(false), cut = painted(true);
    std::set<UiShader> passes;
    for (const UiDrawCommand& c : renderer->batch().commands())
        passes.insert(c.shader);
    EXPECT_EQ(passes.size(), 4u) << "every pass draws a run, so every pass is compared";
    ASSERT_EQ(cut.size(), whole.size());
    int differing = 0;
    for (std::size_t i = 0; i < cut.size(); ++i)
        differing += cut[i] != whole[i];
    EXPECT_EQ(differing, 0) << "bytes of the " << kW << "x" << kH << " picture";

    const std::vector<std::uint8_t> under = painted(true, false);
    int covered = 0;
    for (std::size_t i = 0; i < under.size(); i += 4)
        covered += under[i] != whole[i] || under[i + 1] != whole[i + 1] || under[i + 2] != whole[i + 2];
    EXPECT_GT(covered, kW * kH / 2) << "the comparison is over painted pixels, not the backdrop";
}

TEST_F(UiPassesTest, AnOpaqueBackdropDrawnWithoutBlendingPaintsExactlyWhatBlendingIt) {
    // A picture with no see-through texel over the whole screen, a band of whole pixels in an opaque
    // colour, and a translucent panel and text over them.
    auto sea = std::make_shared<Texture>("Sea", 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            sea->setPixel(x, y, {x / 7.0f, 0.3f, y / 7.0f, 1.0f});
    textures().add(sea);
    add<Image>("Backdrop", 0, 0, 160, 90).sprite.name = "Sea";
    add<Image>("Band", 10, 20, 140, 10).color = {0.2f, 0.7f, 0.4f, 1.0f};
    Image& panel = add<Image>("Panel", 30.3f, 40.1f, 100, 30);
    panel.color = {0, 0, 0, 0.5f};
    panel.cornerRadius = 6;
    Text& label = add<Text>("Label", 30, 40, 100, 30);
    label.text = "SHOP";
    label.fontSize = 20;

    const std::vector<std::uint8_t> whole = painted(false), cut = painted(true);
    const auto& runs = renderer->batch().commands();
    ASSERT_GE(runs.size(), 3u);
    EXPECT_TRUE(runs[0].opaque) << "the backdrop and the band";
    EXPECT_FALSE(runs.back().opaque);
    EXPECT_TRUE(renderer->batch().coversScreen());
    int differing = 0;
    for (std::size_t i = 0; i < cut.size(); ++i)
        differing += cut[i] != whole[i];
    EXPECT_EQ(differing, 0) << "bytes of the " << kW << "x" << kH << " picture";
}

}  // namespace
