// The X server going away under a windowed run: the game ends as a quit, with exit code 1 and a line
// saying why, and the preferences stay as the game last saved them. The run gets a private Xvfb of
// its own, which the test kills.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string findXvfb() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
        if (::access((std::string(dir) + "/Xvfb").c_str(), X_OK) == 0) return std::string(dir) + "/Xvfb";
    return {};
}

// Starts Xvfb on a free display it picks itself; returns its pid and the display number.
pid_t startXvfb(const std::string& binary, int& display) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        const std::string fd = std::to_string(fds[1]);
        ::execl(binary.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten",
                "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    display = number.empty() ? -1 : std::atoi(number.c_str());
    return pid;
}

// Waits for `pid` up to `limit`; false when it was still running (it is then killed).
bool waitFor(pid_t pid, int& status, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(20ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return false;
}

TEST(DisplayLoss, AWindowedRunWhoseDisplayGoesAwayQuitsWithCodeOneAndLeavesThePreferences) {
    const std::string xvfb = findXvfb();
    if (xvfb.empty()) GTEST_SKIP() << "no Xvfb to run a private display";
    const fs::path dir = fs::path(::testing::TempDir()) / ("apnea-display-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path prefs = dir / "prefs.json", log = dir / "log.txt";
    // What the dive scene's start saves anyway, so a save on the way out would show as a change.
    const std::string saved = "{\n  \"Coins\": 5,\n  \"LevelUnlocked_1\": 1\n}\n";

    // Killed at different moments of the loop: between frames, in the middle of one, in the swap.
    for (auto delay : {1500ms, 2300ms, 3100ms}) {
        SCOPED_TRACE(delay.count());
        { std::ofstream(prefs, std::ios::binary) << saved; }
        int display = -1;
        const pid_t server = startXvfb(xvfb, display);
        ASSERT_GT(server, 0);
        ASSERT_GE(display, 0) << "Xvfb did not start";

        const pid_t game = ::fork();
        if (game == 0) {
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(out, 2);
            const std::string displayName = ":" + std::to_string(display);
            ::setenv("DISPLAY", displayName.c_str(), 1);
            ::unsetenv("WAYLAND_DISPLAY");
            ::unsetenv("SDL_VIDEODRIVER");
            ::setenv("ALSOFT_DRIVERS", "null", 1);
            // The display's libraries keep what they allocated when the run ends this way.
            ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            ::execl(APNEA_BINARY, "apnea", "--scene", "Game", "--seed", "4", "--prefs", prefs.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Once the dive is up, the display goes.
        const auto until = std::chrono::steady_clock::now() + 60s;
        while (readAll(log).find("Game Started") == std::string::npos &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(20ms);
        std::this_thread::sleep_for(delay - 1500ms);
        ::kill(server, SIGKILL);
        int serverStatus = 0;
        ::waitpid(server, &serverStatus, 0);

        int status = 0;
        ASSERT_TRUE(waitFor(game, status, 30s)) << "the game hung after losing its display\n" << readAll(log);
        const std::string output = readAll(log);
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
                                       << output;
        EXPECT_EQ(WEXITSTATUS(status), 1) << output;
        EXPECT_NE(output.find("Game Started"), std::string::npos) << output;
        EXPECT_NE(output.find("apnea: lost the connection to the display; quitting"), std::string::npos)
            << output;
        EXPECT_EQ(output.find("terminate called"), std::string::npos) << output;
        EXPECT_EQ(readAll(prefs), saved);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"log.txt", "prefs.json"}));
    }
    fs::remove_all(dir);
}

}  // namespace
