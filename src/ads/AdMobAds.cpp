/*
 * Loads, shows and tears down three kinds of advertisement and passes the rewarded one's outcome
 * to the game. Waking publishes the instance through ins and starts loading the interstitial and
 * the rewarded advertisement, while a banner waits for a request. Showing is a separate, later
 * step that does nothing until loading has finished. Rewarded events come back through the Handle
 * methods, which tell GameManager when to update its button and what was earned.
 */
#include "ads/AdMobAds.h"

#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Format.h"

using namespace engine;

AdMobAds* AdMobAds::ins = nullptr;

void AdMobAds::awake() {
    ins = this;
    if (loadingWindow) loadingWindow->setActive(false);
    RequestInterstitial();
    // Offered on the level-end window's reward button.
    CreateAndLoadRewardedAd();
}

void AdMobAds::onDestroy() {
    if (interstitial) interstitial->destroy();
    if (bannerView) bannerView->destroy();
    if (rewardedAd) rewardedAd->destroy();
    // A newer instance may already have taken ins in its own awake; the check keeps that pointer
    // intact.
    if (ins == this) ins = nullptr;
}

void AdMobAds::RequestInterstitial() {
    interstitial = std::make_unique<ads::InterstitialAd>(interstitialUnitId);
    interstitial->onAdClosed.push_back([this] { HandleOnAdClosed(); });
    interstitial->loadAd(ads::AdRequest{});
}

void AdMobAds::showInterstitial() {
    // Not loaded yet: skipped, not queued.
    if (interstitial && interstitial->isLoaded()) interstitial->show();
}

void AdMobAds::RequestBanner() {
    destroyBanner();
    bannerView =
        std::make_unique<ads::BannerView>(bannerUnitId, ads::AdSize::banner(), ads::AdPosition::BottomRight);
    bannerView->loadAd(ads::AdRequest{});
    bannerStartTime = static_cast<float>(time());
}

void AdMobAds::refreshBannerAd() {
    // A banner requested at 40 s survives a call at 50 s (10 < 15) and is replaced by one at 55 s,
    // which restarts the count.
    if (static_cast<float>(time()) - bannerStartTime < 15.0f) return;
    destroyBanner();
    RequestBanner();
}

void AdMobAds::destroyBanner() {
    if (bannerView) bannerView->destroy();
    bannerView.reset();
}

void AdMobAds::CreateAndLoadRewardedAd() {
    rewardedAd = std::make_unique<ads::RewardedAd>(rewardedUnitId);
    // Handlers are attached before loadAd, so no event of this load can arrive unheard.
    rewardedAd->onAdLoaded.push_back([this] { HandleRewardedAdLoaded(); });
    rewardedAd->onAdOpening.push_back([this] { HandleRewardedAdOpening(); });
    rewardedAd->onUserEarnedReward.push_back([this](const ads::Reward& r) { HandleUserEarnedReward(r); });
    rewardedAd->onAdClosed.push_back([this] { HandleRewardedAdClosed(); });
    rewardedAd->loadAd(ads::AdRequest{});
}

bool AdMobAds::isRewardedAdLoaded() const {
    return rewardedAd && rewardedAd->isLoaded();
}

void AdMobAds::UserChoseToWatchAd(const std::string& type, int id) {
    if (!isRewardedAdLoaded()) return;
    // Stored before show(), so the getters already name this offer when its events run; a call
    // refused above keeps the previous pair.
    rewardType = type;
    rewardId = id;
    rewardedAd->show();
}

void AdMobAds::HandleRewardedAdLoaded() {
    log::info("HandleRewardedAdLoaded event received");
    // A dive that ended before the advertisement came may offer it now.
    if (GameManager::ins) GameManager::ins->updateRewardedButton();
}

void AdMobAds::HandleRewardedAdOpening() {
    log::info("HandleRewardedAdOpening event received");
}

void AdMobAds::HandleRewardedAdClosed() {
    log::info("HandleRewardedAdClosed event received");
}

void AdMobAds::HandleUserEarnedReward(const ads::Reward& reward) {
    // The dive it was offered on pays it.
    log::info("HandleRewardedAdRewarded event received for " + ui::general(reward.amount) + " " +
              reward.type);
    // The cast drops any fraction: an amount of 2.7 reaches GameManager as 2.
    if (GameManager::ins) GameManager::ins->OnUserEarnedReward(static_cast<int>(reward.amount));
}

void AdMobAds::HandleOnAdClosed() {
    log::info("HandleAdClosed event received");
}
