/*
 * Replaces the banner outright on each request or refresh, with no minimum age, and leaves
 * bannerView null once destroyed.
 */
#include "ads/AdMobBanner.h"

using namespace engine;

void AdMobBanner::RequestBanner() {
    destroyBanner();
    bannerView = std::make_unique<ads::BannerView>(bannerUnitId, ads::AdSize::banner(), adPosition);
    bannerView->loadAd(ads::AdRequest{});
}

void AdMobBanner::refreshBannerAd() {
    destroyBanner();
    RequestBanner();
}

void AdMobBanner::destroyBanner() {
    if (bannerView) bannerView->destroy();
    bannerView.reset();
}
