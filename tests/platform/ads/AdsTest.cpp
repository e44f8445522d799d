#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "ads/AdMobAds.h"
#include "ads/AdMobAdsInitializer.h"
#include "ads/AdMobBanner.h"
#include "platform/ads/Ads.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

using namespace engine;

namespace {

struct AdsTest : ::testing::Test {
    log::Capture log;
    Engine engine;
    ads::AdSystem system;
    ui::EventSystem events{engine};
    AdsTest() {
        ads::standIn() = ads::StandInSettings{};
        // Loads take half a second, so a wait of 0.6 s (30 frames) is past the end of one, and a
        // check made at once still finds it pending.
        ads::standIn().loadDelay = 0.5f;
        engine.addSystem(system);
        engine.scenes().add("Boot", 0, [](Scene& s) {
            GameObject& go = s.createObject("Ads");
            go.addComponent<AdMobAdsInitializer>();
        });
        engine.scenes().add("Main", 1, [](Scene& s) { s.createObject("Menu"); });
        engine.scenes().add("Game", 2, [](Scene& s) { s.createObject("AdMobAds").addComponent<AdMobAds>(); });
    }
    ~AdsTest() override {
        // Members go in reverse order, so the system would be destroyed before the engine; it is
        // taken out first so that the engine does not keep a dangling reference.
        engine.removeSystem(system);
        ads::standIn() = ads::StandInSettings{};
    }
    void seconds(float s) {
        // The half rounds to the nearest frame count: 0.1 s gives 5 frames. Plain truncation would
        // drop a frame whenever the float quotient fell just under a whole number.
        for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i)
            engine.frame(0.02f);
    }
};

// A process may end from anywhere with exit() (Xlib does, when the display goes) while the advertising
// stand-in is running: nothing static owns its worker, so nothing is left to destroy a running thread.
TEST(AdsWorker, AProcessThatExitsWhileTheStandInRunsEndsWithItsOwnCode) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        log::setStderrEnabled(false);
        auto* engine = new Engine;  // left for the exit to find, as a running game's would be
        auto* system = new ads::AdSystem;
        engine->addSystem(*system);
        engine->scenes().add("S", 0, [](Scene&) {});
        engine->loadSceneNow("S");
        ads::initialize([](ads::InitializationStatus) {});
        ads::RewardedAd rewarded("unit");
        rewarded.loadAd({});
        engine->frame(0.02f);
        // exit() runs the static destructors, which _exit() would skip, and those are what is
        // tested here. Destroying a joinable std::thread would call std::terminate and end the
        // child by a signal instead of with code 3.
        std::exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WTERMSIG means something only for a process that a signal ended, hence the inner test.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 3);
}

TEST_F(AdsTest, TheFirstSceneGoesToTheMenuOnlyOnceTheSdkReportsBack) {
    engine.loadSceneNow("Boot");
    seconds(0.1f);
    EXPECT_EQ(activeScene().name(), "Boot");
    // 0.4 s in all, still below loadDelay: the menu is expected before an advertisement could have
    // loaded.
    seconds(0.3f);
    EXPECT_TRUE(log.contains("Initialization complete."));
    EXPECT_EQ(activeScene().name(), "Main");
}

TEST_F(AdsTest, WithoutTheSdkReportingBackTheMenuNeverLoads) {
    ads::standIn().failInitialize = true;
    engine.loadSceneNow("Boot");
    seconds(3.0f);
    EXPECT_EQ(activeScene().name(), "Boot");
    EXPECT_FALSE(findObjectOfType<AdMobAdsInitializer>()->initialized);
}

TEST_F(AdsTest, AnInterstitialShownBeforeItLoadedIsSkippedAndAfterwardsShowsAndCloses) {
    engine.loadSceneNow("Game");
    AdMobAds& ads = *AdMobAds::ins;
    ads.showInterstitial();
    EXPECT_FALSE(ads::interstitialShown());
    seconds(0.6f);
    EXPECT_FALSE(ads::interstitialShown());  // not queued
    ads.showInterstitial();
    EXPECT_TRUE(ads::interstitialShown());
    // The overlay is an ordinary button press away from closing.
    ASSERT_TRUE(ui::click(activeScene(), "AdOverlay/Interstitial/CloseButton"));
    EXPECT_FALSE(ads::interstitialShown());
    EXPECT_TRUE(log.contains("HandleAdClosed event received"));
    ads.showInterstitial();  // not reloaded after it was shown
    EXPECT_FALSE(ads::interstitialShown());
}

