/*
 * Declares a component that owns one advertisement of each kind through a unique_ptr, null until
 * the first request. Callers reach it through ins and ask it to show; the type and id of the
 * reward last chosen stay here to be read back.
 */
#pragma once
// The dive's advertisements: a freshly loading interstitial every dive, a banner on request, and a
// rewarded advertisement offered on the level-end window.

#include <memory>
#include <string>

#include "platform/ads/Ads.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class AdMobAds : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> loadingWindow;
    // Build configuration, from data/ads.json.
    std::string bannerUnitId;
    std::string interstitialUnitId;
    std::string rewardedUnitId;

    std::unique_ptr<engine::ads::RewardedAd> rewardedAd;
    // Set in awake and cleared in onDestroy if it still points to that instance, so it can be
    // null.
    static AdMobAds* ins;

    void showInterstitial();
    void RequestBanner();
    void refreshBannerAd();
    void destroyBanner();
    void UserChoseToWatchAd(const std::string& rewardType, int rewardId);
    bool isRewardedAdLoaded() const;
    void CreateAndLoadRewardedAd();

    void HandleRewardedAdLoaded();
    void HandleRewardedAdOpening();
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward(const engine::ads::Reward& reward);
    void HandleOnAdClosed();

    // Borrowed and possibly null; the next destroyBanner or RequestBanner ends the object it
    // points to.
    engine::ads::BannerView* getBanner() const { return bannerView.get(); }
    engine::ads::InterstitialAd* getInterstitial() const { return interstitial.get(); }
    const std::string& getRewardType() const { return rewardType; }
    int getRewardId() const { return rewardId; }

protected:
    void awake() override;
    void onDestroy() override;

private:
    void RequestInterstitial();

    std::string rewardType;
    int rewardId = 0;
    std::unique_ptr<engine::ads::InterstitialAd> interstitial;
    std::unique_ptr<engine::ads::BannerView> bannerView;
    // Engine time of the latest RequestBanner, from which refreshBannerAd measures the banner's
    // age.
    float bannerStartTime = 0.0f;
};
