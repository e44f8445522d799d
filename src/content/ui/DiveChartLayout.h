#pragma once
// The dive profile chart's objects, built once wherever a chart is shown (the level-end window, the dive
// log's page of a dive); `divelog::DiveChart` on the chart's root fills them for a dive. The plot is the
// plate less its margins for the axis labels; everything in it is placed by fractions of it, so the chart
// keeps its shape at every window size. This header stays free of game includes.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace content {

namespace chartPaths {
inline constexpr const char* kPlate = "Plate";
inline constexpr const char* kPlot = "Plot";
inline constexpr const char* kArea = "Plot/Area";
inline constexpr const char* kFloor = "Plot/Floor";
inline constexpr const char* kFloorText = "Plot/Floor/Text";
inline constexpr const char* kSurface = "Plot/Surface";
inline constexpr const char* kGrid = "Plot/Grid";
inline constexpr const char* kBottomStart = "Plot/BottomStart";
inline constexpr const char* kBottomEnd = "Plot/BottomEnd";
inline constexpr const char* kDescentText = "Plot/DescentText";
inline constexpr const char* kBottomText = "Plot/BottomText";
inline constexpr const char* kAscentText = "Plot/AscentText";
inline constexpr const char* kCurve = "Plot/Curve";
inline constexpr const char* kMaxText = "Plot/MaxText";
inline constexpr const char* kShot = "Plot/Shot";
inline constexpr const char* kBlackout = "Plot/Blackout";
inline constexpr const char* kLegend = "Legend";
inline constexpr const char* kEmptyText = "EmptyText";
// Grid lines with their labels: "Plot/Grid/Depth0" .. and "Plot/Grid/Time0" .., each with a "Text".
inline constexpr int kGridLines = 8;
inline std::string depthLine(int i) {
    return std::string(kGrid).append("/Depth").append(std::to_string(i));
}
inline std::string timeLine(int i) {
    return std::string(kGrid).append("/Time").append(std::to_string(i));
}
// The plot's margins inside the plate, reference units: room for the depth labels on the left, the time
// labels below (low enough to clear the deepest depth label) and the title above.
inline constexpr float kMarginLeft = 130.0f, kMarginRight = 30.0f, kMarginTop = 60.0f, kMarginBottom = 84.0f;
// Where the labels sit from what they label, reference units; every label of the chart is 36 units, the
// least text that reads on the smallest phone.
inline constexpr float kLabelSize = 36.0f, kLabelHeight = 44.0f;
inline constexpr engine::Vec2 kDepthLabelOffset{-64.0f, 0.0f};  // centre, from the line's left end
inline constexpr engine::Vec2 kTimeLabelOffset{0.0f, -52.0f};   // centre, from the line's foot
// Under the floor's line, clear of the curve, or above it where the plot's foot leaves no room.
inline constexpr engine::Vec2 kFloorLabelOffset{-134.0f, 26.0f};
inline constexpr float kTimeLabelWidth = 120.0f;
// The least room between two depth labels' middles: a line of their text.
inline constexpr float kDepthLabelSpacing = 44.0f;
inline constexpr float kPhaseLabelDrop = -26.0f, kMaxLabelDrop = -32.0f, kMarkLabelRise = 38.0f;
// A part of the dive narrower than its name's box shows no name, so that names never run together.
inline constexpr float kPhaseLabelWidth = 190.0f;
}  // namespace chartPaths

// A chart of `size` at `pos` from `anchor` of `parent`, with its DiveChart; empty until shown a dive.
engine::GameObject& buildDiveChart(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                                   engine::Vec2 pos, engine::Vec2 size);

}  // namespace content
