// The AUTO rule over made-up frame times: where it starts for a screen, when it steps down and up, that
// it never see-saws between two scales and that it stays within its bounds.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/render/RenderScale.h"

using engine::RenderScaleRule;

namespace {

TEST(RenderScaleRule, TheGuessBringsTheViewToAboutTheHdPixelsWithinTheBounds) {
    struct Case {
        int width, height;
        float scale;
    };
    for (const Case& c :
         {Case{1280, 720, 1.0f}, Case{640, 360, 1.0f}, Case{2560, 1440, 0.5f}, Case{1920, 1080, 0.6667f},
          Case{2532, 1170, 0.5578f}, Case{7680, 4320, 0.5f}, Case{0, 0, 1.0f}})
        EXPECT_NEAR(RenderScaleRule::guess(c.width, c.height), c.scale, 1e-3f) << c.width << "x" << c.height;
}

// A stretch of frames, all of one time.
struct Stretch {
    int frames;
    double ms;
};

struct Case {
    const char* name;
    float start;
    std::vector<Stretch> frames;
    float end;
};

float play(const Case& c) {
    RenderScaleRule rule(c.start);
    rule.restart();
    for (const Stretch& s : c.frames)
        for (int i = 0; i < s.frames; ++i)
            rule.frame(s.ms);
    return rule.scale();
}

constexpr int kWarm = RenderScaleRule::kWarmUpFrames;
constexpr int kSettle = RenderScaleRule::kSettleFrames;
constexpr double kSlow = 25.0, kAt = 16.7, kFast = 8.0;

class RenderScaleRuleTable : public ::testing::TestWithParam<Case> {};

TEST_P(RenderScaleRuleTable, EndsAtTheScaleTheFramesCallFor) {
    EXPECT_FLOAT_EQ(play(GetParam()), GetParam().end);
}

INSTANTIATE_TEST_SUITE_P(
    RenderScaleRule, RenderScaleRuleTable,
    ::testing::Values(
        // The scene's first frames load shaders: however slow, they move nothing.
        Case{"SlowLoadingFramesAreNotCounted", 1.0f, {{kWarm, 500.0}}, 1.0f},
        Case{"ASecondOfSlowFramesStepsDown", 1.0f, {{kWarm, kAt}, {40, kSlow}}, 0.875f},
        // Under a second of them is not yet a second of slow frames.
        Case{"LessThanASecondOfSlowFramesDoesNot", 1.0f, {{kWarm, kAt}, {39, kSlow}}, 1.0f},
        Case{"OneLongHitchInAGoodSecondDoesNot", 1.0f, {{kWarm, kAt}, {1, 40.0}, {58, kAt}}, 1.0f},
        // Each step waits for its new frames to settle and a second of its own.
        Case{"LongSlownessStepsDownToTheFloorAndNoFurther", 1.0f, {{kWarm, kAt}, {2000, 100.0}}, 0.5f},
        Case{"FramesAtTheBudgetHoldTheScale", 0.75f, {{kWarm, kAt}, {60 * 30, kAt}}, 0.75f},
        Case{"ThreeSecondsWellWithinStepUp", 0.75f, {{kWarm, kFast}, {125 * 3, kFast}}, 0.875f},
        Case{"TwoSecondsWellWithinDoNot", 0.75f, {{kWarm, kFast}, {125 * 2, kFast}}, 0.75f},
        // A second at the budget in between starts the count again.
        Case{"ABreakInTheGoodSecondsStartsThemAgain",
             0.75f,
             {{kWarm, kFast}, {250, kFast}, {60, kAt}, {250, kFast}},
             0.75f},
        Case{"FastFramesRiseToOneAndNoFurther", 0.5f, {{kWarm, kFast}, {125 * 60, kFast}}, 1.0f}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A device that manages 0.75 well within and 0.875 only too slowly: each try at 0.875 fails, and the
// rule waits twice as long before every next one, so over a minute it tries a few times, not every
// few seconds.
TEST(RenderScaleRule, AFailedStepUpIsTriedAgainOnlyAfterTwiceTheWait) {
    RenderScaleRule rule(0.75f);
    rule.restart();
    for (int i = 0; i < kWarm; ++i)
        rule.frame(kAt);
    int stepsUp = 0;
    float last = rule.scale();
    double elapsed = 0.0;
    while (elapsed < 120000.0) {
        const double ms = rule.scale() > 0.8f ? kSlow : kFast;
        rule.frame(ms);
        elapsed += ms;
        if (rule.scale() > last) ++stepsUp;
        last = rule.scale();
        EXPECT_GE(rule.scale(), 0.75f);
        EXPECT_LE(rule.scale(), 0.875f);
    }
    // Waits of 3, 6, 12, 24, 48, 48 ... seconds: five or six tries in two minutes, where a rule without
    // the doubling would try some thirty times.
    EXPECT_GE(stepsUp, 3);
    EXPECT_LE(stepsUp, 6);
    EXPECT_FLOAT_EQ(rule.scale(), 0.75f) << "it ends where the frames hold";
}

TEST(RenderScaleRule, ANewSceneWaitsOutItsLoadingAgainAndBadClocksAreIgnored) {
    RenderScaleRule rule(1.0f);
    rule.restart();
    for (int i = 0; i < kWarm; ++i)
        rule.frame(kAt);
    for (int i = 0; i < 30; ++i)
        rule.frame(kSlow);  // most of a slow second ...
    rule.restart();         // ... then a scene loads: its slow frames and the old ones count for nothing
    for (int i = 0; i < kWarm + 20; ++i)
        rule.frame(kSlow);
    EXPECT_FLOAT_EQ(rule.scale(), 1.0f);
    for (double bad :
         {-5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        rule.frame(bad);
    EXPECT_FLOAT_EQ(rule.scale(), 1.0f);
    // Out-of-range starts are held to the bounds.
    EXPECT_FLOAT_EQ(RenderScaleRule(0.1f).scale(), RenderScaleRule::kMin);
    EXPECT_FLOAT_EQ(RenderScaleRule(3.0f).scale(), RenderScaleRule::kMax);
    static_assert(kSettle > 0);
}

}  // namespace
