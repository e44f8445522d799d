/*
 * Checks how UI widgets become vertices, indices and draw commands, by laying them out in the
 * fixture's scene and building a UiBatch from its draw list. A test changes widgets in place and
 * builds again, so an expectation holds for the latest build only, and corner() needs a build
 * before it. Single quads come first, then how quads are grouped into commands, then missing
 * sprites, aspect and text. Pictures go into a texture library, where the batch finds them by
 * name.
 */
#include "platform/ui/UiBatch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Polyline.h"
#include "platform/ui/Text.h"
#include "support/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

struct UiBatchTest : ui_testing::UiFixture {
    UiBatch batch;

    // Textures registered through the static picture() do not belong to the fixture object, so
    // without this a later test in the same process could still find "Coin" or "Sea" by name.
    ~UiBatchTest() override { textures().clear(); }

    const UiBatch& build() {
        batch.build(drawList(scene), glyphAtlas());
        return batch;
    }
    Image& image(const std::string& name, float x, float y, float w, float h) {
        return widget<Image>(name, x, y, w, h);
    }
    // The corners of quad `q`: bottom-left, bottom-right, top-right, top-left.
    const UiVertex& corner(std::size_t q, int k) const {
        // Quads are stored as four vertices in a row, so corner(1, 2) is vertex 6. Nothing here
        // checks the index: q must be below quadCount() and k from 0 to 3.
        return batch.vertices()[q * 4 + static_cast<std::size_t>(k)];
    }
    static TexturePtr picture(const std::string& name) {
        return textures().add(std::make_shared<Texture>(name, 8, 8));
    }
};

TEST_F(UiBatchTest, AFillCutsTheQuadButMeasuresTheShapeFromTheWholeRect) {
    struct Case {
        FillMethod method;
        FillOrigin origin;
        Rect shown;
    } cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, {{100, 200}, {200, 240}}},
        {FillMethod::Horizontal, FillOrigin::Right, {{400, 200}, {500, 240}}},
        {FillMethod::Vertical, FillOrigin::Bottom, {{100, 200}, {500, 210}}},
        {FillMethod::Vertical, FillOrigin::Top, {{100, 230}, {500, 240}}},
    };
    Image& bar = image("OxygenBar", 100, 200, 400, 40);
    bar.cornerRadius = 50;  // more than half the height: drawn as 20
    // A quarter of the 400 width is 100 and of the 40 height is 10, so Right leaves x from 400 to
    // 500 and Bottom leaves y from 200 to 210.
    bar.fillAmount = 0.25f;
    for (const Case& c : cases) {
        bar.fillMethod = c.method;
        bar.fillOrigin = c.origin;
        // ASSERT ends the test here, since corner() would read past the end of an empty batch.
        ASSERT_EQ(build().quadCount(), 1u);
        EXPECT_EQ(corner(0, 0).position, c.shown.min);
        EXPECT_EQ(corner(0, 2).position, c.shown.max);
        // (300, 220) is the centre of the uncut rect. Right is shown from (400, 200), so its local
        // corner is (100, -20); measured from the cut quad's own centre it would be (-50, -20),
        // and the rounding would follow the cut.
        EXPECT_EQ(corner(0, 0).local, c.shown.min - Vec2(300, 220));
        EXPECT_EQ(corner(0, 0).halfSize, Vec2(200, 20));
        EXPECT_FLOAT_EQ(corner(0, 0).radius, 20.0f);
        EXPECT_EQ(corner(0, 0).mode, static_cast<float>(UiMode::Solid));
    }
}

TEST_F(UiBatchTest, NothingIsDrawnForAnEmptyFillAClearColourAHiddenObjectOrAnEmptyLabel) {
    Image& empty = image("Empty", 0, 0, 100, 100);
    empty.fillMethod = FillMethod::Radial;
    // A zero sweep is what a full radial fill carries, as the next test shows, so an empty one is
    // expected to add no quad at all.
    empty.fillAmount = 0.0f;
    image("TouchArea", 0, 0, 100, 100).color = Color::clear();
    image("Hidden", 0, 0, 100, 100).gameObject().setActive(false);
    widget<Text>("Label", 0, 0, 100, 100).text = "";
    EXPECT_EQ(build().quadCount(), 0u);
    EXPECT_TRUE(batch.vertices().empty());
}

