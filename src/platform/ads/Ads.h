#pragma once
// The mobile advertising SDK the game talks to, and the local stand-in that answers it. No advertising
// network is ever contacted: "loading" an advertisement waits a little on a worker thread, and showing
// one puts a plain overlay on the screen that says it is a stand-in.
//
// As with a real SDK, completions and events are raised off the main thread and handed to the main
// thread, which runs them at the start of its next frame; game code only ever runs on the main thread.
// Delays are counted in game time, and the main thread waits for a result that is due, so a seeded
// headless run sees the same advertisements at the same moments every time.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace engine::ads {

// No keywords, no targeting, no extras: every load is the same plain request.
struct AdRequest {};
struct InitializationStatus {};
struct Reward {
    std::string type;
    double amount = 0.0;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
struct AdSize {
    int width = 320;  // the standard banner, in density-independent pixels
    int height = 50;
    static AdSize banner() { return {}; }
};

// ---- the SDK's entry points ----
void initialize(std::function<void(InitializationStatus)> onComplete);
// Runs `action` on the main thread at its next frame tick (the SDK's main-thread executor).
void executeInUpdate(std::function<void()> action);

namespace detail {
struct Handle;
struct Worker;
}  // namespace detail

class InterstitialAd {
public:
    explicit InterstitialAd(std::string unitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void loadAd(const AdRequest& request);
    bool isLoaded() const;
    void show();  // does nothing unless loaded
    void destroy();
    std::vector<std::function<void()>> onAdClosed;

    bool isShowing() const;

private:
    std::shared_ptr<detail::Handle> handle_;
};

class BannerView {
public:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void loadAd(const AdRequest& request);  // shows itself once loaded
    void destroy();
    bool isLoaded() const;
    AdPosition position() const { return position_; }

private:
    std::shared_ptr<detail::Handle> handle_;
    AdPosition position_;
};

class RewardedAd {
public:
    explicit RewardedAd(std::string unitId);
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    void loadAd(const AdRequest& request);
    bool isLoaded() const;
    void show();  // does nothing unless loaded; closing it earns the reward
    void destroy();
    std::vector<std::function<void()>> onAdLoaded;
    std::vector<std::function<void()>> onAdOpening;
    std::vector<std::function<void(const Reward&)>> onUserEarnedReward;
    std::vector<std::function<void()>> onAdClosed;

private:
    std::shared_ptr<detail::Handle> handle_;
};

// ---- the stand-in's own settings ----
struct StandInSettings {
    float initializeDelay = 0.2f;  // game seconds until initialisation completes
    float loadDelay = 0.5f;        // game seconds until a load completes
    bool failInitialize = false;   // initialisation never completes
    bool failLoads = false;        // loads never complete (a real SDK's failure: nothing to show)
    Reward reward{"coins", 1.0};
};
StandInSettings& standIn();

// Banners and interstitials on screen now, for tests and the debug overlay.
int bannersShown();
bool interstitialShown();

// Delivers what the worker has finished to the main thread each frame, and owns the worker. One per
// engine; the headless and windowed runs install it with the other systems.
class AdSystem : public System {
public:
    AdSystem();
    ~AdSystem() override;
    AdSystem(const AdSystem&) = delete;
    AdSystem& operator=(const AdSystem&) = delete;

    void sampleInput() override;
    void sceneEnding(Scene&) override;

private:
    std::shared_ptr<detail::Worker> worker_;  // shared by the systems alive at once
};

}  // namespace engine::ads
