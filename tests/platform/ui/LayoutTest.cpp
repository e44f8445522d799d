/*
 * Checks where UI elements land on the screen and in which order they are drawn. The layout tests
 * change anchors, screen size, pixel ratio or safe area on a scene with one canvas, then read back
 * pixel rectangles with y growing upwards, the canvas scale or the flat draw list. No frame is run
 * in between: a change has to show in the very next query. Drawing and layout are told apart
 * throughout, since a drawn rectangle or colour may differ from what the element itself stores.
 * The two fill tests at the end need no scene and ask a lone image for its geometry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScreenLayout.h"
#include "support/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

using LayoutTest = ui_testing::UiFixture;

// Compares edge by edge, so a failure names the side that is off. The tolerance of a thousandth of
// a pixel absorbs the rounding of scales such as 1107/1080.
void expectRect(const Rect& r, Vec2 min, Vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

// Reduces the draw list to object names, back to front. A hidden element is simply absent, so one
// comparison covers both order and visibility.
std::vector<std::string> drawnNames(const Scene& scene) {
    std::vector<std::string> names;
    for (const DrawItem& item : drawList(scene))
        names.push_back(item.graphic->gameObject().name());
    return names;
}

// Anchors and pivot share the parent's top-right corner, (1920, 1080). The offset moves that
// corner to (1910, 1060), and the size of 300 by 100 then extends left and down from it, to (1610,
// 960).
TEST_F(LayoutTest, AnchorsPivotAndPositionPlaceTheRect) {
    auto& topRight = *box("TopPanel", 0, 0, 0, 0).getComponent<RectTransform>();
    topRight.anchorMin = topRight.anchorMax = topRight.pivot = {1.0f, 1.0f};
    topRight.anchoredPosition = {-10.0f, -20.0f};
    topRight.sizeDelta = {300.0f, 100.0f};
    expectRect(topRight.screenRect(), {1610, 960}, {1910, 1060});

    // a centred child of it, stretched across its width with insets
    auto& bar = scene.createObject("OxygenBar", &topRight.transform()).addComponent<RectTransform>();
    // The insets run left, bottom, right, top: from the parent's (1610, 960) to (1910, 1060) they
    // leave 1620 to 1890 across and 1000 to 1030 up.
    bar.stretch(10, 40, 20, 30);
    expectRect(bar.screenRect(), {1620, 1000}, {1890, 1030});

    // the centre pivot at the default anchors
    auto& centred = scene.createObject("StartText", &canvasObject.transform()).addComponent<RectTransform>();
    // The anchor is the canvas centre, (960, 540). Raised by 100 the centre is at (960, 640), with
    // half of 200 by 50 on either side of it.
    centred.sizeDelta = {200, 50};
    centred.anchoredPosition = {0, 100};
    expectRect(centred.screenRect(), {860, 615}, {1060, 665});
}

TEST_F(LayoutTest, MovingAnElementsTransformNudgesItOnScreen) {
    engine::ui::setScreenSize({960.0f, 540.0f});  // half size: a reference unit is half a pixel
    auto& hand = *box("Hand", 100, 100, 50, 50).getComponent<RectTransform>();
    // The local position adds to the layout in reference units, before scaling: (100 - 40, 100 +
    // 10) is (60, 110), which at half size is (30, 55).
    hand.transform().setLocalPosition({-40.0f, 10.0f, 0.0f});
    expectRect(hand.screenRect(), {30, 55}, {55, 80});
}

// The scale is the smaller of safe width over 1920 and safe height over 1080, so the whole
// reference fits. On the last screen that is min(2250 / 1920, 1107 / 1080), the height's 1.025.
// The notched smallest phone is the exception: 1160 / 1920 would give 0.604, yet the scale stays
// at 0.667 and the canvas becomes 1740 units wide instead. Insets run left, top, right, bottom and
// are multiplied by the pixel ratio: 47 at ratio 3 is 141 pixels.
TEST_F(LayoutTest, TheCanvasFitsTheReferenceIntoTheSafeAreaNoSmallerThanTheSmallestPhone) {
    auto& full = scene.createObject("Full", &canvasObject.transform()).addComponent<RectTransform>();
    full.stretch();
    auto& corner = *box("Coins", 0, 0, 300, 144).getComponent<RectTransform>();
    corner.anchorMin = corner.anchorMax = corner.pivot = {0.0f, 1.0f};
    struct {
        const char* what;
        Vec2 screen;
        float ratio;
        Insets insets;
        float scale;
        Rect safe;
    } cases[] = {
        {"a 19.5:9 phone keeps the height", {2340, 1080}, 1.0f, {}, 1.0f, {{0, 0}, {2340, 1080}}},
        {"twice the reference", {3840, 2160}, 1.0f, {}, 2.0f, {{0, 0}, {3840, 2160}}},
        {"a 4:3 tablet keeps the width", {2048, 1536}, 2.0f, {}, 2048.0f / 1920.0f, {{0, 0}, {2048, 1536}}},
        {"the smallest phone", {1280, 720}, 2.0f, {}, 1280.0f / 1920.0f, {{0, 0}, {1280, 720}}},
        {"a window smaller than the smallest phone is fitted whole",
         {1200, 600},
         2.0f,
         {},
         600.0f / 1080.0f,
         {{0, 0}, {1200, 600}}},
        {"notches on the smallest phone keep its scale",
         {1280, 720},
         2.0f,
         {30, 0, 30, 0},
         1280.0f / 1920.0f,
         {{60, 0}, {1220, 720}}},
        {"a notch each side and a gesture bar",
         {2532, 1170},
         3.0f,
         {47, 0, 47, 21},
         1107.0f / 1080.0f,
         {{141, 63}, {2391, 1170}}},
    };
    // Each round sets size, ratio and insets together, so nothing carries over from the case
    // before.
    for (const auto& c : cases) {
        setScreenSize(c.screen);
        setPixelRatio(c.ratio);
        setSafeArea(c.insets);
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f) << c.what;
        expectRect(full.screenRect(), c.safe.min, c.safe.max);
        // Edge-anchored controls sit inside the safe area, at their size scaled.
        expectRect(corner.screenRect(), {c.safe.min.x, c.safe.max.y - 144 * c.scale},
                   {c.safe.min.x + 300 * c.scale, c.safe.max.y});
    }
}

// An edge with bleed grows to the screen's edge just where it lies on the safe area's edge. The
// dimmer touches all four sides, the header three of them and the panel none, which covers each
// outcome in one tree.
TEST_F(LayoutTest, ABackdropBleedsToTheScreensEdgesWhereItMeetsTheSafeArea) {
    setScreenSize({2532, 1170});
    setPixelRatio(3.0f);
    setSafeArea({47, 0, 47, 21});
    GameObject& dimmer = scene.createObject("Dimmer", &canvasObject.transform());
    auto& rt = dimmer.addComponent<RectTransform>();
    rt.stretch();
    rt.bleed = true;
    dimmer.addComponent<Image>();
    GameObject& strip = scene.createObject("Header", &dimmer.transform());
    auto& top = strip.addComponent<RectTransform>();
    // The size is added to the span of the anchors. Once they cover the full width below, an x of
    // 0 means exactly as wide as the parent, while the height remains 150 units, or 153.75 pixels
    // at this scale of 1.025.
    top.place({0.5f, 1.0f}, {0, 0}, {0, 150});
    top.anchorMin = {0.0f, 1.0f};
    top.anchorMax = {1.0f, 1.0f};
    top.bleed = true;
    strip.addComponent<Image>();
    GameObject& panel = box("Panel", dimmer, 100, 100, 400, 300);
    panel.getComponent<RectTransform>()->bleed = true;  // inside the safe area: nothing to grow to
    panel.addComponent<Image>();

    const std::vector<DrawItem> items = drawList(scene);
    // Stops the test on a wrong count, as the indexing below would otherwise read past the end.
    // Parents come before children: 0 is the dimmer, 1 the header, 2 the panel.
    ASSERT_EQ(items.size(), 3u);
    expectRect(items[0].rect, {0, 0}, {2532, 1170});
    EXPECT_FLOAT_EQ(items[1].rect.min.x, 0.0f);
    EXPECT_FLOAT_EQ(items[1].rect.max.x, 2532.0f);
    EXPECT_FLOAT_EQ(items[1].rect.max.y, 1170.0f);
    expectRect(items[2].rect, panel.getComponent<RectTransform>()->screenRect().min,
               panel.getComponent<RectTransform>()->screenRect().max);
    // The children are laid out in the safe area, the touches in the notch's strip land on the dimmer.
    expectRect(rt.screenRect(), {141, 63}, {2391, 1170});
    expectRect(rt.drawnRect(), {0, 0}, {2532, 1170});
    // The point lies outside the laid-out rectangle, which starts at (141, 63), so the hit has to
    // come from the drawn one.
    EXPECT_EQ(raycast(scene, {20, 20}), dimmer.getComponent<Image>());
}

TEST_F(LayoutTest, BadScreenDescriptionsFallBackToWhatStillLaysOut) {
    setScreenSize({1920, 1080});
    setPixelRatio(std::nanf(""));
    EXPECT_FLOAT_EQ(pixelRatio(), 1.0f);
    setPixelRatio(0.0f);
    EXPECT_FLOAT_EQ(pixelRatio(), 1.0f);
    // Each side is judged by itself: negative, NaN and infinite insets become 0 while the valid 10
    // is kept.
    setSafeArea({-5.0f, std::nanf(""), 10.0f, std::numeric_limits<float>::infinity()});
    EXPECT_EQ(safeArea(), (Insets{0, 0, 10, 0}));
    // Insets wider than the screen leave a tenth of it between them.
    setSafeArea({1500, 0, 1500, 0});
    // The insets add up to 3000 on a screen of 1920. What remains is 192 wide, and since both
    // sides asked for the same, it stays centred on 960.
    const Rect safe = safeRect();
    EXPECT_NEAR(safe.width(), 192.0f, 1e-3f);
    EXPECT_NEAR(safe.center().x, 960.0f, 1e-3f);
    // A scale of 0 would collapse the whole layout to a point.
    EXPECT_GT(canvas.scaleFactor(), 0.0f);
}

TEST_F(LayoutTest, PlacingThePivotAtAPointInvertsTheLayout) {
    setScreenSize({2340, 1080});
    GameObject& area = box("Area", 100, 100, 800, 600);
    auto& knob = scene.createObject("Background", &area.transform()).addComponent<RectTransform>();
    knob.place({0.25f, 0.5f}, {0, 0}, {256, 256});
    knob.placePivotAt({333, 444});
    Rect r = knob.screenRect();
    // Recomputes the pivot's place from the finished rectangle, so the check goes through the full
    // layout rather than the position that was stored. The width check after it shows that moving
    // the element did not resize it.
    Vec2 pivotPoint = r.min + r.size() * knob.pivot;
    EXPECT_NEAR(pivotPoint.x, 333.0f, 1e-3f);
    EXPECT_NEAR(pivotPoint.y, 444.0f, 1e-3f);
    EXPECT_NEAR(r.width(), 256.0f, 1e-3f);
}

// The order is depth first: a parent, then its children, then its next sibling, so later siblings
// cover earlier ones.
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

    // Disabling the component drops one picture and keeps the children, whereas deactivating the
    // object below takes its subtree along.
    panelImage.setEnabled(false);  // only the panel's own picture goes
    EXPECT_EQ(drawnNames(scene), (std::vector<std::string>{"Back", "Label", "Rich", "Front"}));
    panelImage.setEnabled(true);
    panel.setActive(false);  // the whole panel goes
    EXPECT_EQ(drawnNames(scene), (std::vector<std::string>{"Back", "Front"}));
    panel.setActive(true);
    // Moving the panel to the end of its siblings carries Label and Rich with it.
    panel.transform().setAsLastSibling();  // now over the front image
    EXPECT_EQ(drawnNames(scene), (std::vector<std::string>{"Back", "Front", "Panel", "Label", "Rich"}));
    canvas.setEnabled(false);
    EXPECT_TRUE(drawList(scene).empty());
}

// "Under" is created last and drawn first, so the sort order decides between canvases and not the
// order of creation. The fixture's own canvas falls between -1 and 5.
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
    GameObject& foreign = other.scene().createObject("Canvas");
    foreign.addComponent<Canvas>();
    EXPECT_EQ(drawnNames(scene), (std::vector<std::string>{"Backdrop", "Hud", "Dialog"}));
    // The other canvas holds no graphics, so an empty list shows that this scene's three do not
    // leak into it.
    EXPECT_TRUE(drawnNames(other.scene()).empty());
}

TEST_F(LayoutTest, TheDrawnColourCarriesTheButtonsTint) {
    Button& button = widget<Button>("FireButton", 100, 100, 100, 100);
    Image& image = *button.getComponent<Image>();
    image.color = {1.0f, 0.5f, 0.0f, 1.0f};
    // While the button is interactable and untouched, its tint leaves the colour as it is.
    EXPECT_EQ(drawList(scene)[0].color, image.color);
    button.setInteractable(false);
    // The tint multiplies the image's colour channel by channel when the list is built, and is not
    // written back.
    Color expected = image.color * button.disabledColor;
    EXPECT_EQ(drawList(scene)[0].color, expected);
    EXPECT_EQ(image.color, (Color{1.0f, 0.5f, 0.0f, 1.0f}));  // the image's own colour is untouched
}

// The amount is a share of the full rectangle measured from the origin's side: 0.25 of the 200
// width is 50, giving 100 to 150 from the left or 250 to 300 from the right. Amounts are held to 0
// to 1 and NaN counts as 0, which leaves a rectangle of no width rather than an inverted one.
TEST(ImageFill, CoversThePartTheFillAmountSays) {
    Rect full{{100, 50}, {300, 90}};
    Image image;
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
        // Exact comparison works here because quarters and halves of these whole-numbered sides
        // have no rounding in a float.
        EXPECT_EQ(image.filledRect(full), c.expected) << static_cast<int>(c.method) << " " << c.amount;
    }
}

// Angles count counter-clockwise from the right, so the top is 90 and a clockwise sweep is
// negative: a quarter is -90. An amount of 2 is held to one full turn.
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

    Rect bar{{0, 0}, {400, 30}};
    image.cornerRadius = 10;
    EXPECT_FLOAT_EQ(image.cornerRadiusPixels(bar, 1.0f), 10.0f);
    // The radius scales first, 10 times 2 being 20, and is then capped at half of the height of
    // 30.
    EXPECT_FLOAT_EQ(image.cornerRadiusPixels(bar, 2.0f), 15.0f);  // at most half the short side
    image.cornerRadius = -3;
    EXPECT_FLOAT_EQ(image.cornerRadiusPixels(bar, 1.0f), 0.0f);
}

}  // namespace