TEST_F(UiBatchTest, ARadialFillCarriesItsStartAndSweepInRadians) {
    Image& clock = image("Timer", 0, 0, 100, 100);
    clock.fillMethod = FillMethod::Radial;
    clock.fillOrigin = FillOrigin::Top;
    clock.fillAmount = 0.25f;
    build();
    // Top is pi/2 counter-clockwise from the right, and a quarter of a full turn is another pi/2.
    EXPECT_NEAR(corner(0, 0).radial.x, 3.14159265f / 2.0f, 1e-5f);
    EXPECT_NEAR(corner(0, 0).radial.y, -3.14159265f / 2.0f, 1e-5f);  // clockwise
    clock.fillAmount = 1.0f;
    build();
    EXPECT_EQ(corner(0, 0).radial, Vec2(0.0f));  // full: no cut at all
}

TEST_F(UiBatchTest, ButtonTintsReachTheVertexColour) {
    auto& button = widget<Button>("FireButton", 0, 0, 100, 100);
    Image& face = *button.getComponent<Image>();
    face.color = {1.0f, 0.5f, 0.0f, 1.0f};
    button.setInteractable(false);
    build();
    // The tint multiplies channel by channel. Blue is not compared, because the face has none and
    // it would stay 0 under either tint.
    const Color expected = face.color * button.disabledColor;
    EXPECT_EQ(corner(0, 0).color[0], std::lround(expected.r * 255));
    EXPECT_EQ(corner(0, 0).color[1], std::lround(expected.g * 255));
    EXPECT_EQ(corner(0, 0).color[3], std::lround(expected.a * 255));
    button.setInteractable(true);
    // The press lands in the middle of the button. It has to come after the button is interactable
    // again and before the build that reads the colour.
    events.press({50, 50});
    build();
    EXPECT_EQ(corner(0, 0).color[1], std::lround(0.5f * button.pressedColor.g * 255));
}

TEST_F(UiBatchTest, SpritesAreFoundByNameAndOnlyASecondPictureSplitsTheDraw) {
    TexturePtr coin = picture("Coin"), knob = picture("Knob");
    image("Panel", 0, 0, 100, 100);  // small enough to share the sprites' pass
    Image& a = image("CoinIcon", 10, 10, 50, 50);
    a.sprite.name = "Coin";
    a.sprite.uv = {0.5f, 0.0f, 1.0f, 0.5f};
    widget<Text>("Count", 60, 10, 200, 50).text = "120";
    // The same picture used again after text must not open a new command.
    Image& b = image("OtherCoin", 10, 100, 50, 50);
    b.sprite.name = "Coin";
    Image& c = image("Knob", 10, 200, 50, 50);
    c.sprite.name = "Knob";
    build();
    ASSERT_EQ(batch.commands().size(), 2u);
    EXPECT_EQ(batch.commands()[0].sprite, coin);
    EXPECT_EQ(batch.commands()[1].sprite, knob);
    EXPECT_EQ(batch.commands()[0].indexCount + batch.commands()[1].indexCount, batch.indices().size());
    // Both commands draw from one index buffer, so the second has to start exactly where the first
    // ends.
    EXPECT_EQ(batch.commands()[1].firstIndex, batch.commands()[0].indexCount);
    EXPECT_EQ(batch.commands()[1].indexCount, 6u);
    // the coin's quad maps its corners onto the sprite's part of the texture
    EXPECT_EQ(corner(1, 0).mode, static_cast<float>(UiMode::Sprite));
    // The coin is quad 1 because Panel was added first; corners 0 and 2 take the min and max of
    // the uv rect.
    EXPECT_EQ(corner(1, 0).uv, Vec2(0.5f, 0.0f));
    EXPECT_EQ(corner(1, 2).uv, Vec2(1.0f, 0.5f));
}

