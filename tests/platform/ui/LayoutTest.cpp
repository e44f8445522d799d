/*
 * Checks where UI rects land on screen, in what order drawList returns graphics, and which part of
 * its rect an Image fills. The layout tests build boxes under the fixture's canvas, in reference
 * units measured from the parent's bottom-left corner, then read back pixel rects after anchors,
 * pivots and the canvas scale have been applied. The screen starts at 1920 by 1080, where one unit
 * is one pixel, until a test calls setScreenSize. The fill tests need no scene and query a bare
 * Image.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "support/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

using LayoutTest = ui_testing::UiFixture;

// Compares each edge separately, so a failure shows which one is off; the tolerance absorbs float
// rounding from anchors and scaling.
void expectRect(const Rect& r, Vec2 min, Vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

// Lists the owners of the drawn graphics from back to front, which lets a test state a whole draw
// order as one vector.
std::vector<std::string> drawnNames(const Scene& scene) {
    std::vector<std::string> names;
    for (const DrawItem& item : drawList(scene))
        names.push_back(item.graphic->gameObject().name());
    return names;
}

TEST_F(LayoutTest, AnchorsPivotAndPositionPlaceTheRect) {
    auto& topRight = *box("TopPanel", 0, 0, 0, 0).getComponent<RectTransform>();
    // With anchor and pivot both in the top-right corner, anchoredPosition is the gap between the
    // two corners: 1920 - 10 = 1910 and 1080 - 20 = 1060 give the max, and taking off the 300 by
    // 100 size gives the min.
    topRight.anchorMin = topRight.anchorMax = topRight.pivot = {1.0f, 1.0f};
    topRight.anchoredPosition = {-10.0f, -20.0f};
    topRight.sizeDelta = {300.0f, 100.0f};
    expectRect(topRight.screenRect(), {1610, 960}, {1910, 1060});

    // a centred child of it, stretched across its width with insets
    auto& bar = scene.createObject("OxygenBar", &topRight.transform()).addComponent<RectTransform>();
    // The insets go left, bottom, right, top: the parent spans 1610 to 1910 across, so the bar
    // runs from 1620 to 1890, and 960 to 1060 upwards becomes 1000 to 1030.
    bar.stretch(10, 40, 20, 30);
    expectRect(bar.screenRect(), {1620, 1000}, {1890, 1030});

    // the centre pivot at the default anchors
    auto& centred = scene.createObject("StartText", &canvasObject.transform()).addComponent<RectTransform>();
    // Nothing sets anchors or pivot here, so the offset counts from the screen's centre: the
    // middle lies at (960, 640), with 100 and 25 on either side.
    centred.sizeDelta = {200, 50};
    centred.anchoredPosition = {0, 100};
    expectRect(centred.screenRect(), {860, 615}, {1060, 665});
}

TEST_F(LayoutTest, MovingAnElementsTransformNudgesItOnScreen) {
    engine::ui::setScreenSize({960.0f, 540.0f});  // half size: a reference unit is half a pixel
    auto& hand = *box("Hand", 100, 100, 50, 50).getComponent<RectTransform>();
    // The transform's offset is in reference units and adds to the layout: the corner moves from
    // (100, 100) to (60, 110), and half scale makes that (30, 55).
    hand.transform().setLocalPosition({-40.0f, 10.0f, 0.0f});
    expectRect(hand.screenRect(), {30, 55}, {55, 80});
}

TEST_F(LayoutTest, TheCanvasMatchesTheHeightOfAWidePhone) {
    auto& rt = *box("Button", 40, 40, 100, 50).getComponent<RectTransform>();
    auto& full = scene.createObject("Full", &canvasObject.transform()).addComponent<RectTransform>();
    full.stretch();

    // The width ratio is above 1 here, yet the scale stays 1, so by default the height alone
    // decides and a wider screen just gains room at the sides.
    setScreenSize({2340, 1080});  // 19.5:9
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
    expectRect(full.screenRect(), {0, 0}, {2340, 1080});

    setScreenSize({3840, 2160});
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.0f);
    expectRect(rt.screenRect(), {80, 80}, {280, 180});

    // The match value blends the ratios to the 1920 by 1080 reference: 0 takes the width (2400 /
    // 1920 = 1.25) and 1 the height (540 / 1080 = 0.5). Halfway is a geometric mean, not an
    // average: ratios 2 and 1 give the square root of 2, not 1.5.
    struct {
        Vec2 screen;
        float match;
        float scale;
    } cases[] = {
        {{2400, 1080}, 0.0f, 1.25f}, {{3840, 1080}, 0.5f, std::sqrt(2.0f)}, {{960, 540}, 1.0f, 0.5f}};
    for (const auto& c : cases) {
        setScreenSize(c.screen);
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(LayoutTest, PlacingThePivotAtAPointInvertsTheLayout) {
    setScreenSize({2340, 1080});
    GameObject& area = box("Area", 100, 100, 800, 600);
    auto& knob = scene.createObject("Background", &area.transform()).addComponent<RectTransform>();
    // An off-centre anchor in an offset parent makes the inversion do real work: the anchor point
    // is (100 + 0.25 * 800, 100 + 0.5 * 600) = (300, 400), so reaching (333, 444) takes an offset
    // of (33, 44).
    knob.place({0.25f, 0.5f}, {0, 0}, {256, 256});
    knob.placePivotAt({333, 444});
    Rect r = knob.screenRect();
    // Finds the pivot again from the finished rect, so the check holds whatever pivot the element
    // has.
    Vec2 pivotPoint = r.min + r.size() * knob.pivot;
    EXPECT_NEAR(pivotPoint.x, 333.0f, 1e-3f);
    EXPECT_NEAR(pivotPoint.y, 444.0f, 1e-3f);
    EXPECT_NEAR(r.width(), 256.0f, 1e-3f);
}

// A parent draws before its children, and its whole subtree before its next sibling, so creation
// order gives the expected list until a sibling is moved.
TEST_F(LayoutTest, DrawOrderFollowsTheHierarchyAndSkipsWhatIsHidden) {
    box("Back", 0, 0, 1920, 1080).addComponent<Image>();
    GameObject& panel = box("Panel", 100, 100, 500, 500);
    Image& panelImage = panel.addComponent<Image>();
    box("Label", panel, 10, 10, 100, 40).addComponent<Text>();
    box("Rich", panel, 10, 60, 100, 40).addComponent<RichText>();
    box("Front", 0, 0, 50, 50).addComponent<Image>();

    EXPECT_EQ(drawnNames(scene), (std::vector<std::string>{"Back", "Panel", "Label", "Rich", "Front"}));

    std::vector<DrawItem> items = drawList(scene);
    EXPECT_EQ(items[0].kind, GraphicKind::Image);
    EXPECT_EQ(items[2].kind, GraphicKind::Text);
    EXPECT_EQ(items[3].kind, GraphicKind::RichText);
    expectRect(items[2].rect, {110, 110}, {210, 150});  // inside its panel

    panelImage.setEnabled(false);  // only the panel's own picture goes
    EXPECT_EQ(drawnNames(scene), (std::vector<std::string>{"Back", "Label", "Rich", "Front"}));
    panelImage.setEnabled(true);
    panel.setActive(false);  // the whole panel goes
    EXPECT_EQ(drawnNames(scene), (std::vector<std::string>{"Back", "Front"}));
    panel.setActive(true);
    panel.transform().setAsLastSibling();  // now over the front image
    EXPECT_EQ(drawnNames(scene), (std::vector<std::string>{"Back", "Front", "Panel", "Label", "Rich"}));
    canvas.setEnabled(false);
    EXPECT_TRUE(drawList(scene).empty());
}

// Canvases are created in the order Hud's, 5, -1, so creation order alone would give a different
// list from the sorted one.
TEST_F(LayoutTest, CanvasesDrawBySortOrderAndOnlyTheirOwnScene) {
    box("Hud", 0, 0, 10, 10).addComponent<Image>();
    GameObject& overlay = scene.createObject("Overlay");
    overlay.addComponent<Canvas>().sortOrder = 5;
    box("Dialog", overlay, 0, 0, 10, 10).addComponent<Image>();
    GameObject& under = scene.createObject("Under");
    under.addComponent<Canvas>().sortOrder = -1;
    box("Backdrop", under, 0, 0, 10, 10).addComponent<Image>();
    EXPECT_EQ(drawnNames(scene), (std::vector<std::string>{"Backdrop", "Hud", "Dialog"}));

    Engine other;  // a second engine's canvases are not this scene's
    // This canvas holds no graphic, so a name in the other scene's list could only have leaked
    // from this one.
    GameObject& foreign = other.scene().createObject("Canvas");
    foreign.addComponent<Canvas>();
    EXPECT_EQ(drawnNames(scene), (std::vector<std::string>{"Backdrop", "Hud", "Dialog"}));
    EXPECT_TRUE(drawnNames(other.scene()).empty());
}

TEST_F(LayoutTest, TheDrawnColourCarriesTheButtonsTint) {
    Button& button = widget<Button>("FireButton", 100, 100, 100, 100);
    Image& image = *button.getComponent<Image>();
    image.color = {1.0f, 0.5f, 0.0f, 1.0f};
    EXPECT_EQ(drawList(scene)[0].color, image.color);
    // The disabled tint is multiplied in when the draw list is built, so enabling the button again
    // needs no saved colour.
    button.setInteractable(false);
    Color expected = image.color * button.disabledColor;
    EXPECT_EQ(drawList(scene)[0].color, expected);
    EXPECT_EQ(image.color, (Color{1.0f, 0.5f, 0.0f, 1.0f}));  // the image's own colour is untouched
}

TEST(ImageFill, CoversThePartTheFillAmountSays) {
    Rect full{{100, 50}, {300, 90}};
    Image image;
    // The box is 200 wide and 40 high: a quarter from the left ends at 100 + 50 = 150, and a
    // quarter from the top starts at 90 - 10 = 80. Amounts are held to 0 to 1 and NaN counts as 0,
    // giving an empty rect that keeps its place, while None ignores the amount.
    struct {
        FillMethod method;
        FillOrigin origin;
        float amount;
        Rect expected;
    } cases[] = {
        {FillMethod::None, FillOrigin::Left, 0.3f, full},
        {FillMethod::Horizontal, FillOrigin::Left, 0.25f, {{100, 50}, {150, 90}}},
        {FillMethod::Horizontal, FillOrigin::Right, 0.25f, {{250, 50}, {300, 90}}},
        {FillMethod::Vertical, FillOrigin::Bottom, 0.5f, {{100, 50}, {300, 70}}},
        {FillMethod::Vertical, FillOrigin::Top, 0.25f, {{100, 80}, {300, 90}}},
        {FillMethod::Horizontal, FillOrigin::Left, 1.7f, full},  // an animation overshooting
        {FillMethod::Horizontal, FillOrigin::Left, -0.2f, {{100, 50}, {100, 90}}},  // or undershooting
        {FillMethod::Horizontal, FillOrigin::Left, std::nanf(""), {{100, 50}, {100, 90}}},
    };
    for (const auto& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillAmount = c.amount;
        EXPECT_EQ(image.filledRect(full), c.expected) << static_cast<int>(c.method) << " " << c.amount;
    }
}

// Angles grow counterclockwise with the top at 90 degrees, so a clockwise sweep is negative: a
// quarter gives -90. An amount of 2 is held to one full turn, 360 rather than 720.
TEST(ImageFill, RadialSweepsFromItsOriginAndCornersStayInside) {
    Image image;
    image.fillMethod = FillMethod::Radial;
    image.fillOrigin = FillOrigin::Top;
    image.fillAmount = 0.25f;
    EXPECT_FLOAT_EQ(image.radialStartDegrees(), 90.0f);
    EXPECT_FLOAT_EQ(image.radialSweepDegrees(), -90.0f);
    image.fillClockwise = false;
    image.fillAmount = 2.0f;
    EXPECT_FLOAT_EQ(image.radialSweepDegrees(), 360.0f);

    // The radius is scaled before it is capped: 10 at scale 2 would be 20, but half of the
    // 30-pixel side allows 15. A negative radius becomes 0.
    Rect bar{{0, 0}, {400, 30}};
    image.cornerRadius = 10;
    EXPECT_FLOAT_EQ(image.cornerRadiusPixels(bar, 1.0f), 10.0f);
    EXPECT_FLOAT_EQ(image.cornerRadiusPixels(bar, 2.0f), 15.0f);  // at most half the short side
    image.cornerRadius = -3;
    EXPECT_FLOAT_EQ(image.cornerRadiusPixels(bar, 1.0f), 0.0f);
}

}  // namespace
