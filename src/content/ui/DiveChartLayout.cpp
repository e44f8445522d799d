/*
 * Builds the object tree of a depth profile chart: a plate, an inset plot holding the grid, water,
 * floor, curve and marks, and a title and breath legend on the plate. Sizes, styles and fixed
 * words are set here, while rules start with no size and most labels with no text, for the
 * DiveChart on the root to fill in for a dive. Objects are named by the last part of their
 * chartPaths constant, the parent supplying the rest, so nesting and constants must change
 * together.
 */
#include "content/ui/DiveChartLayout.h"

#include "content/ui/UiKit.h"
#include "divelog/DiveChart.h"
#include "platform/core/Transform.h"
#include "platform/ui/Polyline.h"

namespace content {

using namespace engine;
using namespace engine::ui;
using namespace content::ui;
using namespace content::chartPaths;

namespace {

constexpr Vec2 kCenter{0.5f, 0.5f};

std::string leafOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Takes the full path and names the object by its leaf. The line lies stretched over its parent
// and ignores touches.
Polyline& polyline(GameObject& parent, const char* path, Color color, float thickness) {
    GameObject& go = stretched(parent, leafOf(path));
    auto& line = go.addComponent<Polyline>();
    line.color = color;
    line.thickness = thickness;
    line.raycastTarget = false;
    return line;
}

// Zero-sized, so nothing shows until the rule is given its anchors and size.
Image& rule(GameObject& parent, const std::string& name, Color color) {
    Image& img = image(parent, name, kCenter, {0, 0}, {0, 0}, color);
    img.raycastTarget = false;
    return img;
}

Text& small(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, float fontSize, Color color,
            TextAnchor align = TextAnchor::MiddleCenter) {
    Text& t = label(parent, name, "", kCenter, pos, size, fontSize, align);
    t.color = color;
    return t;
}

}  // namespace

GameObject& buildDiveChart(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    using divelog::chartColors::grid;
    using divelog::chartColors::muted;
    GameObject& root = element(parent, name, anchor, pos, size);
    Image& plate = image(root, kPlate, kCenter, {0, 0}, size, divelog::chartColors::plate, 18);
    plate.getComponent<RectTransform>()->stretch();
    plate.raycastTarget = false;

    GameObject& plot = stretched(root, kPlot);
    // The log page's chart of 1020 by 266 leaves a plot of 860 by 122 units.
    plot.getComponent<RectTransform>()->stretch(kMarginLeft, kMarginBottom, kMarginRight, kMarginTop);
    GameObject& gridRoot = stretched(plot, leafOf(kGrid));
    for (int i = 0; i < kGridLines; ++i) {
        Image& depth = rule(gridRoot, leafOf(depthLine(i)), grid);
        // The label is the line's child and moves with it. Centred 64 units left of the line's
        // end, its 116-unit box spans 122 to 6 units out, within the 130-unit margin.
        small(depth.gameObject(), "Text", kDepthLabelOffset, {116, kLabelHeight}, kLabelSize, muted,
              TextAnchor::MiddleRight);
        Image& time = rule(gridRoot, leafOf(timeLine(i)), grid);
        small(time.gameObject(), "Text", kTimeLabelOffset, {kTimeLabelWidth, kLabelHeight}, kLabelSize,
              muted);
    }

    // No thickness, so only the fill shows; the line itself is the curve, made later to lie over
    // the water.
    Polyline& area = polyline(plot, kArea, Color::white(), 0.0f);
    area.fill = true;
    area.fillLevel = 1.0f;
    area.fillColor = divelog::chartColors::water;

    Polyline& floor = polyline(plot, kFloor, divelog::chartColors::floor, 3.0f);
    small(floor.gameObject(), "Text", {0, 0}, {260, kLabelHeight}, kLabelSize, divelog::chartColors::floor,
          TextAnchor::MiddleRight);
    rule(plot, leafOf(kSurface), divelog::chartColors::surface);

    rule(plot, leafOf(kBottomStart), grid);
    rule(plot, leafOf(kBottomEnd), grid);
    for (const char* phase : {kDescentText, kBottomText, kAscentText})
        small(plot, leafOf(phase), {0, 0}, {kPhaseLabelWidth, kLabelHeight}, kLabelSize, muted);

    polyline(plot, kCurve, Color::white(), 5.0f);
    Text& max =
        small(plot, leafOf(kMaxText), {0, 0}, {180, kLabelHeight}, kLabelSize, divelog::chartColors::text);
    max.bold = true;

    // A corner radius of half the size makes the square a disc, as for the blackout mark below.
    Image& shot = image(plot, leafOf(kShot), kCenter, {0, 0}, {24, 24}, divelog::chartColors::shot, 12);
    shot.raycastTarget = false;
    small(shot.gameObject(), "Text", {0, kMarkLabelRise}, {260, kLabelHeight}, kLabelSize,
          divelog::chartColors::shot);
    Image& blackout =
        image(plot, leafOf(kBlackout), kCenter, {0, 0}, {28, 28}, divelog::chartColors::blackout, 14);
    blackout.raycastTarget = false;
    small(blackout.gameObject(), "Text", {0, kMarkLabelRise}, {220, kLabelHeight}, kLabelSize,
          divelog::chartColors::blackout)
        .text = "BLACKOUT";

    // The title over the plot, right of the depth labels' column so that "0 m" stays clear of it; at the
    // right, what the colour along the line means: breath from full to empty.
    Text& title =
        small(root, "TitleText", {0, 0}, {400, kLabelHeight}, kLabelSize, muted, TextAnchor::MiddleLeft);
    title.text = "DEPTH PROFILE";
    RectTransform& at = *title.getComponent<RectTransform>();
    // The pivot moves to the corner too: with a centred one, the 400-unit box would start at 130 -
    // 200 = -70, off the plate.
    at.anchorMin = at.anchorMax = at.pivot = {0.0f, 1.0f};
    at.anchoredPosition = {kMarginLeft, -8};
    GameObject& legend = element(root, kLegend, {1.0f, 1.0f}, {-kMarginRight, -8}, {260, kLabelHeight});
    small(legend, "Text", {-80, 0}, {80, kLabelHeight}, kLabelSize, muted, TextAnchor::MiddleRight).text =
        "O2";
    GameObject& swatch = element(legend, "Swatch", kCenter, {50, 0}, {150, 12});
    auto& gradient = swatch.addComponent<Polyline>();
    gradient.thickness = 8.0f;
    gradient.raycastTarget = false;
    // Nine points sample the breath colours from full at the left (f = 0) to empty at the right (f
    // = 1). Each point needs its colour at the same index.
    for (int i = 0; i <= 8; ++i) {
        const float f = static_cast<float>(i) / 8.0f;
        gradient.points.push_back({f, 0.5f});
        gradient.pointColors.push_back(divelog::breathColor(1.0f - f));
    }
    small(root, kEmptyText, {0, 0}, size, 40, muted);

    root.addComponent<divelog::DiveChart>();
    return root;
}

}  // namespace content
