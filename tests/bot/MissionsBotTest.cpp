// The shipped missions are within a player's reach: the bot, playing the open missions it can as it
// dives each site with the experience that opens it and the dearest gear, does every one of them within
// a stated number of dives.
#include <gtest/gtest.h>

#include <algorithm>

#include "bot/BotRun.h"
#include "missions/Judge.h"
#include "support/DiveScene.h"
#include "support/GameGlobals.h"

namespace {

// Dives a site within which every one of its missions is done: over twice what the seeded runs need (the
// bot stops a site as soon as they are all done).
constexpr int kDivesASite = 30;
constexpr std::uint32_t kSeed = 3;

// The dearest item of every category of the shop.
std::vector<std::string> dearestGear(const content::GameData& data) {
    std::vector<std::string> codes;
    for (const auto& category : data.shop.categories) {
        const menu::ItemSettings* best = nullptr;
        for (const menu::ItemSettings& item : data.shop.items)
            if (item.categoryName == category.categoryName && (!best || item.itemPrice > best->itemPrice))
                best = &item;
        if (best) codes.push_back(best->itemCode);
    }
    return codes;
}

TEST(MissionsBot, EveryShippedMissionIsDoneByTheBotWithinThirtyDivesOfItsSite) {
#if defined(__SANITIZE_ADDRESS__)
    // A hundred and fifty dives take many minutes there; the bot's dives run under the sanitizers in the
    // soak, and the judge's kinds in MissionKinds.
    GTEST_SKIP() << "the sample is too long for the sanitizer build";
#endif
    testing_support::GameGlobals globals;
    engine::log::Capture log;
    const content::Content& content = testing_support::shippedContent();
    ASSERT_FALSE(content.data.missions.empty());
    for (const missions::SiteMissions& site : content.data.missions) {
        SCOPED_TRACE(site.site);
        bot::Profile profile;
        profile.site = site.level;
        for (const content::MarkerEntry& m : content.data.markers)
            if (m.levelIndex == site.level) profile.xp = std::max(1.0f, m.requiredXP);
        profile.gear = dearestGear(content.data);
        const int all = static_cast<int>(site.missions.size());
        const auto reports = bot::playDives(content, profile, kDivesASite,
                                            kSeed + static_cast<std::uint32_t>(site.level), all);
        ASSERT_FALSE(reports.empty());
        int done = 0, lastDive = 0;
        for (std::size_t i = 0; i < reports.size(); ++i)
            if (reports[i].missions > 0) {
                done += reports[i].missions;
                lastDive = static_cast<int>(i) + 1;
            }
        std::printf("[ figures  ] %s: %d of %zu missions done, the last on dive %d\n", site.site.c_str(),
                    done, site.missions.size(), lastDive);
        EXPECT_EQ(done, static_cast<int>(site.missions.size()));
    }
}

}  // namespace
