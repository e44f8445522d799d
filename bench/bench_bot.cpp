// What the bot's dives cost headless, and what the bot itself costs a frame.
//
// BM_BotDive/N is one whole dive of site N played by the bot with the free gear (the scene built, the
// dive played to the level-end window and read); its "game_s" counter is the dive's length in game time
// and "ms_per_game_minute" what a minute of that dive costs. BM_BotFrame is the bot's own look at the
// screen and its touches in one frame, on the floor of the first site with its fish about.
//
// BM_BotDiveProcess/N is the same dive as a process of its own (`apnea --bot --site N --dives 1 --seed
// S`), start-up and exit included; "x_real_time" is the dive's game time over the process's wall time.
// APNEA_PROGRAM names another build's program to time instead, for a side-by-side run; the game time
// is still this build's own dive's, which another build's need not match, so compare the times.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bot/Bot.h"
#include "bot/BotRun.h"
#include "content/data/GameData.h"
#include "content/scenes/Scenes.h"
#include "platform/app/Run.h"
#include "platform/app/Session.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/input/Input.h"

extern char** environ;

namespace {

const content::Content& shipped() {
    static const content::Content c = [] {
        content::LoadedData loaded = content::loadGameData(content::dataDirectory());
        return content::Content(std::move(loaded.data));
    }();
    return c;
}

void BM_BotDive(benchmark::State& state) {
    engine::log::setStderrEnabled(false);
    bot::Profile profile;
    profile.site = static_cast<int>(state.range(0));
    double gameSeconds = 0.0;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        const auto reports = bot::playDives(shipped(), profile, 1, seed++);
        if (!reports.empty()) gameSeconds += reports.front().seconds;
    }
    engine::log::setStderrEnabled(true);
    const double perDive = gameSeconds / static_cast<double>(state.iterations());
    state.counters["game_s"] = perDive;
    // Real time a dive over its game minutes: the time of a minute of play, in seconds (kInvert of a rate).
    state.counters["s_per_game_minute"] = benchmark::Counter(
        perDive / 60.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BotDive)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

bool runQuietly(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    return spawned && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_BotDiveProcess(benchmark::State& state) {
    const char* other = std::getenv("APNEA_PROGRAM");
    const std::string program = other ? other : APNEA_BINARY;
    const int site = static_cast<int>(state.range(0));
    engine::log::setStderrEnabled(false);
    bot::Profile profile;
    profile.site = site;
    double gameSeconds = 0.0;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        const bool ok = runQuietly({program, "--bot", "--site", std::to_string(site), "--dives", "1",
                                    "--seed", std::to_string(seed)});
        state.PauseTiming();
        if (!ok) {
            state.SkipWithError("the program failed");
            break;
        }
        // The same dive in this process, off the clock, for its game time.
        const auto reports = bot::playDives(shipped(), profile, 1, seed++);
        if (!reports.empty()) gameSeconds += reports.front().seconds;
        state.ResumeTiming();
    }
    engine::log::setStderrEnabled(true);
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BotDiveProcess)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BotFrame(benchmark::State& state) {
    engine::log::setStderrEnabled(false);
    {
        auto session = std::make_unique<engine::app::Session>(
            [](engine::SceneRegistry& registry) { content::registerScenes(registry, shipped()); });
        session->installedGlobals();
        engine::setPrefs(std::make_unique<engine::MemoryPrefs>());
        bot::fillProfile(shipped().data, bot::Profile{}, nullptr);
        engine::app::seedRun(5);
        bot::Bot player(5);
        engine::Engine& engine = session->engine();
        engine.addSystem(player);
        engine.loadSceneNow("Game");
        // Dived and lying on the floor, the fish come in.
        for (int i = 0; i < 60 * 25; ++i)
            engine.frame(1.0f / 60.0f);
        engine.removeSystem(player);
        for (auto _ : state) {
            player.frameStarting();
            engine::input::reset();
        }
    }
    engine::log::setStderrEnabled(true);
}
BENCHMARK(BM_BotFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
