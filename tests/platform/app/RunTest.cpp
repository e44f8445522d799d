/*
 * Checks starting and ending a run from two sides. The command-line tests run the apnea command
 * through runApnea and judge it by its exit code and by phrases in its output. The later tests
 * call engine::app in this process, registering small scenes of their own whose builders record
 * what they see while the run is under way. Runs that name a preferences file keep it under the
 * test temporary folder.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/app/Run.h"
#include "platform/core/Application.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/ui/EventSystem.h"
#include "support/GameGlobals.h"
#include "support/RunApnea.h"

namespace {

using testing_support::Result;
using testing_support::runApnea;

// The name is not made unique here, so each test passes its own and does not pick up preferences
// another test left behind.
std::string tempPrefs(const char* name) {
    return (std::filesystem::path(::testing::TempDir()) / name).string();
}

TEST(Run, AHeadlessRunOfTheEmptySceneExitsZero) {
    Result r = runApnea("--headless --scene Empty --frames 100 --seed 7 --prefs " + tempPrefs("run0.json"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("seed 7"), std::string::npos) << r.output;
}

TEST(Run, AnUnknownSceneExitsTwoNamingIt) {
    Result r = runApnea("--headless --scene Nope --prefs " + tempPrefs("run1.json"));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("unknown scene 'Nope'"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Empty"), std::string::npos) << r.output;
}

TEST(Run, BadFlagsExitTwoWithTheUsage) {
    // The cases cover a value that is no number, an unknown flag, a flag missing its value, and a
    // render scale too low and too high; 0.5 and 1 are accepted elsewhere in the tests.
    for (const char* args : {"--frames abc", "--bogus", "--seed", "--render-scale 0.1", "--render-scale 2"}) {
        Result r = runApnea(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.output.find("usage: apnea"), std::string::npos) << r.output;
    }
}

TEST(Run, WithoutADisplayTheWindowSaysHowToPlayHeadlessAndExitsTwo) {
    // The second argument goes in front of the command, so env removes the variables for that one
    // run and this process keeps its display. SDL_VIDEODRIVER goes too, because it could select a
    // driver that needs no display.
    Result r = runApnea("--scene Empty --prefs " + tempPrefs("nodisplay.json"),
                        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

// `--prefs /dev/null` or a folder: the game plays, says why it will not save, and leaves the thing
// where it was.
TEST(Run, APreferencesPathThatIsNoFileIsRefusedAndTheGamePlaysWithoutSaving) {
    namespace fs = std::filesystem;
    // The process id keeps simultaneous test runs apart; the folder is cleared first because an id
    // can come round again.
    const fs::path dir = fs::path(::testing::TempDir()) / ("apnea-prefs-kind-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    { std::ofstream(dir / "folder" / "keep.txt") << "keep me"; }
    // A link stands in for the device so that replacing it can be noticed: a save that renames a
    // new file over the path would leave a regular file here, and the is_symlink check below would
    // fail.
    fs::create_symlink("/dev/null", dir / "null");
    for (const char* name : {"folder", "null"}) {
        const fs::path path = dir / name;
        Result r = runApnea("--headless --scene Game --frames 120 --seed 3 --prefs " + path.string());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find(path.string() + " is not a preferences file"), std::string::npos) << r.output;
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    std::ifstream kept(dir / "folder" / "keep.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
    EXPECT_TRUE(fs::is_symlink(dir / "null"));
    EXPECT_EQ(fs::read_symlink(dir / "null"), "/dev/null");
    // Listing the whole folder also catches stray files left beside the two entries, such as a
    // half-finished save. The names are sorted because directory_iterator gives no fixed order.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"folder", "null"}));
    fs::remove_all(dir);
}

// A script that cannot be played stops the start with the reason and exit code 2, before anything runs.
TEST(Run, AnInputThatIsNoScriptExitsTwoWithTheReason) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / ("apnea-input-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    { std::ofstream(dir / "fingers.txt") << "0.5 tap 960 540\n1 down 1e30 400 300\n"; }
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {(dir / "folder").string(), "cannot read " + (dir / "folder").string() + " (it is a directory)"},
        {"/dev/zero", "cannot read /dev/zero (it is a device, not a regular file)"},
        {(dir / "fingers.txt").string(), "fingers.txt: line 2: 'down' takes a finger number from 0 to 9"},
    };
    for (const Case& c : cases) {
        Result r = runApnea("--headless --scene Game --frames 10 --seed 1 --input " + c.input + " --prefs " +
                            (dir / "p.json").string());
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    }
    // No preferences file may appear, since the refusal comes before the game has started.
    EXPECT_FALSE(fs::exists(dir / "p.json"));
    fs::remove_all(dir);
}

TEST(Run, TheDefaultSceneIsBootThenGameThenTheFirst) {
    engine::SceneRegistry registry;
    auto none = [](engine::Scene&) {};
    EXPECT_EQ(engine::app::defaultScene(registry), "");
    // Scenes are added from the least preferred to the most, so each addition must change the
    // answer while the earlier ones stay registered.
    registry.add("Empty", 3, none);
    EXPECT_EQ(engine::app::defaultScene(registry), "Empty");
    registry.add("Game", 2, none);
    EXPECT_EQ(engine::app::defaultScene(registry), "Game");
    registry.add("Boot", 0, none);
    EXPECT_EQ(engine::app::defaultScene(registry), "Boot");
}

// A seeded run must replay: the random draws a scene makes, including after the game reseeds itself
// from the date and time, come out the same.
TEST(Run, ASeededRunReplays) {
    const testing_support::GameGlobals globals;
    // Returns two draws from one run: the first follows the seed directly, the second comes after
    // reseeding from the clock. The second can repeat between runs only if localDateTimeTicks
    // repeats too, so this also checks that a seeded run does not read the real time.
    auto draws = [](std::uint32_t seed) {
        std::vector<int> out;
        engine::app::Options options;
        options.headless = true;
        options.scene = "Dice";
        options.frames = 3;
        options.seed = seed;
        options.prefsPath = tempPrefs("replay.json");
        engine::app::run(options, [&](engine::SceneRegistry& registry) {
            registry.add("Dice", 0, [&](engine::Scene&) {
                out.push_back(engine::Random::range(0, 1000000));
                engine::Random::initState(
                    static_cast<std::int32_t>(engine::application::localDateTimeTicks()));
                out.push_back(engine::Random::range(0, 1000000));
            });
        });
        return out;
    };
    EXPECT_EQ(draws(11), draws(11));
    // Guards against a generator that ignores the seed, which would pass the equality check above.
    EXPECT_NE(draws(11), draws(12));
}

// The game's scenes find the event system in place, so touches reach their widgets from the first frame.
TEST(Run, ScenesRunWithAnEventSystem) {
    const testing_support::GameGlobals globals;
    bool installed = false;
    engine::app::Options options;
    options.headless = true;
    options.scene = "Menu";
    options.frames = 1;
    options.seed = 1;
    options.prefsPath = tempPrefs("events.json");
    engine::app::run(options, [&](engine::SceneRegistry& registry) {
        // The check is made inside the scene builder because the event system exists only during
        // the run. The flag starts false, so a builder that is never called fails the test as
        // well.
        registry.add("Menu", 1,
                     [&](engine::Scene&) { installed = engine::ui::EventSystem::current() != nullptr; });
    });
    EXPECT_TRUE(installed);
    EXPECT_EQ(engine::ui::EventSystem::current(), nullptr);  // and gone with the run
}

}  // namespace
