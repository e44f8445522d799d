/*
 * Plays many seeded dives in one long-lived session and stops at the first broken rule. For each
 * dive, soak loads the scene, compares its object and routine counts with that site's first dive,
 * then lets either the bot or RandomInput drive it frame by frame while illegalMove judges each
 * change of state and the shots are counted. Afterwards the preferences file is read back from
 * disk and checked. Because the session and the store are shared by the whole run, whatever one
 * dive leaves behind can show up in a later one. runSoak prints the result and turns it into an
 * exit code.
 */
#include "bot/Soak.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "bot/Bot.h"
#include "bot/BotRun.h"
#include "content/ui/DiveCanvas.h"
#include "diver/PlayerController.h"
#include "flow/DiveState.h"
#include "flow/GameManager.h"
#include "flow/Saved.h"
#include "platform/app/Run.h"
#include "platform/app/Session.h"
#include "platform/core/Prefs.h"
#include "platform/input/Input.h"

namespace bot {
namespace {

using State = GameManager::GameState;
constexpr float kFrame = 1.0f / 60.0f;
// A random dive that has not ended by then is left, as a player would put the phone down.
constexpr double kLongestRandomDive = 90.0;
constexpr double kLongestBotDive = 400.0;
// illegalMove takes values from 0 to this one as known states, so a state added after
// AllLevelsCompleted would be reported as unknown until this changes.
constexpr int kLastState = static_cast<int>(State::AllLevelsCompleted);

// Touches, drags, the back key and the application's pauses at random, from a generator of its own so
// that the game's draws stay the game's.
class RandomInput : public engine::System {
public:
    explicit RandomInput(std::uint32_t seed) : random_(seed) {}
    void frameStarting() override {
        engine::Engine* engine = engine::Engine::current();
        if (!engine) return;
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        const engine::Vec2 point(unit(random_) * 1920.0f, unit(random_) * 1080.0f);
        // The countdown runs before the roll and in every branch, so a pause ends on time even
        // while a drag goes on.
        if (paused_ > 0 && --paused_ == 0) engine->setApplicationPaused(false);
        // One roll picks at most one action, so the thresholds are cumulative. Out of a drag, a
        // frame has a 1 % chance of starting one, 3 % of a tap, 0.3 % of the back key and 0.05 %
        // of a pause; at 60 frames a second that is about 1.8 taps a second.
        const float roll = unit(random_);
        if (dragging_) {
            // Each step moves the finger up to 30 units along each axis. The 3 % chance of lifting
            // makes a drag last about 33 frames on average, and no tap, back key or new pause
            // comes during it.
            at_ += engine::Vec2(unit(random_) - 0.5f, unit(random_) - 0.5f) * 60.0f;
            engine::input::touchMove(0, at_);
            if (roll < 0.03f) {
                engine::input::touchUp(0, at_);
                dragging_ = false;
            }
        } else if (roll < 0.01f) {
            at_ = engine::Vec2(point.x * 0.6f, point.y * 0.8f);  // the joystick's side
            engine::input::touchDown(0, at_);
            dragging_ = true;
        } else if (roll < 0.04f) {
            engine::input::touchDown(1, point);
            engine::input::touchUp(1, point);
        } else if (roll < 0.043f) {
            engine::input::keyDown(engine::Key::Back);
            engine::input::keyUp(engine::Key::Back);
        } else if (roll < 0.0435f && paused_ == 0) {
            engine->setApplicationPaused(true);
            paused_ = 1 + static_cast<int>(unit(random_) * 120.0f);
        }
    }
    // A new scene forgets the drag, so the next use of touch 0 begins with a touchDown again.
    void sceneStarting(engine::Scene&) override { dragging_ = false; }

private:
    std::mt19937 random_;
    bool dragging_ = false;
    engine::Vec2 at_{0.0f};
    int paused_ = 0;
};

// Counts scene loads: a dive whose scene was replaced (DIVE AGAIN, the menu) has ended.
struct SceneLoads : engine::System {
    int loads = 0;
    void sceneStarting(engine::Scene&) override { ++loads; }
};

bool over(State s) {
    return s == State::LevelCompleted || s == State::LevelFailed;
}

// The moves no dive may make: out of an ended dive back into play, both ends in one dive, an end
// without its animation, or a state the game does not have.
std::string illegalMove(State from, State to, bool completed, bool failed) {
    const int value = static_cast<int>(to);
    // The range is checked first, so the later tests and the names in their messages deal only
    // with known states.
    if (value < 0 || value > kLastState) return "an unknown state " + std::to_string(value);
    if ((completed || failed) && dive::inPlay(to))
        return std::string("back into play (") + dive::stateName(to) + ") after the dive ended";
    // A paused state is accepted as the one before, since from then does not tell whether the
    // animation ran before the pause. The same holds for LevelFailed below.
    if (to == State::LevelCompleted && from != State::LevelCompletedAnimation &&
        from != State::LevelCompleted && !dive::isPaused(from))
        return std::string("LevelCompleted straight from ") + dive::stateName(from);
    if (to == State::LevelFailed && from != State::LevelFailedAnimation && from != State::LevelFailed &&
        !dive::isPaused(from))
        return std::string("LevelFailed straight from ") + dive::stateName(from);
    // completed and failed cover the states seen before this move, which is why soak updates them
    // after the call.
    if ((completed && dive::isFailed(to)) || (failed && dive::isCompleted(to)))
        return "a dive both completed and failed";
    return {};
}

// A file that cannot be opened gives an empty string; judging the text is left to fromJson.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

SoakResult soak(const content::Content& content, std::int64_t dives, std::uint32_t seed,
                const std::string& prefsPath) {
    SoakResult result;
    const auto started = std::chrono::steady_clock::now();
    auto session = std::make_unique<engine::app::Session>(
        [&content](engine::SceneRegistry& registry) { content::registerScenes(registry, content); });
    session->installedGlobals();
    engine::setPrefs(std::make_unique<engine::FilePrefs>(prefsPath));
    Profile profile;
    fillProfile(content.data, profile, nullptr);
    saved::save();
    engine::app::seedRun(seed);
    engine::Engine& engine = session->engine();
    const int sites = static_cast<int>(content.data.levels.size());
    // Indexed by site from 1, so entry 0 goes unused. An object count of 0 marks a site that has
    // not been played yet.
    std::vector<std::pair<std::size_t, std::size_t>> baseline(static_cast<std::size_t>(sites) + 1, {0, 0});

    for (std::int64_t i = 0; i < dives && result.fault.empty(); ++i) {
        // The sites go round in turn, and every third dive gets random input. With 5 sites, i = 7
        // is dive 8 at site 3, and 7 % 3 = 1 gives it to the bot.
        const int site = 1 + static_cast<int>(i % sites);
        const bool byBot = i % 3 != 2;
        // Neighbouring soak seeds lie 7919 apart, so their runs share no dive seed until they are
        // longer than that. The unsigned arithmetic may wrap without harm.
        const std::uint32_t diveSeed = seed * 7919u + static_cast<std::uint32_t>(i);
        auto fault = [&](const std::string& what) {
            result.fault = "dive " + std::to_string(i + 1) + " (site " + std::to_string(site) + ", " +
                           (byBot ? "bot" : "random input") + ", soak seed " + std::to_string(seed) +
                           "): " + what;
        };
        saved::currentLevel.store(site);
        engine::input::reset();
        engine.loadSceneNow("Game");
        engine.frame(kFrame);
        // A fresh dive scene of a site starts from the same objects and routines every time.
        const std::pair<std::size_t, std::size_t> start{engine.scene().objectCount(),
                                                        engine.routines().count()};
        auto& first = baseline[static_cast<std::size_t>(site)];
        // The counts are taken after one frame and before the driver is added, so they cover the
        // scene alone. Later visits must match exactly: an object left over from an earlier dive
        // shows as a higher count.
        if (first.first == 0) {
            first = start;
        } else if (start != first) {
            fault("the dive scene started with " + std::to_string(start.first) + " objects and " +
                  std::to_string(start.second) + " routines, its first dive with " +
                  std::to_string(first.first) + " and " + std::to_string(first.second));
            break;
        }

        Bot player(diveSeed);
        player.setSite(site);
        player.stopAfter(1);
        RandomInput monkey(diveSeed);
        engine::System& driver = byBot ? static_cast<engine::System&>(player) : monkey;
        engine.addSystem(driver);
        // Added after the dive's own scene has loaded, so any load it counts means that scene was
        // replaced.
        SceneLoads scenes;
        engine.addSystem(scenes);
        // The session's clock runs on from dive to dive, so the deadline is set from the current
        // time. Reaching it ends the dive without a fault.
        const double until = engine.time() + (byBot ? kLongestBotDive : kLongestRandomDive);
        State last = GameManager::ins ? GameManager::ins->gameState : State::Paused;
        bool completed = false, failed = false, wasFired = false;
        std::string history = dive::stateName(last);
        int shots = 0;
        double endedAt = -1.0;
        while (engine.time() < until && result.fault.empty() && !engine.quitRequested()) {
            engine.frame(kFrame);
            // Random input may start the dive again or leave it for the menu: that dive is over.
            if (scenes.loads > 0 || !GameManager::ins || !PlayerController::ins) break;
            const State now = GameManager::ins->gameState;
            if (now != last) {
                history += std::string(" > ") + dive::stateName(now);
                if (std::string why = illegalMove(last, now, completed, failed); !why.empty())
                    fault("illegal move from " + std::string(dive::stateName(last)) + ": " + why +
                          " (states: " + history + ")");
                completed = completed || dive::isCompleted(now);
                failed = failed || dive::isFailed(now);
                last = now;
            }
            // Only the change from not fired to fired counts. The readings true, true, false, true
            // make two shots and so a fault, while a flag that stays set counts once.
            const bool fired = PlayerController::ins->isFired();
            if (fired && !wasFired) ++shots;
            wasFired = fired;
            if (shots > 1) fault(std::to_string(shots) + " shots in one dive");
            // -1 means the dive has not ended. Only the first ended frame sets the time, so the
            // half second below runs from there, about 30 more frames.
            if (over(now) && endedAt < 0.0) endedAt = engine.time();
            // A moment at the level-end window, for its saves and counters.
            if (endedAt >= 0.0 && engine.time() - endedAt > 0.5) break;
        }
        // Both systems are locals of this iteration and must leave the engine before they go out
        // of scope.
        engine.removeSystem(scenes);
        engine.removeSystem(driver);
        if (!result.fault.empty()) break;

        // What the dive left behind: a whole preferences file within its ranges.
        engine::MemoryPrefs file;
        std::string problem;
        if (!file.fromJson(readFile(prefsPath), &problem)) {
            fault("the preferences file does not parse (" + problem + ")");
            break;
        }
        const int coins = file.getInt(saved::coins.name, 0);
        const float xp = file.getFloat(saved::xp.name, saved::xp.fallback);
        if (coins < 0) fault("coins went negative: " + std::to_string(coins));
        // Written as a negated range so that NaN, which fails every comparison, is reported too.
        if (!(xp >= 1.0f && xp <= 50.0f)) fault("experience left [1, 50]: " + std::to_string(xp));
        ++result.dives;
        result.botDives += byBot ? 1 : 0;
        result.completed += completed ? 1 : 0;
    }
    engine.loadSceneNow("Game");  // the last dive's scene goes before the store it saves into
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

// options.soak is dereferenced without a test, so the caller must have set it. Without a
// preferences path the soak saves into a file in the system's temporary directory.
int runSoak(const engine::app::Options& options, const content::Content& content) {
    const std::string prefs =
        options.prefsPath.empty()
            ? (std::filesystem::temp_directory_path() / "apnea-soak-prefs.json").string()
            : options.prefsPath;
    const std::uint32_t seed = options.seed.value_or(1u);
    const SoakResult r = soak(content, *options.soak, seed, prefs);
    std::printf("soak: %lld dives (%lld by the bot, %lld completed) in %.1f s: %.1f dives a second\n",
                static_cast<long long>(r.dives), static_cast<long long>(r.botDives),
                static_cast<long long>(r.completed), r.seconds, r.seconds > 0 ? r.dives / r.seconds : 0.0);
    if (!r.fault.empty()) {
        std::printf("soak: FAULT at %s\n", r.fault.c_str());
        return 1;
    }
    std::printf("soak: no fault found\n");
    return 0;
}

}  // namespace bot
