#pragma once
// The first scene's only job: start the advertising SDK and, once it reports back, go to the menu.

#include "platform/ads/Ads.h"
#include "platform/core/Component.h"

class AdMobAdsInitializer : public engine::Behaviour {
public:
    bool initialized = false;

    void InitializeAds();

protected:
    void start() override { InitializeAds(); }

private:
    void HandleInitCompleteAction(engine::ads::InitializationStatus status);
};
