// A dive played with the mouse in a real window, recorded, then replayed headless: the replay must
// show what the window showed at every check of the recording.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gl/Context.h"
#include "support/RunApnea.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::runApnea;

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesStarting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

struct RecordReplayEndToEnd : ::testing::Test {
    fs::path dir = fs::path(::testing::TempDir()) / ("record-replay-" + std::to_string(getpid()));
    fs::path recording = dir / "dive.txt";

    void SetUp() override {
        if (!engine::gl::displayAvailable())
            GTEST_SKIP() << "no display and no Xvfb: recording needs a window";
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no xdotool to play the window (scripts/install-deps installs it)";
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The free gear worn, as after a first visit to the shop.
        std::ofstream(dir / "prefs.json") << R"({"ItemEquipped_SG_Sparrow60": 1, "ItemEquipped_WS_Shorty3": 1,
            "ItemEquipped_FN_Plastic": 1, "ItemEquipped_MK_Classic": 1, "ItemEquipped_WB_Lead1": 1})";
    }

    // Plays a short dive in the window with the mouse: DIVE, a drag on the joystick's side, UP; then
    // waits for the level-end window and closes the program as a desktop would (SIGTERM).
    void recordADive() {
        const std::string prefs = (dir / "prefs.json").string();
        const std::string record = recording.string();
        std::vector<std::string> args{APNEA_BINARY, "--scene", "Game",     "--size", "1280x720",
                                      "--prefs",    prefs,     "--record", record};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, APNEA_BINARY, nullptr, nullptr, argv.data(), environ), 0);

        // Each step waits for what the game shows before the mouse moves on, as a player would: a click
        // while the window is still starting up is lost, and UP shows only once the diver is under
        // water (under the sanitizers' slow start-up fixed delays lost DIVE and pressed UP too early).
        auto waitFor = [&](const char* text) {
            for (int i = 0; i < 600; ++i) {
                if (readAll(recording).find(text) != std::string::npos) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            return false;
        };
        auto play = [](const std::string& moves) {
            return std::system(("timeout 60 xdotool search --sync --name '^Apnea$' " + moves).c_str());
        };
        // The window is 1280×720, two thirds of the reference screen: DIVE and UP sit at (1060, 500)
        // from its top left, the joystick's side is the left of the screen.
        const bool running = waitFor("\ncheck ");
        int played = running ? play(
                                   "mousemove --window %1 1060 500 sleep 0.3 click 1 sleep 1.5 "
                                   "mousemove --window %1 300 300 mousedown 1 sleep 0.2 "
                                   "mousemove --window %1 300 330 sleep 0.2 "
                                   "mousemove --window %1 320 360 sleep 0.2 mouseup 1")
                             : -1;
        const bool under = played == 0 && waitFor("(under water)");
        if (under) played = play("sleep 0.5 mousemove --window %1 1060 500 sleep 0.3 click 1");
        const bool over = under && played == 0 && waitFor("check state LevelCompleted |");
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(running) << "the window run never started its frames";
        ASSERT_EQ(played, 0) << "xdotool could not play the window";
        ASSERT_TRUE(under) << "the dive never went under:\n" << readAll(recording);
        ASSERT_TRUE(over) << "the dive played in the window never completed:\n" << readAll(recording);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the window run did not end cleanly";
    }
};

