// What a whole headless dive costs, and how the cost of a frame grows with the size of a dive site.
//
// BM_WholeDive is the program's own run of a seeded level-1 dive of 75 s of game time (4500 frames at
// 1/60 s) with a scripted dive, start-up included: the data files read, the scene built, the frames run,
// the preferences written. BM_SiteFrame is one frame of the dive scene, the diver on the floor in the
// first 30 s of a dive, on level 1 with its rocks and sea grass multiplied: rocks are static colliders
// and meshes, the grass sways every frame, so only the grass should add to a frame. Its "ended" counter
// says whether a dive ended while it was timed (it should not).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "content/data/GameData.h"
#include "content/scenes/Scenes.h"
#include "flow/GameManager.h"
#include "platform/app/Run.h"
#include "platform/app/Systems.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/ui/EventSystem.h"

using namespace engine;

namespace {

constexpr const char* kDiveScript =
    "0.5 click Canvas/DiveButton\n"
    "3.0 down 0 400 500\n"
    "3.1 move 0 400 350\n"
    "3.5 move 0 600 300\n"
    "4.5 up 0 600 300\n"
    "25 click Canvas/UpButton\n";

// In a folder of this process's own: the dive log is written beside the preferences, and one left
// in the shared temporary folder by other runs (up to 200 dives, half a megabyte) would be read and
// written again at every dive's end.
std::filesystem::path scratchFile(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("apnea-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

void BM_WholeDive(benchmark::State& state) {
    const std::filesystem::path input = scratchFile("dive.txt");
    const std::filesystem::path prefs = scratchFile("prefs.json");
    std::ofstream(input) << kDiveScript;
    log::setStderrEnabled(false);
    app::Options options;
    options.headless = true;
    options.scene = "Game";
    options.seed = 3;
    options.frames = 4500;
    options.prefsPath = prefs.string();
    options.inputPath = input.string();
    for (auto _ : state) {
        std::filesystem::remove(prefs);
        std::filesystem::remove(prefs.parent_path() / "divelog.json");
        // As main() does: the data files first, then the run.
        content::LoadedData loaded = content::loadGameData(content::dataDirectory());
        if (loaded.error) {
            state.SkipWithError(loaded.error->message().c_str());
            break;
        }
        const content::Content c(std::move(loaded.data));
        const int code = app::run(options, [&c](SceneRegistry& r) { content::registerScenes(r, c); });
        benchmark::DoNotOptimize(code);
    }
    log::setStderrEnabled(true);
    std::filesystem::remove_all(input.parent_path());
    state.counters["x_real_time"] =
        benchmark::Counter(75.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeDive)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

struct Site {
    std::unique_ptr<content::Content> content;
    Engine engine;
    app::HeadlessSystems systems{engine};
    double diveStarted = 0.0;

    Site(int rocks, int plants) {
        log::setStderrEnabled(false);
        content::LoadedData loaded = content::loadGameData(content::dataDirectory());
        loaded.data.levels.front().geometry.rocks = rocks;
        loaded.data.levels.front().geometry.plants = plants;
        content = std::make_unique<content::Content>(std::move(loaded.data));
        setPrefs(std::make_unique<MemoryPrefs>());
        content::registerScenes(engine.scenes(), *content);
        dive();
    }
    ~Site() {
        setPrefs(nullptr);
        log::setStderrEnabled(true);
    }
    // A fresh dive, down on the floor where a dive spends its time.
    void dive() {
        engine.loadSceneNow("Game");
        engine.frame(1.0f / 60.0f);
        ui::click(engine.scene(), "Canvas/DiveButton");
        for (int i = 0; i < 60 * 8; ++i)
            engine.frame(1.0f / 60.0f);
        diveStarted = engine.time();
    }
};

void BM_SiteFrame(benchmark::State& state) {
    Site site(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    bool ended = false;
    for (auto _ : state) {
        site.engine.frame(1.0f / 60.0f);
        // The breath lasts a minute or so; before it runs out the dive starts again, off the clock.
        if (site.engine.time() - site.diveStarted > 30.0) {
            state.PauseTiming();
            ended = ended || (GameManager::ins && GameManager::ins->isLevelEnded());
            site.dive();
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = static_cast<double>(site.engine.scene().objectCount());
    state.counters["ended"] = ended || (GameManager::ins && GameManager::ins->isLevelEnded());
}
BENCHMARK(BM_SiteFrame)
    ->ArgNames({"rocks", "grass"})
    ->Args({14, 40})
    ->Args({140, 400})
    ->Args({1000, 2000})
    ->Args({1000, 40})
    ->Args({14, 2000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
