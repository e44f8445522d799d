// The test programs' main. Every test runs in one process with the others, in any order, so each must
// leave the program's global services as it found them: the guard below compares them before and after
// every test, fails the test that left something behind (naming what), and puts it back so that the
// tests after it start clean.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdMobAds.h"
#include "camera/ParticleManager.h"
#include "diver/PlayerController.h"
#include "fish/FishManager.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "flow/Tutorial.h"
#include "menu/ItemManager.h"
#include "platform/ads/Ads.h"
#include "platform/audio/Audio.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/render/RenderScale.h"
#include "platform/ui/Format.h"
#include "platform/ui/ScreenLayout.h"

namespace {

using namespace engine;

// One piece of global state: whether it is as it was, and how to put it back.
struct Watched {
    const char* what;
    // Calling it records the value as it stands now and hands back the check to run later, so each
    // test is judged against its own start.
    std::function<std::function<bool()>()> snapshot;  // returns "is it still the same?"
    // Acts on what the latest snapshot recorded, so it has a meaning only after one was taken.
    std::function<void()> restore;
};

template <class T>
bool sameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

std::vector<Watched> watchedState() {
    std::vector<Watched> w;
    // Builds one entry from a reader and a writer. The reader's result must be
    // default-constructible, assignable and comparable with ==, which is why the entries below
    // turn structs into strings, vectors or numbers.
    auto keep = [&w](const char* what, auto read, auto write) {
        using Value = decltype(read());
        // Shared by the snapshot, its check and the restore, which all outlive this call. There is
        // one slot per entry, so a new snapshot overwrites the last one.
        auto saved = std::make_shared<Value>();
        w.push_back({what,
                     [read, saved] {
                         *saved = read();
                         return std::function<bool()>([read, saved] { return read() == *saved; });
                     },
                     [write, saved] { write(*saved); }});
    };
    // The writer ignores the saved list and empties it, so the state this entry returns to is
    // always no links.
    keep(
        "the links opened", [] { return application::openedURLs(); },
        [](const std::vector<std::string>&) { application::clearOpenedURLs(); });
    keep(
        "the platform", [] { return application::platform(); }, application::setPlatform);
    keep(
        "the screen's sleep time-out", [] { return application::sleepTimeout(); },
        application::setSleepTimeout);
    keep(
        "the graphics quality", [] { return static_cast<int>(graphics::quality()); },
        [](int q) { graphics::setQuality(static_cast<GraphicsQuality>(q)); });
    keep(
        "the fixed render scale", [] { return graphics::fixedRenderScale(); }, graphics::fixRenderScale);
    // Reduced to a bool by comparing addresses: true while the recorder itself is the backend in
    // use.
    keep(
        "an audio backend installed", [] { return &audioBackend() == &audioRecorder(); },
        [](bool) { setAudioBackend(nullptr); });
    // Plays and stops are added into one number: two sounds played and one stopped after an empty
    // start read 3 against 0, and the test fails.
    keep(
        "sounds in the recorder",
        [] { return audioRecorder().played().size() + static_cast<std::size_t>(audioRecorder().stops()); },
        [](std::size_t) { audioRecorder().clear(); });
    // Reported but not put back, since the guard does not own the engine. The next test's snapshot
    // takes the leftover as its baseline, so only the test that left it is blamed.
    keep(
        "a live engine", [] { return Engine::current(); }, [](Engine*) {});
    keep(
        "the random generator's state",
        [] {
            const Random::State s = Random::state();
            return std::vector<std::uint32_t>(std::begin(s.s), std::end(s.s));
        },
        [](const std::vector<std::uint32_t>& v) {
            // The vector came from a state's own array, so it fits this one exactly.
            Random::State s;
            std::copy(v.begin(), v.end(), s.s);
            Random::setState(s);
        });
    keep(
        "the screen's pixel ratio", [] { return ui::pixelRatio(); }, ui::setPixelRatio);
    keep(
        "the screen's safe area", [] { return ui::safeArea(); }, ui::setSafeArea);
    // One joined string lets == cover all three marks. It is not split again: restoring sets the
    // invariant culture.
    keep(
        "the number culture",
        [] {
            const ui::NumberCulture& c = ui::culture();
            return c.decimalMark + '|' + c.groupSeparator + '|' + c.negativeSign;
        },
        [](const std::string&) { ui::setCulture(ui::NumberCulture::invariant()); });
    keep(
        "the advertising stand-in's settings",
        [] {
            const ads::StandInSettings& s = ads::standIn();
            return std::to_string(s.initializeDelay) + '|' + std::to_string(s.loadDelay) + '|' +
                   std::to_string(s.failInitialize) + '|' + std::to_string(s.failLoads) + '|' +
                   s.reward.type + '|' + std::to_string(s.reward.amount);
        },
        [](const std::string&) { ads::standIn() = ads::StandInSettings{}; });
    keep(
        "fingers or keys held", [] { return input::touchCount(); }, [](int) { input::reset(); });
    // Addresses are only compared, never followed, so a pointer to a destroyed object does no harm
    // here. Nothing is restored.
    keep(
        "a single instance of the game's",
        [] {
            return std::vector<const void*>{
                GameManager::ins,     Game::ins,     PlayerController::ins, SoundManager::ins,
                ParticleManager::ins, AdMobAds::ins, Tutorial::ins,         ItemManager::ins,
                FishManager::ins};
        },
        [](const std::vector<const void*>&) {});
    return w;
}

class GlobalStateGuard : public ::testing::EmptyTestEventListener {
public:
    // Runs before the test's fixture is constructed, so whatever the fixture sets up counts as the
    // test's own change.
    void OnTestStart(const ::testing::TestInfo&) override {
        checks_.clear();
        for (const Watched& w : watched_)
            checks_.push_back(w.snapshot());
    }
    // Runs after the fixture is destroyed, so its destructor has had its chance to clean up. The
    // failure added here still counts against this test.
    void OnTestEnd(const ::testing::TestInfo&) override {
        // Checks were pushed in the order of watched_, so one index serves both lists.
        for (std::size_t i = 0; i < watched_.size() && i < checks_.size(); ++i) {
            if (checks_[i]()) continue;
            ADD_FAILURE() << "the test left " << watched_[i].what << " changed behind it";
            watched_[i].restore();
        }
    }

private:
    // Built once with the guard; only the checks are renewed for each test.
    std::vector<Watched> watched_ = watchedState();
    std::vector<std::function<bool()>> checks_;
};

}  // namespace

// GoogleTest owns the appended listener and deletes it. End events reach listeners in reverse
// order, so the guard adds its failures before the default printer reports the test's result.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new GlobalStateGuard);
    return RUN_ALL_TESTS();
}
