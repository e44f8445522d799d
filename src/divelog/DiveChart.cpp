/*
 * Turns one dive's record into positions, colours and texts for objects that already stand under
 * the chart, found by path. A scale is chosen first, from the dive's length and depth and from how
 * many labels the plot has room for. The grid, the curve, the floor and the marks are then placed
 * through that scale as fractions of the plot. Names are fitted in last, in an order that decides
 * which gives way when two would overlap.
 */
#include "divelog/DiveChart.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "content/ui/DiveChartLayout.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Lookup.h"
#include "platform/ui/Polyline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;
namespace paths = content::chartPaths;

namespace divelog {
namespace {

constexpr Color kFull{0.35f, 0.9f, 0.45f, 1.0f}, kHalf{1.0f, 0.85f, 0.25f, 1.0f},
    kEmpty{1.0f, 0.25f, 0.2f, 1.0f};

// The smallest of the steps that parts `span` into at most `most` intervals.
float stepFor(float span, std::initializer_list<float> steps, int most) {
    // The steps must be listed in rising order for the first that fits to be the smallest. A span
    // of 44.8 in at most 6 parts passes over 5 (8.96 parts) and takes 10 (4.48).
    for (float s : steps)
        if (span / s <= static_cast<float>(most)) return s;
    // Past the list, the step is a whole multiple of its last entry: 1120 with steps up to 100 and
    // at most 6 parts gives 100 * ceil(1120 / 600) = 200.
    return *(steps.end() - 1) * std::ceil(span / (*(steps.end() - 1) * static_cast<float>(most)));
}

// Puts an element's pivot at a point of its parent given as fractions, `offset` reference units away.
void pin(GameObject* go, Vec2 at, Vec2 offset = Vec2(0.0f)) {
    auto* rt = ui::component<ui::RectTransform>(go);
    if (!rt) return;
    rt->anchorMin = rt->anchorMax = at;
    rt->anchoredPosition = offset;
}

// A straight rule along the plot: horizontal at height `y` or vertical at `x` (fractions), `width` thick.
void ruleAt(GameObject* go, bool horizontal, float where, float width) {
    auto* rt = ui::component<ui::RectTransform>(go);
    if (!rt) return;
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = Vec2(0.0f);
    if (horizontal) {
        // Anchors spread over the whole axis with no extra size make the rule as long as its
        // parent, whatever the plot's size; only the thickness is in reference units.
        rt->anchorMin = {0.0f, where};
        rt->anchorMax = {1.0f, where};
        rt->sizeDelta = {0.0f, width};
    } else {
        rt->anchorMin = {where, 0.0f};
        rt->anchorMax = {where, 1.0f};
        rt->sizeDelta = {width, 0.0f};
    }
}

}  // namespace

// Two straight blends that meet at half: 0.75 gives (0.75 - 0.5) * 2 = 0.5, midway from yellow to
// green, and 0.2 gives 0.4 of the way from red to yellow. Values outside 0 to 1 take the nearer
// end's colour.
Color breathColor(float breath) {
    const float b = std::clamp(breath, 0.0f, 1.0f);
    return b >= 0.5f ? lerp(kHalf, kFull, (b - 0.5f) * 2.0f) : lerp(kEmpty, kHalf, b * 2.0f);
}

// Picks the grid step first, then rounds the span up to whole steps, so that the last grid line
// falls on the plot's edge. A 95 second dive in six steps passes over 15, takes 30 and spans 120
// seconds.
ChartScale chartScale(const DiveRecord& dive, int depthSteps, int timeSteps) {
    ChartScale s;
    const float last = dive.profile.empty() ? 0.0f : sampleTime(dive, dive.profile.size() - 1);
    // At least one second, as with one metre below, so that ChartScale::at has no zero to divide
    // by.
    const float seconds = std::max({dive.diveTime, last, 1.0f});
    s.timeStep = stepFor(seconds, {5, 10, 15, 30, 60, 120, 300, 600}, std::max(timeSteps, 1));
    s.seconds = s.timeStep * std::ceil(seconds / s.timeStep);
    // Room below the floor or the deepest point, whichever is lower, so neither lies on the bottom edge.
    const float metres = std::max({dive.maxDepth, dive.floorDepth, 1.0f}) * 1.12f;
    // A 40 m dive over a shallower floor needs 44.8 m: steps of 10, a span of 50, and the deepest
    // point at y = 1 - 40 / 50 = 0.2.
    s.depthStep = stepFor(metres, {1, 2, 5, 10, 20, 50, 100}, std::max(depthSteps, 1));
    s.metres = s.depthStep * std::ceil(metres / s.depthStep);
    return s;
}

// Switches the same three objects as show() does, the other way round, so either call can follow
// the other.
void DiveChart::showNothing(const std::string& note) {
    GameObject& root = gameObject();
    ui::show(ui::child(&root, paths::kPlot), false);
    ui::show(ui::child(&root, paths::kLegend), false);
    ui::show(ui::child(&root, paths::kEmptyText), true);
    ui::setText(&root, paths::kEmptyText, note);
}

// Can be called again for another dive: a mark or name that the new dive lacks is hidden here, not
// left over from the last one.
void DiveChart::show(const DiveRecord& dive) {
    GameObject& root = gameObject();
    // Also keeps `points` below from being empty, which points.back() and size() - 1 count on.
    if (dive.profile.size() < 2) return showNothing("No profile was recorded.");
    ui::show(ui::child(&root, paths::kPlot), true);
    ui::show(ui::child(&root, paths::kLegend), true);
    ui::show(ui::child(&root, paths::kEmptyText), false);
    // As many grid steps as the plot has room for labels, six at most.
    const auto* plotRect = ui::component<ui::RectTransform>(ui::child(&root, paths::kPlot));
    // Screen pixels over the canvas scale give reference units, the measure of the label sizes.
    // Without a rectangle the size is zero and room() gives one step.
    const Vec2 plotUnits = plotRect ? plotRect->screenRect().size() / plotRect->canvasScale() : Vec2(0.0f);
    const auto room = [](float span, float label) {
        return std::clamp(static_cast<int>(span / label), 1, 6);
    };
    const ChartScale scale = chartScale(dive, room(plotUnits.y, content::chartPaths::kDepthLabelSpacing),
                                        room(plotUnits.x, content::chartPaths::kTimeLabelWidth));

    for (int i = 0; i < paths::kGridLines; ++i) {
        GameObject* depth = ui::child(&root, paths::depthLine(i));
        const float metres = static_cast<float>(i) * scale.depthStep;
        // The small allowance keeps float rounding from losing the last line, which lies at the
        // full span.
        const bool depthShown = metres <= scale.metres + 0.001f;
        ui::show(depth, depthShown);
        if (depthShown) {
            ruleAt(depth, true, scale.at(0.0f, metres).y, 2.0f);
            ui::setText(depth, "Text", ui::format(metres, "f0") + " m");
            pin(ui::child(depth, "Text"), {0.0f, 0.5f}, content::chartPaths::kDepthLabelOffset);
        }
        GameObject* time = ui::child(&root, paths::timeLine(i));
        const float seconds = static_cast<float>(i) * scale.timeStep;
        const bool timeShown = seconds <= scale.seconds + 0.001f;
        ui::show(time, timeShown);
        if (timeShown) {
            ruleAt(time, false, scale.at(seconds, 0.0f).x, 2.0f);
            ui::setText(time, "Text", clockText(seconds));
            pin(ui::child(time, "Text"), {0.5f, 0.0f}, content::chartPaths::kTimeLabelOffset);
        }
    }

    std::vector<Vec2> points;
    std::vector<Color> colors;
    points.reserve(dive.profile.size());
    colors.reserve(dive.profile.size());
    std::size_t deepest = 0;
    for (std::size_t i = 0; i < dive.profile.size(); ++i) {
        points.push_back(scale.at(sampleTime(dive, i), dive.profile[i].depth));
        colors.push_back(breathColor(dive.profile[i].breath));
        if (dive.profile[i].depth > dive.profile[deepest].depth) deepest = i;
    }
    if (auto* area = ui::component<ui::Polyline>(&root, paths::kArea)) area->points = points;
    if (auto* curve = ui::component<ui::Polyline>(&root, paths::kCurve)) {
        curve->points = points;
        curve->pointColors = colors;
    }

    const float floorY = scale.at(0.0f, dive.floorDepth).y;
    GameObject* floor = ui::child(&root, paths::kFloor);
    ui::show(floor, dive.floorDepth > 0.0f);
    if (auto* line = ui::component<ui::Polyline>(floor)) line->points = {{0.0f, floorY}, {1.0f, floorY}};
    ui::setText(floor, "Text", "Floor " + ui::format(dive.floorDepth, "F1") + " m");
    ruleAt(ui::child(&root, paths::kSurface), true, 1.0f, 3.0f);

    const Phases p = phases(dive);
    // There is one point per profile sample, so the sample numbers from phases() index them
    // directly.
    const float x0 = points[p.bottomStart].x, x1 = points[p.bottomEnd].x, xEnd = points.back().x;
    ruleAt(ui::child(&root, paths::kBottomStart), false, x0, 2.0f);
    ruleAt(ui::child(&root, paths::kBottomEnd), false, x1, 2.0f);
    // A mark sits on the curve at its moment, between the samples either side.
    auto onCurve = [&](float time) {
        // The moment as a fractional sample number, held to the profile's ends. At 0.25 s a
        // sample, 3.1 s is 12.4: the depth lies 0.4 of the way from sample 12 to 13.
        const float i = std::clamp(time / dive.sampleInterval, 0.0f, static_cast<float>(points.size() - 1));
        const auto k = static_cast<std::size_t>(i);
        const std::size_t n = std::min(k + 1, points.size() - 1);
        const float depth = dive.profile[k].depth + (dive.profile[n].depth - dive.profile[k].depth) * (i - k);
        return scale.at(time, depth);
    };

    // The names never overlap: each takes the first of its places clear of the names placed before it,
    // or shows none. The floor's comes first, then the marks', the deepest point's and the parts'.
    std::vector<std::pair<Vec2, Vec2>> taken;  // boxes in plot units: min, max
    // `onMark`: the label is a mark's child, pinned from the mark's middle.
    auto place = [&](GameObject* label, Vec2 at, std::initializer_list<Vec2> offsets, bool onMark = false) {
        const auto* rt = ui::component<ui::RectTransform>(label);
        if (!rt) return;
        // The box tested is centred on the point, which holds for a label with its pivot in its
        // middle; its size is the element's, not the text's.
        const Vec2 half = rt->sizeDelta * 0.5f;
        for (const Vec2 offset : offsets) {
            const Vec2 c = at * plotUnits + offset;
            const Vec2 lo = c - half, hi = c + half;
            // Boxes that only touch are clear: 0 to 40 beside 40 to 80 asks whether 40 > 40.
            const bool clear = std::none_of(taken.begin(), taken.end(), [&](const auto& box) {
                return std::min(hi.x, box.second.x) > std::max(lo.x, box.first.x) &&
                       std::min(hi.y, box.second.y) > std::max(lo.y, box.first.y);
            });
            // Inside the plot, give or take a few units.
            if (!clear || hi.y > plotUnits.y + 4.0f || lo.y < -4.0f) continue;
            taken.emplace_back(lo, hi);
            // The mark itself is pinned at `at`, so its label starts from the mark's middle and
            // lands on the same point as tested.
            pin(label, onMark ? Vec2(0.5f) : at, offset);
            ui::show(label, true);
            return;
        }
        ui::show(label, false);
    };
    if (dive.floorDepth > 0.0f)
        place(ui::child(floor, "Text"), {1.0f, floorY},
              {content::chartPaths::kFloorLabelOffset * Vec2(1.0f, -1.0f),
               content::chartPaths::kFloorLabelOffset});

    const float rise = content::chartPaths::kMarkLabelRise;
    GameObject* shot = ui::child(&root, paths::kShot);
    ui::show(shot, dive.shot.has_value());
    if (dive.shot) {
        const Vec2 at = onCurve(dive.shot->time);
        pin(shot, at);
        ui::setText(shot, "Text",
                    dive.shot->distance ? "SHOT " + ui::format(*dive.shot->distance, "F1") + " m" : "SHOT");
        place(ui::child(shot, "Text"), at, {{0.0f, rise}, {0.0f, -rise}}, true);
    }
    GameObject* blackout = ui::child(&root, paths::kBlackout);
    ui::show(blackout, dive.blackoutTime.has_value());
    if (dive.blackoutTime) {
        const Vec2 at = onCurve(*dive.blackoutTime);
        pin(blackout, at);
        place(ui::child(blackout, "Text"), at, {{0.0f, rise}, {0.0f, -rise}}, true);
    }

    GameObject* max = ui::child(&root, paths::kMaxText);
    ui::setText(max, ui::format(dive.maxDepth, "F1") + " m");
    const float drop = content::chartPaths::kMaxLabelDrop;
    place(max, points[deepest], {{0.0f, drop}, {0.0f, -drop}});

    // Each part's name over its middle, near the surface; a part too short for its name shows none.
    auto phase = [&](const char* path, const char* name, float from, float to) {
        GameObject* label = ui::child(&root, path);
        ui::setText(label, name);
        // Fractions times the plot's width give units: a part from 0.2 to 0.5 of a 400 unit plot
        // is 120 wide.
        if ((to - from) * plotUnits.x >= content::chartPaths::kPhaseLabelWidth)
            place(label, {0.5f * (from + to), 1.0f}, {{0.0f, content::chartPaths::kPhaseLabelDrop}});
        else
            ui::show(label, false);
    };
    phase(paths::kDescentText, "DESCENT", 0.0f, x0);
    phase(paths::kBottomText, "BOTTOM", x0, x1);
    // Ends at the last sample, not the right edge, as the scale rounds the time up.
    phase(paths::kAscentText, "ASCENT", x1, xEnd);
}

}  // namespace divelog