TEST_F(UiBatchTest, EachRunNamesTheLeastPassItsQuadsNeedAndSmallQuadsJoinTheRunBefore) {
    TexturePtr rim = picture("Rim");
    struct Quad {
        const char* what;
        float size;  // a square this many pixels a side
    };
    struct Case {
        const char* name;
        std::vector<Quad> quads;
        std::vector<UiShader> runs;
    } cases[] = {
        {"a large shape, a sprite, text",
         {{"shape", 400}, {"sprite", 400}, {"text", 0}},
         {UiShader::Shapes, UiShader::SpriteShapes, UiShader::Glyphs}},
        {"a small shape joins the sprite", {{"sprite", 400}, {"shape", 100}}, {UiShader::SpriteShapes}},
        {"a large shape after a small sprite draws without the sprite's read",
         {{"sprite", 60}, {"shape", 400}},
         {UiShader::SpriteShapes, UiShader::Shapes}},
        {"a small icon among text draws with the text",
         {{"text", 0}, {"sprite", 40}, {"text", 0}},
         {UiShader::Any}},
        {"a large sprite after text starts again",
         {{"text", 0}, {"sprite", 400}},
         {UiShader::Glyphs, UiShader::SpriteShapes}},
        {"a radial fill needs the whole program",
         {{"shape", 400}, {"radial", 400}},
         {UiShader::Shapes, UiShader::Any}},
        {"a chart's line and area are shapes", {{"chart", 400}}, {UiShader::Shapes}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Widgets of earlier cases stay on the canvas but are switched off, so only this case's
        // quads reach the batch.
        for (Transform* child : canvasObject.transform().children())
            child->gameObject().setActive(false);
        int n = 0;
        for (const Quad& q : c.quads) {
            const std::string name = std::string(q.what) + std::to_string(n++);
            // n was already raised on the line above, so widgets start at x = 420, 830, 1240. The
            // step of 410 keeps squares 400 wide from overlapping.
            const float x = 10.0f + 410.0f * static_cast<float>(n), y = 10.0f;
            if (std::string_view(q.what) == "text") {
                Text& t = widget<Text>(name, x, y, 300, 40);
                t.text = "O2 12";
                t.fontSize = 30;
            } else if (std::string_view(q.what) == "chart") {
                auto& line = widget<Polyline>(name, x, y, q.size, q.size);
                line.points = {{0, 0}, {1, 1}};
                line.fill = true;
                line.fillColor = Color::white();
            } else {
                Image& i = image(name, x, y, q.size, q.size);
                // The name must match the picture registered above; an unknown one is drawn as
                // plain colour and would test a shape instead.
                if (std::string_view(q.what) == "sprite") i.sprite.name = "Rim";
                if (std::string_view(q.what) == "radial") {
                    i.fillMethod = FillMethod::Radial;
                    // Neither 0 nor 1, since an empty fill draws nothing and a full one carries no
                    // cut.
                    i.fillAmount = 0.4f;
                }
            }
        }
        build();
        std::vector<UiShader> runs;
        for (const UiDrawCommand& command : batch.commands())
            runs.push_back(command.shader);
        EXPECT_EQ(runs, c.runs);
    }
}

TEST_F(UiBatchTest, OnlyAWholePixelRectangleOfOpaqueColourAndPictureDrawsUnblendedAndCoversTheScreen) {
    TexturePtr sea = picture("Sea"), glass = picture("Glass");
    glass->setPixel(3, 3, {1, 1, 1, 0.5f});
    struct Case {
        const char* name;
        Rect rect;
        const char* sprite;
        float alpha, radius;
        // Fractional edges matter only on screen: -10.5 to 1930.7 reaches beyond 0 to 1920 and
        // leaves no screen pixel partly covered, while an edge at 100.5 splits one.
        bool opaque, covers;
    } cases[] = {
        {"a picture over the whole screen", {{0, 0}, {1920, 1080}}, "Sea", 1, 0, true, true},
        {"past the screen's edges", {{-10.5f, -3.2f}, {1930.7f, 1090.1f}}, "Sea", 1, 0, true, true},
        {"a band of whole pixels", {{100, 200}, {900, 400}}, "", 1, 0, true, false},
        {"an edge inside a pixel", {{100.5f, 200}, {900, 400}}, "", 1, 0, false, false},
        {"a translucent colour", {{0, 0}, {1920, 1080}}, "Sea", 0.99f, 0, false, false},
        {"a picture with a see-through texel", {{0, 0}, {1920, 1080}}, "Glass", 1, 0, false, false},
        {"rounded corners", {{0, 0}, {1920, 1080}}, "", 1, 12, false, false},
        {"too small for a run of its own", {{100, 200}, {200, 300}}, "", 1, 0, false, false},
    };
    // One image serves all the cases, so the loop sets its rect, sprite, colour and radius each
    // time.
    Image& img = image("Backdrop", 0, 0, 10, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        img.getComponent<RectTransform>()->place({0, 0}, c.rect.min, c.rect.size());
        img.sprite.name = c.sprite;
        img.color = {0.3f, 0.5f, 0.7f, c.alpha};
        img.cornerRadius = c.radius;
        build();
        ASSERT_EQ(batch.commands().size(), 1u);
        EXPECT_EQ(batch.commands()[0].opaque, c.opaque);
        EXPECT_EQ(batch.coversScreen(), c.covers);
    }
    // The picture made see-through afterwards is looked at again.
    img.getComponent<RectTransform>()->place({0, 0}, {0, 0}, {1920, 1080});
    img.sprite.name = "Sea";
    img.color = Color::white();
    img.cornerRadius = 0;
    // This must hold first, so that the later false can only come from the changed texel.
    EXPECT_TRUE(build().coversScreen());
    sea->setPixel(0, 0, Color::clear());
    // The version is raised by hand after the texel changes, and before the build that has to
    // notice it.
    ++sea->version;
    EXPECT_FALSE(build().coversScreen());
}

TEST_F(UiBatchTest, AnUnknownSpriteDrawsItsColourAndIsReportedOnce) {
    log::Capture log;
    image("FishPicture", 0, 0, 50, 50).sprite.name = "Grouper";
    build();
    // The second build meets the same unknown name and must add no further warning.
    build();
    EXPECT_EQ(corner(0, 0).mode, static_cast<float>(UiMode::Solid));
    int reports = 0;
    for (const std::string& line : log.texts(log::Level::Warning))
        reports += line.find("Grouper") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(UiBatchTest, APreservedAspectFitsThePictureInsideTheRect) {
    picture("Fish");
    Image& fish = image("FishImage", 100, 100, 400, 100);
    fish.sprite.name = "Fish";
    fish.sprite.size = {200, 100};
    fish.preserveAspect = true;
    build();
    // The sprite's 200 by 100 size sets the 2:1 shape, not the 8 by 8 texture. Height limits it to
    // 200 wide, leaving 100 free on either side.
    EXPECT_EQ(corner(0, 0).position, Vec2(200, 100));
    EXPECT_EQ(corner(0, 2).position, Vec2(400, 200));
}

TEST_F(UiBatchTest, LabelsBecomeGlyphQuadsAndItalicOnesLean) {
    Text& label = widget<Text>("Label", 100, 100, 800, 100);
    label.text = "Ab";
    label.color = {0.2f, 0.4f, 0.6f, 0.5f};
    build();
    ASSERT_EQ(batch.quadCount(), 2u);
    EXPECT_EQ(corner(0, 0).mode, static_cast<float>(UiMode::Glyph));
    // 0.5 * 255 is 127.5, which lround takes to 128; cutting off the fraction would give 127.
    EXPECT_EQ(corner(0, 0).color[3], std::lround(0.5f * 255));
    EXPECT_FLOAT_EQ(corner(0, 3).position.x, corner(0, 0).position.x);  // upright
    label.italic = true;
    build();
    EXPECT_GT(corner(0, 3).position.x, corner(0, 0).position.x);  // the top leans right
}

}  // namespace
