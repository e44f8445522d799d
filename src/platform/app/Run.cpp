/*
 * Takes the parsed options to a running game and its exit code. The input script, the scene name
 * and the display are checked before the preferences store is replaced; then the preferences, the
 * screen size and the seed are set, and only after them is the first scene loaded, so its start
 * already sees them. A headless run steps the engine here, with a fixed step or a recording's own
 * steps, while a window run hands the session on to the window loop.
 */
#include "platform/app/Run.h"

#include <cstdint>
#include <cstdio>

#include "platform/app/Browser.h"
#include "platform/app/DesktopLinks.h"
#include "platform/app/Fingerprint.h"
#include "platform/app/Systems.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/gl/Context.h"
#include "platform/render/RenderScale.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScreenLayout.h"

namespace engine::app {
namespace {

// 2000-01-01 in ticks: where a seeded run's clock starts, so that the game's own reseeding from the
// date and time replays too.
constexpr std::int64_t kSeededClockBase = 630822816000000000LL;
constexpr std::int64_t kTicksPerSecond = 10000000LL;

}  // namespace

// The engine and its systems are members, so they are built before this body runs and the scenes
// register into a ready engine. An empty setup registers nothing.
Session::Session(SceneSetup setup) : setup_(std::move(setup)) {
    if (setup_) setup_(engine_.scenes());
}

// A session that ended before installedGlobals(), as on an unknown scene, leaves the globals as
// they were. The body runs before the members go, so the engine still exists while they are reset.
Session::~Session() {
    if (!installedGlobals_) return;
    application::setClock(nullptr);
    application::setURLOpener(nullptr);
    setPrefs(nullptr);
}

std::string defaultScene(const SceneRegistry& registry) {
    if (registry.find("Boot")) return "Boot";
    if (registry.find("Game")) return "Game";
    auto names = registry.names();
    return names.empty() ? std::string() : names.front();
}

// The quit request is read before each frame, so a count of zero or less plays nothing and a quit
// lets the current frame finish.
void runHeadlessFrames(Engine& engine, std::int64_t frames, float dt) {
    for (std::int64_t i = 0; i < frames && !engine.quitRequested(); ++i)
        engine.frame(dt);
}

void seedRun(std::uint32_t seed) {
    // The clock follows game time, not real time, so a replay reads the same dates at the same
    // frames. Seed 5 starts 50,000,000 ticks after the base, and 2.5 seconds of play add
    // 25,000,000 more. The seed is captured by value because the clock outlives this call.
    application::setClock([seed] {
        return kSeededClockBase + static_cast<std::int64_t>(seed) * kTicksPerSecond +
               static_cast<std::int64_t>(static_cast<double>(engine::time()) * kTicksPerSecond);
    });
    Random::initState(static_cast<std::int32_t>(seed));
    log::info("seed " + std::to_string(seed));
}

std::string checkText(const WindowHooks& hooks) {
    std::string text;
    if (hooks.debugLines)
        for (const std::string& line : hooks.debugLines())
            text += (text.empty() ? "" : " | ") + line;
    // In the form a recording's line reads back as: one line, no comment mark, no blanks at its ends.
    for (char& c : text)
        if (c == '#' || c == '\n' || c == '\r') c = ' ';
    const auto first = text.find_first_not_of(" \t");
    // Text that is empty or all blanks has no first character to cut from, so it becomes an empty
    // string.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

namespace {

// What a replay's file says about itself against this build: a note for each part that differs.
void compareFingerprints(const InputScript& script, const WindowHooks& hooks) {
    // A hand-written script has neither field, so it gets no note. A difference only warns; the
    // check lines decide whether the replay matches.
    if (!script.version.empty() && script.version != programFingerprint())
        log::warning("replay: the recording was made by another build of the program (" + script.version +
                     ", this one is " + programFingerprint() + "); it may play differently");
    if (!script.data.empty() && !hooks.dataDirectory.empty() &&
        script.data != filesFingerprint(hooks.dataDirectory))
        log::warning("replay: the data files changed since the recording (" + script.data + ", now " +
                     filesFingerprint(hooks.dataDirectory) + "); it may play differently");
}

// Plays a recording's frames with their own steps, comparing each check line; 1 at the first
// difference (logged), 0 when every check held.
int replayFrames(Engine& engine, const InputScript& script, std::int64_t frames, const WindowHooks& hooks) {
    std::size_t check = 0;
    std::size_t done = 0;
    // The index only moves forward, so the checks must stand in frame order. A check's frame is
    // the number of frames already played: one with frame 30 is compared after steps[29].
    auto compare = [&](std::size_t frame) {
        for (; check < script.checks.size() && script.checks[check].frame <= frame; ++check) {
            const std::string now = checkText(hooks);
            if (script.checks[check].frame == frame && now != script.checks[check].text) {
                log::error("replay differs from the recording after frame " + std::to_string(frame) +
                           ": recorded '" + script.checks[check].text + "', replayed '" + now + "'");
                return false;
            }
            ++done;
        }
        return true;
    };
    // Checks recorded before the first step are compared with the scene as it was just loaded.
    if (!compare(0)) return 1;
    // Without a frame count the caller passes INT64_MAX, so the recording's own length decides; a
    // smaller count stops the replay early.
    const std::size_t count = std::min<std::size_t>(script.steps.size(), static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < count && !engine.quitRequested(); ++i) {
        engine.frame(script.steps[i]);
        if (!compare(i + 1)) return 1;
    }
    log::info("replay matches the recording (" + std::to_string(done) + " checks over " +
              std::to_string(count) + " frames)");
    return 0;
}

}  // namespace

int run(const Options& options, const SceneSetup& registerScenes, const WindowHooks& hooks) {
    auto session = std::make_unique<Session>(registerScenes);
    Engine& engine = session->engine();
    graphics::fixRenderScale(options.renderScale);

    InputScript script;
    if (!options.inputPath.empty()) {
        InputScript::Parsed parsed = InputScript::load(options.inputPath);
        if (!parsed.ok()) {
            std::fprintf(stderr, "apnea: %s\n", parsed.error.c_str());
            return 2;
        }
        script = std::move(parsed.script);
    }

    // The option wins over the script, and the script over the default. With no scenes registered
    // the name is empty, and the lookup below refuses it.
    std::string scene = !options.scene.empty()  ? options.scene
                        : !script.scene.empty() ? script.scene
                                                : defaultScene(engine.scenes());
    if (!engine.scenes().find(scene)) {
        std::string known;
        for (const std::string& name : engine.scenes().names())
            known += (known.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "apnea: unknown scene '%s' (known scenes: %s)\n", scene.c_str(),
                     known.empty() ? "none" : known.c_str());
        return 2;
    }

    if (!options.headless && !gl::displayAvailable()) {
        std::fprintf(stderr, "%s\n", gl::noDisplayMessage().c_str());
        return 2;
    }

    // Set before the first global changes, so that every return from here on, the unreadable
    // preferences below included, has the destructor put them back.
    session->installedGlobals();
    if (script.prefs) {
        // A replay starts from the recording's preferences: in memory, or in the file --prefs names.
        std::unique_ptr<ValuePrefs> store;
        if (options.prefsPath.empty())
            store = std::make_unique<MemoryPrefs>();
        else
            store = std::make_unique<FilePrefs>(defaultPrefsPath(options.prefsPath));
        std::string problem;
        // The store is filled before it is installed, so preferences that fail to parse never
        // become the current ones.
        if (!store->fromJson(*script.prefs, &problem)) {
            std::fprintf(stderr, "apnea: %s: its preferences cannot be read (%s)\n",
                         options.inputPath.c_str(), problem.c_str());
            return 2;
        }
        setPrefs(std::move(store));
    } else {
        setPrefs(std::make_unique<FilePrefs>(defaultPrefsPath(options.prefsPath)));
    }
    compareFingerprints(script, hooks);
    if (options.safeArea) {
        const auto& [left, top, right, bottom] = *options.safeArea;
        ui::setSafeArea({left, top, right, bottom});
    }
    // The screen, the interface layout and the scripted touches must agree on one size, set before
    // the scene loads. A window run sets all three again from its real drawable size.
    if (script.screen) {
        screen::setSize(static_cast<int>(script.screen->x), static_cast<int>(script.screen->y));
        ui::setScreenSize(*script.screen);
        session->systems().script().setScreenSize(*script.screen);
    }
    // Read before the script is moved away. From here on the scripted input owns it, and `played`
    // refers to that copy, so it is valid only while the session lives.
    const bool replay = !script.steps.empty();
    session->systems().script().play(std::move(script));
    const InputScript& played = session->systems().script().script();

    // A screenshot is the same picture on every run: without a seed of its own it takes seed 1. A
    // recording replays only from its seed, so a recorded run is always seeded.
    std::optional<std::uint32_t> chosen = options.seed ? options.seed : played.seed;
    if (!chosen && !options.screenshotPath.empty()) chosen = 1u;
    // The low 32 bits of the current ticks serve as the seed. They are read before seedRun puts
    // its own clock in place.
    if (!chosen && !options.recordPath.empty())
        chosen = static_cast<std::uint32_t>(application::localDateTimeTicks());
    if (options.seed && played.seed && *options.seed != *played.seed)
        log::warning("replay: --seed " + std::to_string(*options.seed) + " overrides the recording's seed " +
                     std::to_string(*played.seed));
    if (chosen) {
        seedRun(*chosen);
    } else {
        // An unseeded run seeds only the generator and keeps the real clock, so the dates the game
        // reads still differ from run to run.
        const auto seed = static_cast<std::uint32_t>(application::localDateTimeTicks());
        Random::initState(static_cast<std::int32_t>(seed));
        log::info("seed " + std::to_string(seed));
    }

    if (options.headless) {
        engine.loadSceneNow(scene);
        // The recorded steps take the place of the fixed `dt` option. Only a headless run plays
        // them; the window loop times its own frames.
        if (replay) return replayFrames(engine, played, options.frames.value_or(INT64_MAX), hooks);
        runHeadlessFrames(engine, options.frames.value_or(kDefaultHeadlessFrames), options.dt);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    installBrowserURLOpener();
    installBrowserServices();
#else
    installDesktopURLOpener();
#endif
    // The 0 stands for an unseeded run. It never reaches a recording's header, since a recorded
    // run has had a seed chosen above.
    RunStart start{scene, chosen.value_or(0)};
    // The session's ownership leaves this function here, so `engine` and `played` must not be used
    // after this call.
    return runWindow(std::move(session), options, hooks, start);
}

}  // namespace engine::app
