#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Prefs.h"
#include "support/RunApnea.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::runApnea;

// Two hundred kills and a dozen dives; fewer under the sanitizers, whose every start-up and dive take
// several times as long. A killed run never gets to report what its sanitizers found, so there the
// kills only repeat the file's check: a few are enough.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 15;
constexpr const char* kDives = "6";
constexpr const char* kByTheBot = "4";
#else
constexpr int kKills = 200;
constexpr const char* kDives = "12";
constexpr const char* kByTheBot = "8";
#endif

// A short soak of every site, the bot's dives and random input's: no crash, no sanitizer report and
// none of the soak's checks failing.
TEST(SoakEndToEnd, ADozenDivesAcrossEverySiteFindNoFaultEndToEnd) {
    const fs::path prefs =
        fs::path(::testing::TempDir()) / ("soak-prefs-" + std::to_string(getpid()) + ".json");
    // Built by appending: GCC 12 warns falsely about operator+ inlining a short string's copy.
    std::string args = "--headless --soak ";
    args.append(kDives).append(" --seed 3 --prefs ").append(prefs.string());
    std::string expected = "soak: ";
    expected.append(kDives).append(" dives (").append(kByTheBot).append(" by the bot");
    const auto run = runApnea(args);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(expected), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("soak: no fault found"), std::string::npos) << run.output;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The soak as a process that saves at the end of every dive, with its output dropped.
pid_t startSoak(const fs::path& prefs, int seed) {
    std::vector<std::string> args{APNEA_BINARY, "--headless",         "--soak",  "1000000",
                                  "--seed",     std::to_string(seed), "--prefs", prefs.string()};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, APNEA_BINARY, &quiet, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&quiet);
    return pid;
}

void killNow(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// A run that saves at the end of every dive, killed outright at random moments, hundreds of times:
// each time the preferences file is a whole one, the old save or the new, never torn and never moved
// aside as corrupt.
TEST(SoakEndToEnd, KilledAtRandomMomentsThePreferencesFileIsAlwaysWholeEndToEnd) {
    // Of this process: the suite also runs whole in one process beside the test's own.
    const fs::path dir = fs::path(::testing::TempDir()) / ("kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path prefs = dir / "prefs.json";

    // How long a run takes to its first save (a sanitizer build takes longer): the kills fall from
    // just before it to well into the dives after it.
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    const pid_t first = startSoak(prefs, 1);
    ASSERT_GT(first, 0);
    while (!fs::exists(prefs) && Clock::now() - began < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto startup = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began).count();
    killNow(first);
    ASSERT_TRUE(fs::exists(prefs)) << "the soak never saved";

    std::mt19937 random(19);
    std::uniform_int_distribution<long> wait(startup * 4 / 5, startup + 600);
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t pid = startSoak(prefs, kill + 2);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(wait(random)));
        killNow(pid);

        ASSERT_TRUE(fs::exists(prefs)) << "the file vanished after kill " << kill;
        engine::MemoryPrefs whole;
        std::string problem;
        ASSERT_TRUE(whole.fromJson(readAll(prefs), &problem))
            << "torn after kill " << kill << ": " << problem;
        EXPECT_TRUE(whole.has("CurrentLevel")) << "kill " << kill << ": " << readAll(prefs);
        for (const auto& entry : fs::directory_iterator(dir))
            ASSERT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
                << "kill " << kill << " left a file the game took for corrupt";
    }
}

}  // namespace
