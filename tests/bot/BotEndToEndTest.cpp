#include <gtest/gtest.h>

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
