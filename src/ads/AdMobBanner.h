#pragma once
// A banner at a configured place on the screen for as long as the component lives.

#include <memory>
#include <string>

#include "platform/ads/Ads.h"
#include "platform/core/Component.h"

class AdMobBanner : public engine::Behaviour {
public:
    engine::ads::AdPosition adPosition = engine::ads::AdPosition::Bottom;
    std::string bannerUnitId;  // build configuration, from data/ads.json

    void RequestBanner();
    void refreshBannerAd();
    void destroyBanner();
    engine::ads::BannerView* getBanner() const { return bannerView.get(); }

protected:
    void awake() override { RequestBanner(); }
    void onDestroy() override { destroyBanner(); }

private:
    std::unique_ptr<engine::ads::BannerView> bannerView;
};