TEST_F(AdsTest, AFailedLoadIsNeverRetriedAndShowsNothing) {
    ads::standIn().failLoads = true;
    engine.loadSceneNow("Game");
    // Four times the load delay, so the failure has been delivered before the show is tried. The
    // second wait gives the banner's request the same time.
    seconds(2.0f);
    AdMobAds::ins->showInterstitial();
    AdMobAds::ins->RequestBanner();
    seconds(2.0f);
    EXPECT_FALSE(ads::interstitialShown());
    EXPECT_EQ(ads::bannersShown(), 0);
}

TEST_F(AdsTest, RequestingTheBannerTwiceLeavesOneAndRefreshWaitsFifteenSeconds) {
    engine.loadSceneNow("Game");
    AdMobAds& ads = *AdMobAds::ins;
    ads.RequestBanner();
    ads.RequestBanner();
    const double requested = engine.time();
    seconds(0.6f);
    EXPECT_EQ(ads::bannersShown(), 1);
    // Summed frame times can land a hair under the mark; the 1e-4 margin, far below a 0.02 s
    // frame, keeps that from adding a frame. The checks at 14 s and 15 s bracket the refresh
    // limit.
    while (engine.time() < requested + 14.0 - 1e-4)
        engine.frame(0.02f);
    ads.refreshBannerAd();
    EXPECT_TRUE(ads.getBanner()->isLoaded());  // the same banner, still up
    EXPECT_EQ(ads::bannersShown(), 1);
    while (engine.time() < requested + 15.0 - 1e-4)
        engine.frame(0.02f);
    ads.refreshBannerAd();
    EXPECT_FALSE(ads.getBanner()->isLoaded());  // a new one, loading
    EXPECT_EQ(ads::bannersShown(), 0);
    seconds(0.6f);
    EXPECT_EQ(ads::bannersShown(), 1);
}

TEST_F(AdsTest, LeavingTheSceneTakesItsAdvertisementsAlong) {
    engine.loadSceneNow("Game");
    AdMobAds::ins->RequestBanner();
    seconds(0.6f);
    ASSERT_EQ(ads::bannersShown(), 1);
    loadScene("Main");
    // The scene change asked for by loadScene() needs frames to run before its effects can be
    // checked.
    seconds(0.1f);
    EXPECT_EQ(AdMobAds::ins, nullptr);
    EXPECT_EQ(ads::bannersShown(), 0);
    EXPECT_EQ(activeScene().find("AdOverlay"), nullptr);
}

TEST_F(AdsTest, TheRewardedAdReportsItsEventsAndTheReward) {
    engine.loadSceneNow("Game");
    AdMobAds& ads = *AdMobAds::ins;
    ads.UserChoseToWatchAd("coins", 3);  // not loaded: nothing
    EXPECT_EQ(ads.getRewardId(), 0);
    seconds(0.6f);
    ASSERT_TRUE(ads.isRewardedAdLoaded());
    EXPECT_TRUE(log.contains("HandleRewardedAdLoaded event received"));
    ads.UserChoseToWatchAd("coins", 3);
    EXPECT_EQ(ads.getRewardType(), "coins");
    EXPECT_EQ(ads.getRewardId(), 3);
    EXPECT_TRUE(log.contains("HandleRewardedAdOpening event received"));
    ASSERT_TRUE(ui::click(activeScene(), "AdOverlay/Rewarded/CloseButton"));
    EXPECT_TRUE(log.contains("HandleRewardedAdRewarded event received for 1 coins"));
    EXPECT_TRUE(log.contains("HandleRewardedAdClosed event received"));
}

TEST_F(AdsTest, AStandAloneBannerShowsAtItsPlaceUntilItGoes) {
    engine.loadSceneNow("Main");
    GameObject& holder = createObject("Holder");
    // The object stays inactive while the component is added, so adPosition is already set when
    // the banner first becomes active.
    holder.setActive(false);
    auto& banner = holder.addComponent<AdMobBanner>();
    banner.adPosition = ads::AdPosition::Top;
    holder.setActive(true);
    seconds(0.6f);
    EXPECT_EQ(ads::bannersShown(), 1);
    EXPECT_EQ(banner.getBanner()->position(), ads::AdPosition::Top);
    destroy(&holder);
    seconds(0.1f);
    EXPECT_EQ(ads::bannersShown(), 0);
}

}  // namespace
