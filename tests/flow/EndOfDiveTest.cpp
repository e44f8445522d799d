/*
 * Brings dives to a completed or failed end and checks the end window, the coins and counters in
 * the store, the ads and the number count-ups. A test loads the scene, sets the situation (earned
 * coins, a hunted fish, bottom time) and calls the completion or failure animation. The end itself
 * follows about a second later, so most results are read after 1.05 s. Where the writes matter,
 * the store's events are cleared just before the call, so that they show the ending alone.
 */
#include <gtest/gtest.h>

#include "ads/AdMobAds.h"
#include "content/ui/DiveCanvas.h"
#include "diver/PlayerController.h"
#include "fish/FishAI.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "platform/ads/Ads.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "support/DiveScene.h"

using namespace engine;
using testing_support::DiveScene;
using State = GameManager::GameState;

namespace paths = content::divePaths;

namespace {

struct EndOfDiveTest : DiveScene {
    EndOfDiveTest() {
        // The ad settings are global, so they start from their defaults here and go back to them
        // in the destructor; otherwise the short delay would reach other tests. With 0.1 s to
        // load, a wait of 0.2 s is enough for an ad.
        ads::standIn() = ads::StandInSettings{};
        ads::standIn().loadDelay = 0.1f;
    }
    ~EndOfDiveTest() override { ads::standIn() = ads::StandInSettings{}; }
    GameManager& gm() { return *GameManager::ins; }
    PlayerController& diver() { return *PlayerController::ins; }
    // Under water for `seconds` of bottom time, held just below the surface.
    void bottomTime(float seconds) {
        Game::ins->OnUnderWater();
        // Rounded, because the float division can land just below a whole number and a plain cast
        // would then drop a frame: 14.9 s gives 745 frames and 15 s gives 750, the difference the
        // ad test depends on.
        const int ticks = static_cast<int>(std::lround(seconds / 0.02f));
        for (int i = 0; i < ticks; ++i) {
            // The depth is set again before each frame, so that whatever a frame does to the
            // diver's height cannot add up over hundreds of them. x and z keep their values.
            Vec3 p = diver().transform().position();
            p.y = -1.0f;
            diver().transform().setPosition(p);
            engine.frame(0.02f);
        }
    }
    // Makes a fish and hands it to the diver as the hunted one, which is where the end window gets
    // its name, weight and picture. No coins are booked on this path, so a test that wants them
    // calls addEarnedCoins() itself.
    FishAI& landFish(float weight, float defaultWeight) {
        GameObject& go = createObject("Grouper");
        auto& fish = go.addComponent<FishAI>();
        fish.fishName = "Dusky Grouper";
        fish.fishImage.name = "fish_grouper";
        fish.weight = weight;
        fish.defaultWeight = defaultWeight;
        diver().setHuntedFish(&fish);
        return fish;
    }
};

TEST_F(EndOfDiveTest, ACompletedDivePaysShowsTheFishAndCountsTheDive) {
    store->setInt("Coins", 300);
    load();
    landFish(2500.0f, 2000.0f);
    // What the shaft books for this fish: 50 + 2500/100 + 500/100.
    gm().addEarnedCoins(50 + 25 + 5);
    // load() has written LevelUnlocked_1, which would otherwise turn up in the list of keys below.
    store->clearEvents();
    gm().OnLevelCompletedAnimation();
    EXPECT_EQ(gm().gameState, State::LevelCompletedAnimation);
    seconds(1.05f, 0.02f);
    EXPECT_EQ(gm().gameState, State::LevelCompleted);
    EXPECT_EQ(text(paths::kLevelEndTitleText), "DIVE COMPLETED");
    EXPECT_FALSE(text(paths::kLevelEndSubText).empty());  // a tip
    // The gain comes first and the new total in brackets: 300 + 80 = 380.
    EXPECT_EQ(text(paths::kEarnedCoinsText), "+80 (380)");
    EXPECT_EQ(text(paths::kFishNameText), "Name: Dusky Grouper");
    // 2500 is in grams: 2.5 kg, and at about 2.205 lbs to the kilogram 5.51, shown as 5.5.
    EXPECT_EQ(text(paths::kFishWeightText), "Weight: 2.5 kg / 5.5 lbs");
    EXPECT_EQ(canvasChild(paths::kFishImage)->getComponent<ui::Image>()->sprite.name, "fish_grouper");
    EXPECT_EQ(text(paths::kLevelEndXpText), "+0.00 (1.00)");
    EXPECT_EQ(store->getInt("Coins"), 380);
    EXPECT_EQ(store->getInt("LevelsPlayed"), 1);
    // AdsCounter is absent because this dive had no fifteen seconds of bottom time.
    EXPECT_EQ(writtenKeys(), (std::vector<std::string>{"Coins", "LevelsPlayed"}));
    EXPECT_TRUE(shown(paths::kLevelEndWindow));
    EXPECT_TRUE(shown(paths::kFishInfo));
    EXPECT_FALSE(shown(paths::kLevelEndRestartButton));
    EXPECT_FALSE(shown(paths::kLevelEndCoins));
    EXPECT_FALSE(shown(paths::kLevelText));
    EXPECT_TRUE(log.contains("Level Completed"));
}

TEST_F(EndOfDiveTest, WithoutAFishTheInfoIsHiddenAndTheDiveStillCounts) {
    load();
    gm().OnLevelCompletedAnimation();
    seconds(1.05f, 0.02f);
    EXPECT_FALSE(shown(paths::kFishInfo));
    EXPECT_EQ(text(paths::kEarnedCoinsText), "+0 (0)");
    EXPECT_EQ(store->getInt("LevelsPlayed"), 1);
}

TEST_F(EndOfDiveTest, TheAdCadenceCountsOnlyDivesOfFifteenSecondsAndShowsTheThirdAsAnInterstitial) {
    struct Case {
        float bottom;
        int storedBefore;
        int storedAfter;  // -1: untouched
        bool banner, interstitial;
    };
    // Each case is one dive from a stored counter. Just under fifteen seconds leaves the key
    // alone; from fifteen on it goes 0 to 1 and 1 to 2 with a banner, and the third dive sets it
    // back to 0 with the interstitial in the banner's place.
    const Case cases[] = {{14.9f, 0, -1, false, false},
                          {15.0f, 0, 1, true, false},
                          {15.0f, 1, 2, true, false},
                          {15.0f, 2, 0, false, true}};
    for (const Case& c : cases) {
        store->setInt("AdsCounter", c.storedBefore);
        load();
        seconds(0.2f, 0.02f);  // the interstitial has loaded
        bottomTime(c.bottom);
        store->clearEvents();
        gm().OnLevelCompletedAnimation();
        // Checked before any time passes: the counter is written within the call, while
        // LevelsPlayed follows with the completion a second later and so is not in the list.
        if (c.storedAfter < 0) {
            EXPECT_TRUE(writtenKeys().empty()) << c.bottom;
        } else {
            EXPECT_EQ(writtenKeys(), std::vector<std::string>{"AdsCounter"});
            EXPECT_EQ(store->getInt("AdsCounter", -1), c.storedAfter);
        }
        seconds(0.2f, 0.02f);  // a requested banner loads and shows itself
        EXPECT_EQ(ads::bannersShown(), c.banner ? 1 : 0) << c.storedBefore;
        EXPECT_EQ(ads::interstitialShown(), c.interstitial) << c.storedBefore;
    }
}

TEST_F(EndOfDiveTest, ASecondCompletionWithinTheSecondSchedulesOnlyOne) {
    load();
    gm().OnLevelCompletedAnimation();
    seconds(0.5f, 0.02f);
    gm().OnLevelCompletedAnimation();
    // Runs to 2.0 s, past both 1.0 s and 1.5 s, where a completion scheduled by the second call
    // would fall. A double one would leave LevelsPlayed at 2.
    seconds(1.5f, 0.02f);
    EXPECT_EQ(store->getInt("LevelsPlayed"), 1);
    std::size_t completions = 0;
    for (const auto& line : log.texts(log::Level::Info))
        completions += line == "Level Completed";
    EXPECT_EQ(completions, 1u);
}

TEST_F(EndOfDiveTest, AFailedDiveShowsTheBlackoutAndWritesNothing) {
    store->setInt("XP", 10);
    load();
    gm().addEarnedCoins(80);
    // The 80 coins are there to be lost: with no store event after the failure, they never reach
    // the store.
    store->clearEvents();
    gm().OnLevelFailedAnimation();
    gm().OnLevelFailedAnimation();  // a second trigger changes nothing
    seconds(1.05f, 0.02f);
    EXPECT_EQ(gm().gameState, State::LevelFailed);
    EXPECT_EQ(text(paths::kLevelEndTitleText), "BLACKOUT!");
    EXPECT_TRUE(shown(paths::kLevelEndRestartButton));
    for (const char* hidden : {"NextLevelButton", "Coins", "EarnedCoins", "XP", "FishInfo", "RateButton"})
        EXPECT_FALSE(shown(std::string("LevelEndWindow/") + hidden)) << hidden;
    EXPECT_TRUE(store->events().empty());
    EXPECT_TRUE(log.contains("Level Failed"));
}

TEST_F(EndOfDiveTest, TheRateButtonShowsOnlyForAnExperiencedDiverWhoHasNotRated) {
    struct Case {
        float xp;
        int rated;
        bool shown;
    };
    // The first two cases differ only in XP and the last two only in the rating, so each condition
    // is seen to decide by itself.
    for (const Case c : {Case{2.0f, 0, false}, Case{2.5f, 0, true}, Case{2.5f, 1, false}}) {
        store->setFloat("XP", c.xp);
        store->setInt("UserRatedGame", c.rated);
        load();
        gm().OnLevelCompletedAnimation();
        seconds(1.05f, 0.02f);
        EXPECT_EQ(shown(paths::kRateButton), c.shown) << c.xp << " " << c.rated;
    }
}

TEST_F(EndOfDiveTest, TheRewardTriplesWhatTheDivePaidAndCountsItUp) {
    store->setInt("Coins", 300);
    load();
    gm().addEarnedCoins(80);
    gm().OnLevelCompletedAnimation();
    seconds(1.05f, 0.02f);
    ASSERT_EQ(store->getInt("Coins"), 380);
    // The 80 coins are already in the 380, so tripling adds the other 160: 380 + 160 = 540 in
    // total and 3 x 80 = 240 earned. The store has the new total at once; only the labels need
    // time to count up.
    gm().OnUserEarnedReward(1);
    EXPECT_EQ(gm().getCoins(), 540);
    EXPECT_EQ(gm().getEarnedCoins(), 240);
    EXPECT_EQ(store->getInt("Coins"), 540);
    seconds(3.0f, 0.02f);
    EXPECT_EQ(text(paths::kCoinsText), "540");
    EXPECT_EQ(text(paths::kEarnedCoinsText), "+240");
    gm().OnRewardedButtonClicked();
    EXPECT_FALSE(shown(paths::kRewardedButton));
}

// The count-up shows one value every 0.05 s and the end once more as it finishes.
TEST_F(EndOfDiveTest, CountUpsStepATenthOfTheWayPlusOne) {
    struct Case {
        int from, to;
        std::vector<std::string> seen;
    };
    // A step is a tenth of the distance left, rounded down, plus one. From 0 to 95 that is 9 + 1 =
    // 10, then 8 + 1 = 9 for 19, then 7 + 1 = 8 for 27. The plus one keeps the last stretch
    // moving, by single coins once fewer than ten are left. With no distance at all, the value is
    // simply shown.
    const Case cases[] = {
        {0, 95, {"10", "19", "27", "34", "41", "47", "52", "57", "61", "65", "69", "72", "75", "78",
                 "80", "82", "84", "86", "87", "88", "89", "90", "91", "92", "93", "94", "95", "95"}},
        {300, 380, {"309", "317", "324", "330", "336", "341", "345", "349", "353",
                    "356", "359", "362", "364", "366", "368", "370", "372", "373",
                    "374", "375", "376", "377", "378", "379", "380", "380"}},
        {50, 50, {"50"}},
    };
    for (const Case& c : cases) {
        store->setInt("Coins", c.to);
        load();
        auto* label = canvasChild(paths::kCoinsText)->getComponent<ui::Text>();
        // The count starts from the number the label shows, while the target comes from the
        // manager's coins, so the start is written here.
        label->text = std::to_string(c.from);
        gm().updateCoinsTextAnimated();
        // The first step is taken within the call itself, so the label already reads 10, not 0,
        // and the list begins with it.
        std::vector<std::string> seen{label->text};
        for (int i = 0; i < 200; ++i) {
            const std::string before = label->text;
            // Frames of 0.01 s are finer than the 0.05 s between steps, so no two steps fall into
            // one frame. 200 of them make 2 s, more than the 1.4 s of the longest list.
            engine.frame(0.01f);
            // A change, or the final write of the same value one frame after the last step.
            if (label->text != before) seen.push_back(label->text);
        }
        // The repeated end shows as a write of the same text: recount through the step times.
        std::vector<std::string> expectedChanges;
        for (const std::string& v : c.seen)
            if (expectedChanges.empty() || expectedChanges.back() != v) expectedChanges.push_back(v);
        EXPECT_EQ(seen, expectedChanges) << c.from << " -> " << c.to;
    }
}

TEST_F(EndOfDiveTest, TheEarnedCountUpPlaysACoinForEachStep) {
    load();
    gm().addEarnedCoins(20);
    // The label starts in the form the end window writes, and the count-up leaves the short form
    // without the total.
    canvasChild(paths::kEarnedCoinsText)->getComponent<ui::Text>()->text = "+0 (0)";
    audioRecorder().clear();
    gm().updateEarnedTextAnimated();
    seconds(2.0f, 0.01f);
    EXPECT_EQ(text(paths::kEarnedCoinsText), "+20");
    int coinsHeard = 0;
    for (const auto& p : audioRecorder().played())
        coinsHeard += p.clip == "coin";
    // 0 -> 3 -> 5 -> 7 -> 9 -> 11 -> 12 -> ... -> 20: one coin a step.
    EXPECT_GT(coinsHeard, 8);
    // Five steps to 11 and nine more to 20 make 14. Twenty coins would mean steps of one all the
    // way.
    EXPECT_LT(coinsHeard, 20);
}

}  // namespace
