#include "platform/app/Run.h"

#include <cstdio>

#include "platform/app/Browser.h"
#include "platform/app/DesktopLinks.h"
#include "platform/app/Systems.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/gl/Context.h"

namespace engine::app {
namespace {

// 2000-01-01 in ticks: where a seeded run's clock starts, so that the game's own reseeding from the
// date and time replays too.
constexpr std::int64_t kSeededClockBase = 630822816000000000LL;
constexpr std::int64_t kTicksPerSecond = 10000000LL;

}  // namespace

Session::Session(SceneSetup setup) : setup_(std::move(setup)) {
    if (setup_) setup_(engine_.scenes());
}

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

void runHeadlessFrames(Engine& engine, std::int64_t frames, float dt) {
    for (std::int64_t i = 0; i < frames && !engine.quitRequested(); ++i)
        engine.frame(dt);
}

int run(const Options& options, const SceneSetup& registerScenes, const WindowHooks& hooks) {
    auto session = std::make_unique<Session>(registerScenes);
    Engine& engine = session->engine();

    std::string scene = options.scene.empty() ? defaultScene(engine.scenes()) : options.scene;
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

    if (!options.inputPath.empty()) {
        InputScript::Parsed script = InputScript::load(options.inputPath);
        if (!script.ok()) {
            std::fprintf(stderr, "apnea: %s\n", script.error.c_str());
            return 2;
        }
        session->systems().script().play(std::move(script.script));
    }

    session->installedGlobals();
    setPrefs(std::make_unique<FilePrefs>(defaultPrefsPath(options.prefsPath)));

    std::uint32_t seed = 0;
    // A screenshot is the same picture on every run: without a seed of its own it takes seed 1.
    const std::optional<std::uint32_t> chosen =
        options.seed ? options.seed : (options.screenshotPath.empty() ? std::nullopt : std::optional(1u));
    if (chosen) {
        seed = *chosen;
        application::setClock([seed] {
            return kSeededClockBase + static_cast<std::int64_t>(seed) * kTicksPerSecond +
                   static_cast<std::int64_t>(static_cast<double>(engine::time()) * kTicksPerSecond);
        });
    } else {
        seed = static_cast<std::uint32_t>(application::localDateTimeTicks());
    }
    Random::initState(static_cast<std::int32_t>(seed));
    log::info("seed " + std::to_string(seed));

    if (options.headless) {
        engine.loadSceneNow(scene);
        runHeadlessFrames(engine, options.frames.value_or(kDefaultHeadlessFrames), options.dt);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    installBrowserURLOpener();
#else
    installDesktopURLOpener();
#endif
    return runWindow(std::move(session), options, hooks, scene);
}

}  // namespace engine::app
