#include "platform/ads/Ads.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine::ads {

namespace detail {

struct Handle {
    enum class Kind { Banner, Interstitial, Rewarded } kind;
    std::string unitId;
    AdPosition position = AdPosition::Bottom;
    bool loading = false;
    bool loaded = false;
    bool showing = false;
    bool destroyed = false;
    Ref<GameObject> overlay;
    // Raised on the main thread; set by the owning advertisement object.
    std::function<void()> loadedEvent, openingEvent, closedEvent;
    std::function<void(const Reward&)> rewardEvent;
};

// Work handed to the worker thread, and what it has finished, by due time in game seconds. The browser
// build has no threads: there the work is finished as it is handed over and delivered on the main loop.
#ifdef __EMSCRIPTEN__
constexpr bool kWorkerThread = false;
#else
constexpr bool kWorkerThread = true;
#endif

struct Job {
    std::uint64_t id;
    double due;
    std::function<void()> done;  // runs on the main thread
};

struct Worker {
    std::mutex mutex;
    std::condition_variable wake;                            // the worker: new work or stop
    std::condition_variable finished;                        // the main thread: a job is done
    std::deque<Job> queue;                                   // waiting for the worker
    std::vector<Job> ready;                                  // done by the worker, waiting for their time
    std::vector<std::pair<std::uint64_t, double>> inFlight;  // scheduled, not yet delivered: id, due
    std::vector<std::function<void()>> mainThread;           // executeInUpdate
    std::uint64_t nextId = 1;
    bool stop = false;
    std::thread thread;

    Worker() {
        if (kWorkerThread) thread = std::thread([this] { run(); });
    }
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stop = true;
            wake.notify_all();
        }
        if (thread.joinable()) thread.join();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void run() {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [&] { return stop || !queue.empty(); });
            if (stop) return;
            Job job = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            // The stand-in's "network": a moment's work off the main thread.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            lock.lock();
            ready.push_back(std::move(job));
            finished.notify_all();
        }
    }
};

}  // namespace detail

namespace {

using detail::Handle;
using detail::Job;
using detail::kWorkerThread;
using detail::Worker;

StandInSettings settings;

// The ad systems own the worker and its thread; this only finds it. Nothing static owns a thread, so a
// process that exits from anywhere (Xlib does, when the display goes) never destroys a running one.
std::weak_ptr<Worker>& currentWorker() {
    static std::weak_ptr<Worker> w;
    return w;
}

// Schedules `done` on the main thread once `delay` game seconds have passed and the worker has been
// through it.
void schedule(float delay, std::function<void()> done) {
    const std::shared_ptr<Worker> worker = currentWorker().lock();
    if (!worker) return;  // no ad system in this engine: nothing ever completes
    Worker& w = *worker;
    std::lock_guard lock(w.mutex);
    const std::uint64_t id = w.nextId++;
    Job job{id, time() + std::max(0.0, static_cast<double>(delay)), std::move(done)};
    w.inFlight.emplace_back(id, job.due);
    if (!kWorkerThread) {
        w.ready.push_back(std::move(job));
        return;
    }
    w.queue.push_back(std::move(job));
    w.wake.notify_one();
}

// ---- the overlays: ordinary user-interface objects, so they draw and close like any other ----

GameObject& overlayRoot() {
    Scene& scene = activeScene();
    if (GameObject* root = scene.find("AdOverlay")) return *root;
    GameObject& root = scene.createObject("AdOverlay");
    root.setLayer(5);
    auto& canvas = root.addComponent<ui::Canvas>();
    canvas.sortOrder = 1000;    // above everything the game shows
    canvas.inCssPixels = true;  // an advertisement is the same size on every screen
    root.addComponent<ui::RectTransform>();
    return root;
}

GameObject& element(GameObject& parent, const std::string& name) {
    GameObject& go = parent.scene().createObject(name);
    go.transform().setParent(&parent.transform(), false);
    go.setLayer(5);
    go.addComponent<ui::RectTransform>();
    return go;
}

ui::Text& caption(GameObject& parent, const std::string& text, float size) {
    GameObject& go = element(parent, "Text");
    go.getComponent<ui::RectTransform>()->stretch(6, 4, 6, 4);
    auto& label = go.addComponent<ui::Text>();
    label.text = text;
    label.fontSize = size;
    label.alignment = ui::TextAnchor::MiddleCenter;
    label.raycastTarget = false;
    return label;
}

Vec2 anchorOf(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return {0.5f, 1.0f};
        case AdPosition::Bottom:
            return {0.5f, 0.0f};
        case AdPosition::TopLeft:
            return {0.0f, 1.0f};
        case AdPosition::TopRight:
            return {1.0f, 1.0f};
        case AdPosition::BottomLeft:
            return {0.0f, 0.0f};
        case AdPosition::BottomRight:
            return {1.0f, 0.0f};
        case AdPosition::Center:
            return {0.5f, 0.5f};
    }
    return {0.5f, 0.0f};
}

