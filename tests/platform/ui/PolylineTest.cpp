// The painter's polyline: a rounded capsule a segment, turned along it, smoothed a pixel past the line's
// edge; colours blended along each segment; an area down to its level a quad a segment.
#include "platform/ui/Polyline.h"

#include <gtest/gtest.h>

#include "platform/ui/UiBatch.h"
#include "support/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

struct PolylineTest : ui_testing::UiFixture {
    UiBatch batch;
    const UiBatch& build() {
        batch.build(drawList(scene), glyphAtlas());
        return batch;
    }
};

TEST_F(PolylineTest, ASegmentIsACapsuleAlongItWithASmoothedEdge) {
    // A 200 × 100 box at (100, 100): the points run from its bottom-left to its top-right corner.
    auto& line = widget<Polyline>("Line", 100, 100, 200, 100);
    line.points = {{0, 0}, {1, 1}};
    line.thickness = 6;
    ASSERT_EQ(build().quadCount(), 1u);
    const auto& v = batch.vertices();
    const float length = std::sqrt(200.0f * 200.0f + 100.0f * 100.0f);
    EXPECT_FLOAT_EQ(v[0].halfSize.x, length / 2 + 3);
    EXPECT_FLOAT_EQ(v[0].halfSize.y, 3);
    EXPECT_FLOAT_EQ(v[0].radius, 3);
    // The quad reaches a pixel past the capsule on every side, its corners measured along the line.
    EXPECT_FLOAT_EQ(v[0].local.x, -(length / 2 + 4));
    EXPECT_FLOAT_EQ(v[0].local.y, -4);
    const Vec2 centre = (v[0].position + v[2].position) * 0.5f;
    EXPECT_NEAR(centre.x, 200.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 150.0f, 1e-3f);
    // The first corner lies behind the start and to the line's right.
    const Vec2 along = Vec2(200, 100) / length;
    const Vec2 across{-along.y, along.x};
    const Vec2 wanted = centre - along * (length / 2 + 4) - across * 4.0f;
    EXPECT_NEAR(v[0].position.x, wanted.x, 1e-3f);
    EXPECT_NEAR(v[0].position.y, wanted.y, 1e-3f);
}

TEST_F(PolylineTest, PointColoursBlendAlongEachSegmentUnderTheLinesColour) {
    auto& line = widget<Polyline>("Line", 0, 0, 100, 100);
    line.points = {{0, 0}, {0.5f, 0.5f}, {1, 0}};
    line.pointColors = {Color::red(), Color::green(), Color::blue()};
    line.color = {1, 1, 1, 0.5f};
    ASSERT_EQ(build().quadCount(), 2u);
    const auto& v = batch.vertices();
    // Corners 0 and 3 of a segment's quad are at its start, 1 and 2 at its end.
    EXPECT_EQ(v[0].color[0], 255);
    EXPECT_EQ(v[1].color[1], 255);
    EXPECT_EQ(v[4 + 2].color[2], 255);
    EXPECT_EQ(v[0].color[3], 128);
    // Too few colours for the points: the line's own colour alone.
    line.pointColors.pop_back();
    build();
    EXPECT_EQ(batch.vertices()[0].color[1], 255);
}

TEST_F(PolylineTest, TheAreaRunsFromEachSegmentToItsLevel) {
    auto& line = widget<Polyline>("Line", 0, 0, 100, 200);
    line.points = {{0, 0.5f}, {1, 0.25f}};
    line.thickness = 0;  // the area alone
    line.fill = true;
    line.fillLevel = 1.0f;
    line.fillColor = {0, 0, 1, 0.25f};
    ASSERT_EQ(build().quadCount(), 1u);
    const auto& v = batch.vertices();
    EXPECT_EQ(v[0].position, Vec2(0, 200));
    EXPECT_EQ(v[1].position, Vec2(100, 200));
    EXPECT_EQ(v[2].position, Vec2(100, 50));
    EXPECT_EQ(v[3].position, Vec2(0, 100));
    EXPECT_EQ(v[0].color[3], 64);
    // A line of one point, or of none, draws nothing.
    line.points.resize(1);
    EXPECT_EQ(build().quadCount(), 0u);
}

}  // namespace
