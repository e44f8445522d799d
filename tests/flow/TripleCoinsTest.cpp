#include <gtest/gtest.h>

#include "content/ui/DiveCanvas.h"
#include "missions/MissionJudge.h"
#include "platform/ads/Ads.h"
#include "platform/ui/RectTransform.h"
#include "support/NamedCases.h"
#include "support/ScriptedDive.h"

using namespace engine;
using namespace testing_support;

namespace paths = content::divePaths;

namespace {

constexpr const char* kTripleCoins = "click Canvas/LevelEndWindow/RewardedButton";
constexpr const char* kCloseTheAd = "click AdOverlay/Rewarded/CloseButton";

struct TripleCoins : ScriptedDive {
    TripleCoins() { ads::standIn() = ads::StandInSettings{}; }
    ~TripleCoins() override { ads::standIn() = ads::StandInSettings{}; }

    // Dives, goes under, and ends the dive: up at once, or held under until the blackout. `earned`
    // coins are booked under water as the spear's hit on a fish books them.
    void dive(bool surface, int earned = 0) {
        store->setInt("Coins", 300);
        equipDefaultGear();
        load();
        goUnder();
        if (earned > 0) GameManager::ins->addEarnedCoins(earned);
        if (surface) press("click Canvas/UpButton");
        ASSERT_TRUE(runUntilOver(300.0));
        ASSERT_EQ(state(), surface ? State::LevelCompleted : State::LevelFailed);
    }
    bool adShowing() {
        return engine::find("AdOverlay") && engine::find("AdOverlay")->transform().find("Rewarded");
    }
};

// A dive that paid nothing has nothing to triple: a completed dive without a catch, a blackout. The
// button never shows, and a tap on it does nothing.
struct NoOffer : Named {
    bool surface;
};
class NoTripleCoins : public TripleCoins, public ::testing::WithParamInterface<NoOffer> {};

TEST_P(NoTripleCoins, ADiveThatPaidNothingOffersNoTripleCoinsEndToEnd) {
    dive(GetParam().surface);
    for (int second = 0; second < 3; ++second) {
        EXPECT_FALSE(shown(paths::kRewardedButton)) << second << " s after the window";
        seconds(1.0f);
    }
    press(kTripleCoins);
    seconds(1.0f);
    EXPECT_FALSE(adShowing());
    EXPECT_EQ(store->getInt("Coins"), 300);
    EXPECT_EQ(GameManager::ins->getCoins(), 300);
}

INSTANTIATE_TEST_SUITE_P(Dives, NoTripleCoins,
                         ::testing::Values(NoOffer{{"CompletedWithoutACatch"}, true},
                                           NoOffer{{"Blackout"}, false}),
                         caseName);

// A completed dive that earned coins offers to triple them from the moment the advertisement has
// loaded; watching it to the end pays, once.
TEST_F(TripleCoins, ADiveThatEarnedCoinsOffersThemTripledOnceTheAdvertisementHasLoaded) {
    ads::standIn().loadDelay = 8.0f;  // still loading when the window comes up
    dive(true, 80);
    ASSERT_LT(engine.time(), 7.0);
    EXPECT_EQ(store->getInt("Coins"), 380);
    EXPECT_FALSE(shown(paths::kRewardedButton)) << "offered with no advertisement to show";
    ASSERT_TRUE(runWhile([&] { return !shown(paths::kRewardedButton); }, 10.0)) << "never offered";
    EXPECT_GE(engine.time(), 8.0);

    press(kTripleCoins);
    ASSERT_TRUE(adShowing());
    EXPECT_FALSE(shown(paths::kRewardedButton));
    EXPECT_EQ(store->getInt("Coins"), 380) << "paid before the advertisement was watched";
    press(kCloseTheAd);
    EXPECT_FALSE(adShowing());
    EXPECT_EQ(store->getInt("Coins"), 540);
    seconds(3.0f);
    EXPECT_EQ(text(paths::kCoinsText), "540");
    EXPECT_EQ(text(paths::kEarnedCoinsText), "+240");
    EXPECT_FALSE(shown(paths::kRewardedButton));
    press(kTripleCoins);
    EXPECT_FALSE(adShowing());
    EXPECT_EQ(store->getInt("Coins"), 540);
}

// The missions a dive did pay with it, counted on the window with its coins, but the offer triples the
// catch's coins alone.
TEST_F(TripleCoins, TheOfferTriplesTheCatchButNotTheMissionsTheDiveDid) {
    store->setInt("Coins", 300);
    equipDefaultGear();
    load();
    goUnder();
    // On the first site's floor long enough for its bottom-time mission.
    ASSERT_TRUE(runWhile([&] { return !diver().isGrounded(); }, 60.0));
    seconds(22.0f);
    GameManager::ins->addEarnedCoins(80);
    press("click Canvas/UpButton");
    ASSERT_TRUE(runUntilOver(120.0));
    ASSERT_EQ(state(), State::LevelCompleted);
    seconds(1.0f);
    ASSERT_NE(missions::MissionJudge::ins, nullptr);
    int rewards = 0;
    for (const missions::Mission& m : missions::MissionJudge::ins->completed())
        rewards += m.reward;
    ASSERT_GT(rewards, 0) << "no mission done";
    EXPECT_EQ(store->getInt("Coins"), 380 + rewards);
    EXPECT_EQ(text(paths::kEarnedCoinsText),
              "+" + std::to_string(80 + rewards) + " (" + std::to_string(380 + rewards) + ")");

    ASSERT_TRUE(runWhile([&] { return !shown(paths::kRewardedButton); }, 10.0)) << "never offered";
    press(kTripleCoins);
    press(kCloseTheAd);
    EXPECT_EQ(store->getInt("Coins"), 540 + rewards);
    seconds(3.0f);
    EXPECT_EQ(text(paths::kEarnedCoinsText), "+" + std::to_string(240 + rewards));
}

TEST_F(TripleCoins, AnAdvertisementThatNeverLoadsIsNeverOffered) {
    ads::standIn().failLoads = true;
    dive(true, 80);
    seconds(10.0f);
    EXPECT_FALSE(shown(paths::kRewardedButton));
}

// A blackout after a catch drops the coins with the dive: no offer, and a reward arriving anyway pays
// nothing.
TEST_F(TripleCoins, ABlackoutAfterACatchOffersNothingAndARewardPaysNothing) {
    dive(false, 80);
    seconds(2.0f);
    EXPECT_FALSE(shown(paths::kRewardedButton));
    GameManager::ins->OnUserEarnedReward(1);
    EXPECT_EQ(GameManager::ins->getCoins(), 300);
    EXPECT_EQ(store->getInt("Coins"), 300);
}

// The heads-up display's counter follows the total the level-end window pays.
TEST_F(TripleCoins, TheTopPanelShowsTheNewTotalOnceTheWindowPays) {
    dive(true, 80);
    EXPECT_EQ(text(paths::kEarnedCoinsText), "+80 (380)");
    EXPECT_EQ(text(paths::kCoinsText), "380");
}

}  // namespace