void showBanner(Handle& h) {
    GameObject& banner = element(overlayRoot(), "Banner");
    // The standard banner, 320×50 density-independent (CSS) pixels.
    banner.getComponent<ui::RectTransform>()->place(anchorOf(h.position), {0, 0}, {320, 50});
    auto& strip = banner.addComponent<ui::Image>();
    strip.color = {0.95f, 0.95f, 0.9f, 0.95f};
    strip.raycastTarget = true;  // a real banner takes the taps on it
    caption(banner, "Advertisement (local stand-in, no network)", 12).color = {0.2f, 0.2f, 0.2f, 1.0f};
    h.overlay = &banner;
    h.showing = true;
}

void closeFullScreen(const std::weak_ptr<Handle>& weak) {
    auto h = weak.lock();
    if (!h || !h->showing) return;
    h->showing = false;
    if (h->overlay) destroy(h->overlay.get());
    h->overlay = nullptr;
    if (h->kind == Handle::Kind::Rewarded && h->rewardEvent) h->rewardEvent(settings.reward);
    if (h->closedEvent) h->closedEvent();
}

void showFullScreen(const std::shared_ptr<Handle>& h, const char* title) {
    GameObject& page =
        element(overlayRoot(), h->kind == Handle::Kind::Rewarded ? "Rewarded" : "Interstitial");
    page.getComponent<ui::RectTransform>()->stretch();
    page.getComponent<ui::RectTransform>()->bleed = true;
    auto& backdrop = page.addComponent<ui::Image>();
    backdrop.color = {0.08f, 0.1f, 0.14f, 0.97f};  // swallows every touch while it is up
    caption(page, title, 28).color = {0.9f, 0.92f, 0.95f, 1.0f};
    GameObject& close = element(page, "CloseButton");
    close.getComponent<ui::RectTransform>()->place({1.0f, 1.0f}, {-16, -16}, {56, 56});
    close.addComponent<ui::Image>().color = {0.85f, 0.85f, 0.85f, 1.0f};
    caption(close, "X", 28).color = {0.1f, 0.1f, 0.1f, 1.0f};
    std::weak_ptr<Handle> weak = h;
    close.addComponent<ui::Button>().onClick.addListener([weak] { closeFullScreen(weak); });
    h->overlay = &page;
    h->showing = true;
    if (h->openingEvent) h->openingEvent();
}

void startLoad(const std::shared_ptr<Handle>& h) {
    if (h->destroyed || h->loading || h->loaded) return;
    h->loading = true;
    if (settings.failLoads) return;  // never completes: the game shows nothing
    std::weak_ptr<Handle> weak = h;
    schedule(settings.loadDelay, [weak] {
        auto handle = weak.lock();
        if (!handle || handle->destroyed) return;
        handle->loading = false;
        handle->loaded = true;
        if (handle->kind == Handle::Kind::Banner) showBanner(*handle);
        if (handle->loadedEvent) handle->loadedEvent();
    });
}

void retire(const std::shared_ptr<Handle>& h) {
    if (!h || h->destroyed) return;
    h->destroyed = true;
    h->showing = false;
    h->loadedEvent = h->openingEvent = h->closedEvent = nullptr;
    h->rewardEvent = nullptr;
    if (h->overlay) destroy(h->overlay.get());
    h->overlay = nullptr;
}

std::vector<std::weak_ptr<Handle>>& live() {
    static std::vector<std::weak_ptr<Handle>> handles;
    return handles;
}

std::shared_ptr<Handle> make(Handle::Kind kind, std::string unitId) {
    auto h = std::make_shared<Handle>();
    h->kind = kind;
    h->unitId = std::move(unitId);
    std::erase_if(live(), [](const std::weak_ptr<Handle>& w) { return w.expired(); });
    live().push_back(h);
    return h;
}

template <class... A>
void raise(const std::vector<std::function<void(A...)>>& listeners, A... args) {
    for (const auto& l : std::vector(listeners))
        if (l) l(args...);
}

}  // namespace

StandInSettings& standIn() {
    return settings;
}

void initialize(std::function<void(InitializationStatus)> onComplete) {
    if (settings.failInitialize || !onComplete) return;
    schedule(settings.initializeDelay, [onComplete] { onComplete(InitializationStatus{}); });
}

void executeInUpdate(std::function<void()> action) {
    const std::shared_ptr<Worker> worker = currentWorker().lock();
    if (!action || !worker) return;
    std::lock_guard lock(worker->mutex);
    worker->mainThread.push_back(std::move(action));
}

