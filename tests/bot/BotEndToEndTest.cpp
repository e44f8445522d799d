#include <gtest/gtest.h>

#include <regex>

#include "bot/BotRun.h"
#include "support/DiveScene.h"
#include "support/GameGlobals.h"
#include "support/RunApnea.h"

namespace {

using testing_support::runApnea;

// The bot plays two dives of the first site with the free gear through touches alone: it reaches
// the floor, comes up with breath left, and reads each dive's end from the level-end window.
TEST(BotEndToEnd, PlaysTheFirstSiteToTheEndOfEachDiveEndToEnd) {
    testing_support::GameGlobals globals;
    engine::log::Capture log;
    const auto reports = bot::playDives(testing_support::shippedContent(), bot::Profile{}, 2, 7);
    ASSERT_EQ(reports.size(), 2u);
    float xp = 1.0f;
    for (const bot::DiveReport& r : reports) {
        EXPECT_TRUE(r.completed) << bot::describe(r);
        EXPECT_GT(r.depth, 3.0f) << "never went down: " << bot::describe(r);
        EXPECT_GT(r.breathLeft, 0.0f) << bot::describe(r);
        EXPECT_NE(r.bottomTime, "0:00");
        // A fish-less dive earns its hundredth of XP, which the window adds to the total.
        EXPECT_GT(r.xp, 0.0f);
        EXPECT_NEAR(r.xpTotal, xp + r.xp, 0.005f);
        xp = r.xpTotal;
    }
    EXPECT_TRUE(log.contains("Level Completed"));
}

// It photographs a fish it turns to through the camera control, once a dive at most: each of its
// pictures is in the album with a species in frame within its photo distance (and a little more: the
// fish swims on for the frame between the tap and the picture).
TEST(BotEndToEnd, PhotographsAFishItTurnsToThroughTheCameraControlEndToEnd) {
    testing_support::GameGlobals globals;
    engine::log::Capture log;
    const auto reports = bot::playDives(testing_support::shippedContent(), bot::Profile{}, 4, 3);
    ASSERT_EQ(reports.size(), 4u);
    int taps = 0;
    for (const bot::DiveReport& r : reports) {
        EXPECT_LE(r.photos, 1) << bot::describe(r);
        taps += r.photos;
    }
    EXPECT_GT(taps, 0) << "the bot never photographed a fish";
    // The album goes with the run's store; the camera's lines say what each picture kept.
    int pictures = 0;
    const std::regex kept(R"(camera: kept photo-\d+\.png: ([^,]+) ([\d.]+) m)");
    for (const std::string& line : log.texts(engine::log::Level::Info)) {
        if (line.find("camera: kept") == std::string::npos || line.find("the catch") != std::string::npos)
            continue;  // the catches picture themselves
        ++pictures;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(line, m, kept)) << "a picture of nothing: " << line;
        EXPECT_LE(std::stof(m[2]), bot::Bot(1).photoDistance + 0.5f) << line;
    }
    EXPECT_EQ(pictures, taps);
}

TEST(BotEndToEnd, TheCommandPrintsALinePerDiveAndASummaryAndRefusesAnUnknownItemOrTwoOfOneSlot) {
    const auto run = runApnea("--bot --site 2 --dives 1 --seed 4 --gear FN_Fibre");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("site 2  completed"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("1 dives: 100 % completed"), std::string::npos) << run.output;
    const auto refused = runApnea("--bot --gear FN_Nope");
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.output.find("no item has the code 'FN_Nope'"), std::string::npos) << refused.output;
    const auto twoFins = runApnea("--bot --gear FN_Fibre,FN_Carbon");
    EXPECT_EQ(twoFins.exitCode, 2);
    EXPECT_NE(twoFins.output.find("'FN_Fibre' and 'FN_Carbon' are both fins"), std::string::npos)
        << twoFins.output;
}

}  // namespace
