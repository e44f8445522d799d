// The profile chart's geometry for a known dive: every point of the curve, the floor line and the shot's
// mark land where depth against time puts them, at the reference size and on a smaller window alike.
#include <gtest/gtest.h>

#include "content/ui/DiveChartLayout.h"
#include "divelog/DiveChart.h"
#include "platform/ui/Lookup.h"
#include "platform/ui/Polyline.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBatch.h"
#include "support/UiFixture.h"

using namespace engine;
using namespace divelog;
namespace paths = content::chartPaths;

namespace {

// One second a sample: down to 8 m in two seconds, a second on the bottom, up in two; the floor at 10 m,
// the shot halfway along the bottom.
DiveRecord knownDive() {
    DiveRecord d;
    d.sampleInterval = 1.0f;
    for (float depth : {0.0f, 4.0f, 8.0f, 8.0f, 4.0f, 0.0f})
        d.profile.push_back({depth, 1.0f - depth / 10.0f});
    d.maxDepth = 8.0f;
    d.diveTime = 5.0f;
    d.floorDepth = 10.0f;
    d.shot = Shot{2.5f, 3.0f};
    return d;
}

struct DiveChartTest : ui_testing::UiFixture, ::testing::WithParamInterface<Vec2> {
    static constexpr Vec2 kChartSize{850.0f, 410.0f};
    GameObject* chart = nullptr;

