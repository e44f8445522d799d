#include <gtest/gtest.h>

#include "bot/Fairness.h"
#include "support/DiveScene.h"
#include "support/GameGlobals.h"

namespace {

// Enough dives a site for the first ones to earn the gear the later ones need (two dives in five land
// a fish): with six, about one seed in sixteen leaves the first site too poor to buy fins.
constexpr int kDivesPerSite = 10;

// A small seeded run of the fair-progression table: each site played by the bot as the player who
// reaches it (its marker's experience, the gear the coins on the way buy) reaches its floor and comes
// back from every dive with some breath left but not most of it, and each site opens after a finite
// number of dives.
TEST(Fairness, EverySiteIsCompletedByThePlayerWhoReachesItWithBreathNeitherGoneNorSpare) {
#if defined(__SANITIZE_ADDRESS__)
    // Fifty dives take minutes there; the bot's dives of every site run under the sanitizers in the
    // soak.
    GTEST_SKIP() << "the table's sample is too long for the sanitizer build";
#endif
    testing_support::GameGlobals globals;
    engine::log::Capture log;
    const auto rows = bot::fairness(testing_support::shippedContent(), kDivesPerSite, 11);
    ASSERT_EQ(rows.size(), testing_support::shippedContent().data.levels.size());
    for (const bot::SiteRow& row : rows) {
        SCOPED_TRACE("site " + std::to_string(row.site));
        EXPECT_EQ(row.summary.dives, kDivesPerSite);
        EXPECT_EQ(row.summary.completed, row.summary.dives);
        EXPECT_EQ(row.onTheFloor, row.summary.dives);
        EXPECT_GT(row.summary.breathLeft, 0.05);
        EXPECT_LT(row.summary.breathLeft, 0.6);
        EXPECT_TRUE(row.divesToOpen.has_value());
        EXPECT_GE(row.profile.xp, row.requiredXp);
    }
    // The dives pay: the coins on the way buy gear before the last site opens.
    EXPECT_FALSE(rows.back().profile.gear.empty()) << bot::fairnessTable(rows);
    EXPECT_NE(bot::fairnessTable(rows).find("| 1 | 1.00 | 0 | 0 | free gear | 100 % | 100 %"),
              std::string::npos)
        << bot::fairnessTable(rows);
}

// And none is trivial: the free gear does not take a new player to the deepest floor and back, so the
// gear bought on the way is what opens it. The bot turns back in time and completes the dive.
TEST(Fairness, TheFreeGearTurnsBackAboveTheDeepestFloor) {
    testing_support::GameGlobals globals;
    engine::log::Capture log;
    const content::Content& content = testing_support::shippedContent();
    bot::Profile newcomer;
    newcomer.site = static_cast<int>(content.data.levels.size());
    const auto reports = bot::playDives(content, newcomer, 1, 11);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].completed);
    EXPECT_FALSE(reports[0].floor) << bot::describe(reports[0]);
}

}  // namespace