TEST_F(RecordReplayEndToEnd, ADivePlayedInTheWindowReplaysHeadlessToTheSameEndEndToEnd) {
    recordADive();
    const std::string text = readAll(recording);
    // What it started from, and the mouse as fingers in the window's pixels.
    EXPECT_EQ(linesStarting(text, "seed ").size(), 1u) << text;
    EXPECT_EQ(linesStarting(text, "scene Game").size(), 1u);
    EXPECT_EQ(linesStarting(text, "screen 1280 720").size(), 1u);
    EXPECT_NE(linesStarting(text, "prefs {").at(0).find("\"ItemEquipped_FN_Plastic\": 1"), std::string::npos)
        << text.substr(0, 600);
    ASSERT_NE(text.find(" down 0 "), std::string::npos) << "the clicks were not recorded";
    ASSERT_NE(text.find(" move 0 "), std::string::npos) << "the drag was not recorded";
    const auto checks = linesStarting(text, "check ");
    ASSERT_FALSE(checks.empty());
    EXPECT_NE(text.find("(under water)"), std::string::npos) << "the recorded dive never went under";
    EXPECT_NE(checks.back().find("state LevelCompleted |"), std::string::npos) << checks.back();

    const auto replay = runApnea("--headless --input " + recording.string());
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_NE(
        replay.output.find("replay matches the recording (" + std::to_string(checks.size()) + " checks"),
        std::string::npos)
        << replay.output;
    EXPECT_EQ(replay.output.find("it may play differently"), std::string::npos) << replay.output;
    EXPECT_NE(replay.output.find("Level Completed"), std::string::npos) << replay.output;

    // The same file with the drag's first move a little elsewhere plays another dive, and says where.
    std::string moved = text;
    const auto at = moved.find(" move 0 ");
    const auto end = moved.find('\n', at);
    moved.replace(at, end - at, " move 0 300.5 100.5");
    std::ofstream(dir / "moved.txt") << moved;
    const auto differs = runApnea("--headless --input " + (dir / "moved.txt").string());
    EXPECT_EQ(differs.exitCode, 1) << differs.output;
    EXPECT_NE(differs.output.find("replay differs from the recording after frame"), std::string::npos)
        << differs.output;

    // A recording of other data files replays, saying so.
    std::string otherData = text;
    const auto data = otherData.find("\ndata ");
    otherData.replace(data, otherData.find('\n', data + 1) - data, "\ndata 0000000000000000");
    std::ofstream(dir / "other-data.txt") << otherData;
    const auto warned = runApnea("--headless --input " + (dir / "other-data.txt").string());
    EXPECT_NE(warned.output.find("the data files changed since the recording"), std::string::npos)
        << warned.output;
}

// Recorded from the first scene through the menu, with the window dragged about by a window manager
// (one resize far past anything a driver draws): the window run draws at the largest picture it can
// afford and says so, and the recording, its empty checks outside a dive included, replays headless.
TEST_F(RecordReplayEndToEnd, AMenuRecordingThroughAResizeStormReplaysEndToEnd) {
    const std::string prefs = (dir / "prefs.json").string(), record = recording.string(),
                      log = (dir / "window.log").string();
    std::vector<std::string> args{APNEA_BINARY, "--scene", "Boot",     "--size", "640x360",
                                  "--prefs",    prefs,     "--record", record};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, APNEA_BINARY, &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    bool running = false;
    for (int i = 0; i < 600 && !running; ++i) {
        running = readAll(recording).find("\ncheck") != std::string::npos;
        if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const int storm = running ? std::system(
                                    "timeout 60 xdotool search --sync --name '^Apnea$' "
                                    "windowsize %1 800 500 sleep 0.2 windowsize %1 32767 32767 "
                                    "sleep 0.5 windowsize %1 300 200 sleep 0.2 windowsize %1 1000 700 "
                                    "sleep 0.5")
                              : -1;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(running) << "the window run never started its frames:\n" << readAll(dir / "window.log");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the window run did not end cleanly:\n"
                                                               << readAll(dir / "window.log");
    const std::string windowLog = readAll(dir / "window.log");
    ASSERT_EQ(storm, 0) << "xdotool could not resize the window:\n" << windowLog;
    EXPECT_EQ(windowLog.find("SIGSEGV"), std::string::npos) << windowLog;
    const std::string said = "more than this machine draws or affords; drawing at";
    const auto first = windowLog.find(said);
    EXPECT_NE(first, std::string::npos) << windowLog;
    EXPECT_EQ(windowLog.find(said, first + 1), std::string::npos) << "said more than once:\n" << windowLog;

    const std::string text = readAll(recording);
    EXPECT_FALSE(linesStarting(text, "check").empty()) << text;
    for (const std::string& line : linesStarting(text, "check"))
        EXPECT_EQ(line.find("Running"), std::string::npos) << "no dive was played: " << line;
    for (const std::string& line : linesStarting(text, "")) {
        const auto at = line.find(" resize ");
        if (at == std::string::npos) continue;
        int w = 0, h = 0;
        ASSERT_EQ(std::sscanf(line.c_str() + at, " resize %d %d", &w, &h), 2) << line;
        EXPECT_TRUE(w >= 1 && h >= 1 && w <= 16384 && h <= 16384) << line;
    }
    const auto replay = runApnea("--headless --input " + record);
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_NE(replay.output.find("replay matches the recording"), std::string::npos) << replay.output;
}

}  // namespace