    void SetUp() override {
        ui::setScreenSize(GetParam());
        chart = &content::buildDiveChart(canvasObject, "Chart", {0.5f, 0.5f}, {0, 0}, kChartSize);
        chart->getComponent<DiveChart>()->show(knownDive());
    }
    // The canvas matches the window's height; the chart sits in the middle of it.
    float scale() const { return GetParam().y / 1080.0f; }
    ui::Rect plot() const {
        const Vec2 half = kChartSize * (0.5f * scale());
        const Vec2 c = GetParam() * 0.5f;
        return {c - half + Vec2(paths::kMarginLeft, paths::kMarginBottom) * scale(),
                c + half - Vec2(paths::kMarginRight, paths::kMarginTop) * scale()};
    }
    // Where a moment of the dive must be drawn: the chart spans 5 s and 12 m (six steps of 2 m, the first
    // past the floor's 10 m and a margin below it), the surface along the plot's top.
    Vec2 expected(float seconds, float metres) const {
        const ui::Rect p = plot();
        return {p.min.x + seconds / 5.0f * p.width(), p.max.y - metres / 12.0f * p.height()};
    }
    // The quads the batch makes of one polyline, alone.
    ui::UiBatch batchOf(const char* path) {
        ui::UiBatch batch;
        auto* line = ui::component<ui::Polyline>(chart, path);
        EXPECT_NE(line, nullptr) << path;
        std::vector<ui::DrawItem> items;
        for (const ui::DrawItem& item : ui::drawList(scene))
            if (item.graphic == line) items.push_back(item);
        EXPECT_EQ(items.size(), 1u) << path << " is not drawn once";
        batch.build(items, ui::glyphAtlas());
        return batch;
    }
    static Vec2 centreOf(const ui::UiBatch& batch, std::size_t quad) {
        Vec2 sum{0.0f};
        for (int k = 0; k < 4; ++k)
            sum += batch.vertices()[quad * 4 + static_cast<std::size_t>(k)].position;
        return sum * 0.25f;
    }
};

void expectNear(Vec2 actual, Vec2 wanted, const std::string& what) {
    EXPECT_NEAR(actual.x, wanted.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, wanted.y, 0.01f) << what;
}

TEST_P(DiveChartTest, TheCurveRunsThroughEverySampleAtItsTimeAndDepth) {
    const ui::UiBatch batch = batchOf(paths::kCurve);
    // A capsule a segment, centred between its samples and as long as the segment plus the line's width.
    ASSERT_EQ(batch.quadCount(), 5u);
    const float depths[] = {0, 4, 8, 8, 4, 0};
    for (std::size_t i = 0; i < 5; ++i) {
        const Vec2 a = expected(static_cast<float>(i), depths[i]);
        const Vec2 b = expected(static_cast<float>(i + 1), depths[i + 1]);
        expectNear(centreOf(batch, i), (a + b) * 0.5f, "segment " + std::to_string(i));
        const Vec2 ab = b - a;
        EXPECT_NEAR(batch.vertices()[i * 4].halfSize.x,
                    0.5f * std::sqrt(ab.x * ab.x + ab.y * ab.y) + 2.5f * scale(), 0.01f);
    }
    // The breath shows along the line: full at the start, redder where it ran low at the bottom.
    const auto& v = batch.vertices();
    EXPECT_GT(v[0].color[1], v[0].color[0]) << "green while the breath is full";
    EXPECT_GT(v[2 * 4 + 1].color[0], v[0].color[0]) << "redder at 8 m, with a fifth of it left";
}

TEST_P(DiveChartTest, TheWaterAboveTheCurveIsFilledUpToTheSurface) {
    const ui::UiBatch batch = batchOf(paths::kArea);
    ASSERT_EQ(batch.quadCount(), 5u);
    // Quad 1 spans the second segment: from the curve at 1 s and 2 s up to the surface.
    const auto& v = batch.vertices();
    expectNear(v[4 + 0].position, {expected(1, 0).x, plot().max.y}, "the surface over 1 s");
    expectNear(v[4 + 2].position, expected(2, 8), "the curve at 2 s");
}

TEST_P(DiveChartTest, TheFloorLineAndTheShotSitAtTheirDepths) {
    const ui::UiBatch floor = batchOf(paths::kFloor);
    ASSERT_EQ(floor.quadCount(), 1u);
    expectNear(centreOf(floor, 0), {plot().center().x, expected(0, 10).y}, "the floor at 10 m");

    auto* shot = ui::component<ui::RectTransform>(chart, paths::kShot);
    ASSERT_NE(shot, nullptr);
    ASSERT_TRUE(shot->gameObject().activeInHierarchy());
    expectNear(shot->screenRect().center(), expected(2.5f, 8.0f), "the shot on the bottom");
    EXPECT_EQ(ui::textOf(ui::child(chart, std::string(paths::kShot).append("/Text"))), "SHOT 3.0 m");
    EXPECT_FALSE(ui::child(chart, paths::kBlackout)->activeInHierarchy()) << "no blackout in this dive";
}

TEST_P(DiveChartTest, TheDepthScaleIsLabelledInWholeSteps) {
    // 0 to 12 m in steps of 2: seven lines, the eighth hidden.
    for (int i = 0; i < paths::kGridLines; ++i) {
        GameObject* line = ui::child(chart, paths::depthLine(i));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->activeInHierarchy(), i <= 6) << i;
        if (i > 6) continue;
        EXPECT_EQ(ui::textOf(ui::child(line, "Text")), std::to_string(2 * i) + " m");
        EXPECT_NEAR(line->getComponent<ui::RectTransform>()->screenRect().center().y,
                    expected(0, 2.0f * static_cast<float>(i)).y, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(TwoWindows, DiveChartTest, ::testing::Values(Vec2(1920, 1080), Vec2(1280, 720)),
                         [](const auto& info) { return info.index == 0 ? "Reference" : "Smaller"; });

TEST(DiveChartScale, RoundsTheSpanUpToWholeSteps) {
    DiveRecord d;
    d.sampleInterval = 0.2f;
    d.profile.resize(400);  // 79.8 s of samples
    d.diveTime = 80.0f;
    d.maxDepth = 23.0f;
    d.floorDepth = 18.0f;
    const ChartScale s = chartScale(d);
    EXPECT_EQ(s.timeStep, 15.0f);
    EXPECT_EQ(s.seconds, 90.0f);
    EXPECT_EQ(s.depthStep, 5.0f);
    EXPECT_EQ(s.metres, 30.0f);
}

}  // namespace
