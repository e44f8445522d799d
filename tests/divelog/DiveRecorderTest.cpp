// The dive computer in a seeded dive: its profile follows the diver's depth over the run sample by
// sample, and the level-end window shows the dive's chart, figures and bests; the log keeps the dive.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "divelog/DiveChart.h"
#include "divelog/DiveLog.h"
#include "divelog/DiveRecorder.h"
#include "fish/FishAI.h"
#include "fish/FishManager.h"
#include "platform/core/Random.h"
#include "platform/ui/Lookup.h"
#include "support/ScriptedDive.h"

using namespace engine;
using testing_support::ScriptedDive;
namespace paths = content::divePaths;

namespace {

struct DiveRecorderTest : ScriptedDive {
    // The diver's depth at each moment of the dive, as the heads-up display reads it.
    std::map<long, float> depthAt;  // by physics step since the dive began
    long started = -1;
    // The species of the fish near the diver at the moments the recorder samples, under water: surely
    // near (within 14.5 m) and near at a stretch (within 15.5 m), either side of its 15 m.
    std::set<std::string> surelyNear, maybeNear;

    void SetUp() override {
        equipDefaultGear();
        Random::initState(17);
        load();
    }
    void watch(double seconds) {
        const double end = engine.time() + seconds;
        while (engine.time() < end && state() != State::LevelCompleted) {
            engine.frame(1.0f / 50.0f);  // one physics step a frame
            if (!DiveRecorder::ins->isRecording()) continue;
            if (started < 0) started = std::lround(engine.time() / 0.02);
            const float y = diver().getPlayerDepth();
            const long step = std::lround(engine.time() / 0.02) - started;
            depthAt[step] = y > -0.05f ? 0.0f : -y;
            if (step % DiveRecorder::kStepsPerSample != 0 || !diver().isUnderWater() || !FishManager::ins)
                continue;
            for (const Ref<FishAI>& fish : FishManager::ins->getAllFishes()) {
                if (!fish) continue;
                const float d = distance(fish->transform().position(), diver().getPosition());
                if (d < 14.5f) surelyNear.insert(fish->fishName);
                if (d < 15.5f) maybeNear.insert(fish->fishName);
            }
        }
    }
};

TEST_F(DiveRecorderTest, TheProfileFollowsTheDiversDepthOverTheDive) {
    ASSERT_NE(DiveRecorder::ins, nullptr);
    input({"click Canvas/DiveButton"});
    watch(14.0);
    input({"click Canvas/FireButton"});
    watch(4.0);
    input({"click Canvas/UpButton"});
    watch(90.0);
    ASSERT_EQ(state(), State::LevelCompleted);

    const divelog::DiveRecord& dive = DiveRecorder::ins->record();
    ASSERT_GT(dive.profile.size(), 50u);
    EXPECT_FLOAT_EQ(dive.sampleInterval, 0.2f);
    // Sample k was taken 10 k steps into the dive; within one step's travel of where the diver was then.
    float deepest = 0.0f;
    for (std::size_t k = 0; k < dive.profile.size(); ++k) {
        const auto at = depthAt.find(static_cast<long>(10 * k));
        ASSERT_NE(at, depthAt.end()) << "sample " << k << " lies past the dive";
        EXPECT_NEAR(dive.profile[k].depth, at->second, 0.05f) << "sample " << k;
        deepest = std::max(deepest, at->second);
    }
    EXPECT_NEAR(dive.maxDepth, deepest, 0.05f);
    EXPECT_GT(dive.maxDepth, 2.0f);
    EXPECT_EQ(dive.profile.front().depth, 0.0f) << "it starts at the surface";
    EXPECT_LT(dive.profile.back().depth, 0.5f) << "and ends there";
    EXPECT_NEAR(dive.diveTime, static_cast<float>(dive.profile.size()) * 0.2f, 0.25f);
    ASSERT_TRUE(dive.shot);
    EXPECT_NEAR(dive.shot->time, 14.0f, 0.5f);
    EXPECT_FALSE(dive.blackoutTime);
    EXPECT_EQ(dive.result, divelog::Result::Completed);
    EXPECT_EQ(dive.site, testing_support::shippedContent().data.levels[0].name);
    EXPECT_EQ(dive.gear.size(), 5u) << "the default of every slot is worn";
    EXPECT_LT(dive.lowestBreath, 1.0f);

    // The window shows it, and the log holds it.
    EXPECT_TRUE(shown(paths::kProfileChart));
    EXPECT_TRUE(canvasChild(std::string(paths::kProfileChart).append("/Plot/Curve"))->activeInHierarchy());
    EXPECT_EQ(text(paths::kDiveFiguresText), divelog::figuresLine(dive));
    EXPECT_NE(text(paths::kBestsText).find("New best: deepest"), std::string::npos)
        << "the first dive sets it";
    const divelog::DiveLog log = divelog::DiveLog::load();
    ASSERT_EQ(log.dives().size(), 1u);
    EXPECT_EQ(log.dives().back().maxDepth, std::round(dive.maxDepth * 100.0f) / 100.0f);

    // The guide: the species that came near are seen, none landed (nothing was struck).
    ASSERT_FALSE(surelyNear.empty()) << "no fish came near on a beginner's dive";
    std::set<std::string> seen;
    for (const auto& [species, state] : log.allSpecies()) {
        if (state.seen) seen.insert(species);
        EXPECT_EQ(state.landed, 0) << species;
    }
    for (const std::string& species : surelyNear)
        EXPECT_TRUE(seen.count(species)) << species << " came near and is not seen";
    for (const std::string& species : seen)
        EXPECT_TRUE(maybeNear.count(species)) << species << " is seen and never came near";
}

TEST_F(DiveRecorderTest, ABlackoutIsMarkedAndSetsNoBest) {
    // Down to the floor and held there until the breath runs out.
    goUnder();
    ASSERT_TRUE(runUntilOver(300.0));
    ASSERT_EQ(state(), State::LevelFailed);
    const divelog::DiveRecord& dive = DiveRecorder::ins->record();
    EXPECT_EQ(dive.result, divelog::Result::Blackout);
    ASSERT_TRUE(dive.blackoutTime);
    EXPECT_LT(*dive.blackoutTime, dive.diveTime);
    EXPECT_LT(dive.lowestBreath, 0.01f);
    EXPECT_TRUE(canvasChild(std::string(paths::kProfileChart).append("/Plot/Blackout"))->activeInHierarchy());
    EXPECT_EQ(text(paths::kBestsText), "");
    EXPECT_FALSE(divelog::DiveLog::load().bests().deepest) << "a blackout is no record";
    EXPECT_EQ(divelog::DiveLog::load().dives().size(), 1u);
}

}  // namespace
