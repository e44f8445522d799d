#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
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

// Watches a folder for the preferences file's saves: a save begins when its temporary appears beside
// the file and ends when the temporary is renamed over it.
class SaveWatch {
public:
    SaveWatch(const fs::path& dir, std::string file)
        : fd_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)), prefix_(file + ".tmp-"), file_(std::move(file)) {
        if (fd_ >= 0) inotify_add_watch(fd_, dir.c_str(), IN_CREATE | IN_MOVED_TO);
    }
    ~SaveWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    enum Event { None, Began, Ended };
    // The next save's beginning or end, waiting up to `timeoutMs`.
    Event next(int timeoutMs) {
        for (;;) {
            while (at_ < end_) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer_ + at_);
                at_ += sizeof(inotify_event) + e->len;
                const std::string name = e->len ? e->name : "";
                if ((e->mask & IN_CREATE) && name.rfind(prefix_, 0) == 0) return Began;
                if ((e->mask & IN_MOVED_TO) && name == file_) return Ended;
            }
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) return None;
            const ssize_t got = ::read(fd_, buffer_, sizeof buffer_);
            if (got <= 0) return None;
            at_ = 0;
            end_ = static_cast<std::size_t>(got);
        }
    }
    void drain() {
        at_ = end_ = 0;
        while (::read(fd_, buffer_, sizeof buffer_) > 0) {
        }
    }

private:
    int fd_;
    std::string prefix_, file_;
    alignas(inotify_event) char buffer_[4096];
    std::size_t at_ = 0, end_ = 0;
};

// A run that saves at the end of every dive, killed outright while it saves, hundreds of times: the
// kills fall from the moment the save's temporary appears to about its rename, and each time the
// preferences file is a whole one, the old save or the new, never torn and never moved aside as
// corrupt. The test waits on the saves themselves, not on the clock, so a kill costs a run's start-up
// and first save and no more.
TEST(SoakEndToEnd, KilledWhileSavingThePreferencesFileIsAlwaysWholeEndToEnd) {
    // Of this process: the suite also runs whole in one process beside the test's own.
    const fs::path dir = fs::path(::testing::TempDir()) / ("kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path prefs = dir / "prefs.json";
    SaveWatch saves(dir, prefs.filename().string());
    ASSERT_TRUE(saves.ok());

    // How long a save takes, from a run left to save twice.
    using Clock = std::chrono::steady_clock;
    const pid_t first = startSoak(prefs, 1);
    ASSERT_GT(first, 0);
    long saveMicros = 0;
    for (int save = 0; save < 2; ++save) {
        ASSERT_EQ(saves.next(60000), SaveWatch::Began) << "the soak never saved";
        const auto began = Clock::now();
        ASSERT_EQ(saves.next(60000), SaveWatch::Ended) << "a save never ended";
        saveMicros = std::max<long>(
            saveMicros, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - began).count());
    }
    killNow(first);
    saves.drain();
    ASSERT_TRUE(fs::exists(prefs)) << "the soak never saved";

    std::mt19937 random(19);
    // From the first moment of the save to about its end (waking up takes some of it).
    std::uniform_int_distribution<long> wait(0, saveMicros);
    int duringSave = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t pid = startSoak(prefs, kill + 2);
        ASSERT_GT(pid, 0);
        ASSERT_EQ(saves.next(60000), SaveWatch::Began) << "run " << kill << " never saved";
        std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
        // The rename not yet seen: killed before the save was done.
        duringSave += saves.next(0) != SaveWatch::Ended;
        killNow(pid);
        saves.drain();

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
    // Enough kills fell inside a save to show anything.
    EXPECT_GT(duringSave, kKills / 10) << "of " << kKills << " kills";
}

}  // namespace