int bannersShown() {
    int n = 0;
    for (const auto& w : live())
        if (auto h = w.lock(); h && h->kind == Handle::Kind::Banner && h->showing && h->overlay) ++n;
    return n;
}

bool interstitialShown() {
    for (const auto& w : live())
        if (auto h = w.lock(); h && h->kind == Handle::Kind::Interstitial && h->showing) return true;
    return false;
}

// ---- interstitial ----

InterstitialAd::InterstitialAd(std::string unitId)
    : handle_(make(detail::Handle::Kind::Interstitial, std::move(unitId))) {
    handle_->closedEvent = [this] { raise(onAdClosed); };
}
InterstitialAd::~InterstitialAd() {
    destroy();
}
void InterstitialAd::loadAd(const AdRequest&) {
    startLoad(handle_);
}
bool InterstitialAd::isLoaded() const {
    return handle_->loaded && !handle_->destroyed;
}
bool InterstitialAd::isShowing() const {
    return handle_->showing;
}
void InterstitialAd::show() {
    if (!isLoaded() || handle_->showing) return;
    handle_->loaded = false;  // one showing per load, as with a real interstitial
    showFullScreen(handle_, "Advertisement\n(local stand-in, no network)");
}
void InterstitialAd::destroy() {
    retire(handle_);
}

// ---- banner ----

BannerView::BannerView(std::string unitId, AdSize, AdPosition position)
    : handle_(make(detail::Handle::Kind::Banner, std::move(unitId))), position_(position) {
    handle_->position = position;
}
BannerView::~BannerView() {
    destroy();
}
void BannerView::loadAd(const AdRequest&) {
    startLoad(handle_);
}
void BannerView::destroy() {
    retire(handle_);
}
bool BannerView::isLoaded() const {
    return handle_->loaded && !handle_->destroyed;
}

// ---- rewarded ----

RewardedAd::RewardedAd(std::string unitId)
    : handle_(make(detail::Handle::Kind::Rewarded, std::move(unitId))) {
    handle_->loadedEvent = [this] { raise(onAdLoaded); };
    handle_->openingEvent = [this] { raise(onAdOpening); };
    handle_->closedEvent = [this] { raise(onAdClosed); };
    handle_->rewardEvent = [this](const Reward& r) { raise<const Reward&>(onUserEarnedReward, r); };
}
RewardedAd::~RewardedAd() {
    destroy();
}
void RewardedAd::loadAd(const AdRequest&) {
    startLoad(handle_);
}
bool RewardedAd::isLoaded() const {
    return handle_->loaded && !handle_->destroyed;
}
void RewardedAd::show() {
    if (!isLoaded() || handle_->showing) return;
    handle_->loaded = false;
    showFullScreen(handle_, "Rewarded advertisement\n(local stand-in, no network)");
}
void RewardedAd::destroy() {
    retire(handle_);
}

// ---- the system ----

AdSystem::AdSystem() : worker_(currentWorker().lock()) {
    if (!worker_) {
        worker_ = std::make_shared<Worker>();
        currentWorker() = worker_;
    }
}

// The last system to go takes the worker with it: its thread stops and is joined, its queues go.
AdSystem::~AdSystem() = default;

void AdSystem::sampleInput() {
    Worker& w = *worker_;
    const double now = time();
    std::vector<Job> due;
    std::vector<std::function<void()>> actions;
    {
        std::unique_lock lock(w.mutex);
        // A result whose time has come is waited for if the worker is still on it, so that it lands on
        // the same frame on every run.
        auto isReady = [&](std::uint64_t id) {
            return std::any_of(w.ready.begin(), w.ready.end(), [id](const Job& j) { return j.id == id; });
        };
        w.finished.wait(lock, [&] {
            return std::all_of(w.inFlight.begin(), w.inFlight.end(),
                               [&](const auto& f) { return f.second > now || isReady(f.first); });
        });
        for (auto it = w.ready.begin(); it != w.ready.end();) {
            if (it->due <= now) {
                const std::uint64_t id = it->id;
                std::erase_if(w.inFlight, [id](const auto& f) { return f.first == id; });
                due.push_back(std::move(*it));
                it = w.ready.erase(it);
            } else {
                ++it;
            }
        }
        actions.swap(w.mainThread);
    }
    std::sort(due.begin(), due.end(),
              [](const Job& a, const Job& b) { return a.due < b.due || (a.due == b.due && a.id < b.id); });
    for (auto& action : actions)
        action();
    for (Job& job : due)
        job.done();
}

void AdSystem::sceneEnding(Scene&) {
    // The overlays go with the scene; advertisements still held keep their state.
    for (const auto& weak : live())
        if (auto h = weak.lock()) {
            h->overlay = nullptr;
            if (h->kind != Handle::Kind::Banner) h->showing = false;
        }
}

}  // namespace engine::ads
