#include <gtest/gtest.h>

#include "bot/Fairness.h"
#include "support/DiveScene.h"
#include "support/GameGlobals.h"

namespace {

// One dive a site under the sanitizers, where a dive takes several times as long.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kDivesPerSite = 1;
#else
constexpr int kDivesPerSite = 2;
#endif

// A small seeded run of the fair-progression table: each site played by the bot as the player who
// reaches it (its marker's experience, the gear the coins on the way buy) comes back from every dive
// with some breath left but not most of it, and each site opens after a finite number of dives.
TEST(Fairness, EverySiteIsCompletedByThePlayerWhoReachesItWithBreathNeitherGoneNorSpare) {
    testing_support::GameGlobals globals;
    engine::log::Capture log;
    const auto rows = bot::fairness(testing_support::shippedContent(), kDivesPerSite, 11);
    ASSERT_EQ(rows.size(), testing_support::shippedContent().data.levels.size());
    for (const bot::SiteRow& row : rows) {
        SCOPED_TRACE("site " + std::to_string(row.site));
        EXPECT_EQ(row.summary.dives, kDivesPerSite);
        EXPECT_EQ(row.summary.completed, row.summary.dives);
        EXPECT_GT(row.summary.breathLeft, 0.05);
        EXPECT_LT(row.summary.breathLeft, 0.6);
        EXPECT_TRUE(row.divesToOpen.has_value());
        EXPECT_GE(row.profile.xp, row.requiredXp);
    }
    // The first two sites' floors are within the free gear's breath, there and back.
    EXPECT_EQ(rows[0].onTheFloor, rows[0].summary.dives);
    EXPECT_EQ(rows[1].onTheFloor, rows[1].summary.dives);
    EXPECT_NE(bot::fairnessTable(rows).find("| 1 | 1.00 | 0 | 0 | free gear | 100 % | 100 %"),
              std::string::npos)
        << bot::fairnessTable(rows);
}

}  // namespace
