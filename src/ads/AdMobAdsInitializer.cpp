#include "ads/AdMobAdsInitializer.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

void AdMobAdsInitializer::InitializeAds() {
    Ref<AdMobAdsInitializer> self = this;
    ads::initialize([self](ads::InitializationStatus status) {
        if (self) self->HandleInitCompleteAction(status);
    });
}

void AdMobAdsInitializer::HandleInitCompleteAction(ads::InitializationStatus) {
    log::info("Initialization complete.");
    initialized = true;
    // The SDK may answer from anywhere; the scene load waits for the main thread's next frame.
    ads::executeInUpdate([] { loadScene("Main"); });
}
