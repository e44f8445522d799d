/*
 * Checks the text format of input scripts and recordings, and how their events reach a running
 * engine. Parsing turns text into events sorted by time, plus the header, time steps and checks of
 * a recording, while a bad line gives an error and its number. Loading puts a file check in front
 * of that. The playing tests hand a parsed script to a ScriptedInput registered as an engine
 * system, then step frames of 0.05 s and look at the touches or callbacks that result. Touch state
 * is global, so the tests that play scripts reset it before they start.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/app/InputScript.h"
#include "platform/input/Input.h"

using namespace engine;
using engine::app::InputEvent;
using engine::app::InputScript;

namespace {

TEST(InputScript, ReadsEveryActionInTimeOrder) {
    // The first action is written out of order on purpose: the tap at 2.0 s must end up fifth,
    // after the click at 0.5 and the finger's events at 1, 1.1 and 1.2. The comment line and the
    // blank one give no event, so ten lines make eight events.
    auto parsed = InputScript::parse(
        "# a dive\n"
        "  2.0 tap 960 540   # start\n"
        "0.5 click Canvas/DiveButton\n"
        "\n"
        "1 down 1 400 300\n"
        "1.1 move 1 400 200.5\n"
        "1.2 up 1 400 200\n"
        "3 key Escape\n"
        "4 keydown F12\n"
        "4.5 keyup F12\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const auto& e = parsed.script.events;
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[0].kind, InputEvent::Kind::Click);
    EXPECT_EQ(e[0].path, "Canvas/DiveButton");
    EXPECT_EQ(e[1].kind, InputEvent::Kind::Down);
    EXPECT_EQ(e[1].finger, 1);
    EXPECT_EQ(e[2].point, Vec2(400, 200.5f));
    EXPECT_EQ(e[4].kind, InputEvent::Kind::Tap);
    EXPECT_DOUBLE_EQ(e[4].time, 2.0);
    EXPECT_EQ(e[5].key, Key::Escape);
    EXPECT_EQ(e[6].kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(e[7].kind, InputEvent::Kind::KeyUp);
}

TEST(InputScript, RefusesABadLineAndNamesIt) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The second line of `1 tap 1 2\n2 down x 1 2` is the bad one, which shows that the count
    // moves on past good lines. Values such as 1e30 and 3e38 are valid floats, so they must be
    // refused by range and not by the number's syntax. Fingers run from 0 to 9 and coordinates to
    // 100000 either side of zero.
    const Case cases[] = {
        {"soon tap 1 2", "line 1: a line starts with its time"},
        {"-1 tap 1 2", "line 1: a line starts with its time"},
        {"1 tap 1\n", "line 1: 'tap' takes a point"},
        {"1 tap 1 2\n2 down x 1 2", "line 2: 'down' takes a finger number"},
        {"1 down 1.5 1 2", "'down' takes a finger number"},
        {"1 move 0 nan 2", "'move' takes a finger number"},
        {"1 click", "'click' takes a button path"},
        {"1 key Esc", "unknown key 'Esc'"},
        {"1 swipe 1 2", "unknown action 'swipe'"},
        {"1 tap 1 2 3", "unexpected '3' after the tap"},
        {"7", "nothing to do at 7 s"},
        {"1 down 1e30 400 300", "'down' takes a finger number from 0 to 9"},
        {"1 down 10 400 300", "'down' takes a finger number from 0 to 9"},
        {"1 move 0 1e30 300", "'move' takes a finger number from 0 to 9 and a point within 100000"},
        {"1 up 0 400 -100001", "'up' takes a finger number"},
        {"1 tap 3e38 5", "'tap' takes a point within 100000"},
    };
    for (const Case& c : cases) {
        auto parsed = InputScript::parse(c.text);
        EXPECT_FALSE(parsed.ok()) << c.text;
        EXPECT_NE(parsed.error.find(c.expected), std::string::npos) << c.text << " -> " << parsed.error;
        // A failed parse hands over no events at all, even when good lines came before the bad
        // one, so half a script can't be played by mistake.
        EXPECT_TRUE(parsed.script.events.empty());
    }
}

TEST(InputScript, TheLastFingerAndTheFarthestPointAreTaken) {
    // Both limits are inclusive: finger 9 and ±100000 pass here, while finger 10 and -100001 are
    // refused above.
    auto parsed = InputScript::parse("1 down 9 -100000 100000\n2 tap 100000 0\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.script.events[0].finger, 9);
    EXPECT_EQ(parsed.script.events[0].point, Vec2(-100000, 100000));
}

// Only a regular file is a script: a folder would play nothing and a device would read for ever.
TEST(InputScript, OnlyARegularFileIsLoaded) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder, and the
    // removal clears what an earlier run with the same id left.
    const fs::path dir = fs::path(::testing::TempDir()) / ("apnea-script-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // here does. A loader that opened it that way before checking its type would hang this test.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    { std::ofstream(dir / "huge") << std::string(InputScript::kMaxBytes + 1, '#'); }
    struct Case {
        std::string path;
        const char* expected;
    };
    // The huge file is one byte over kMaxBytes and holds nothing but `#`, so its size is the one
    // thing wrong with it.
    const Case cases[] = {
        {(dir / "folder").string(), "(it is a directory)"},
        {"/dev/zero", "(it is a device, not a regular file)"},
        {(dir / "pipe").string(), "(it is a pipe, not a regular file)"},
        {(dir / "huge").string(), "(it is larger than 16 MiB)"},
        {(dir / "absent").string(), "(no such file)"},
    };
    for (const Case& c : cases) {
        auto loaded = InputScript::load(c.path);
        EXPECT_FALSE(loaded.ok()) << c.path;
        // The whole message is compared, not a fragment, so the path must appear exactly as it was
        // passed in.
        EXPECT_EQ(loaded.error, "cannot read " + c.path + " " + c.expected);
    }
    fs::remove_all(dir);
}

TEST(InputScript, PlaysEachEventWhenItsTimeComes) {
    // Touches live in global state, so one left by an earlier test would upset the counts below.
    input::reset();
    Engine engine;
    engine.scenes().add("S", 0, [](Scene&) {});
    engine.loadSceneNow("S");
    app::ScriptedInput player;
    InputSystem sampler;
    engine.addSystem(player);
    engine.addSystem(sampler);
    // With frames of 0.05 s the clock reads 0.05, 0.10, 0.15 and 0.20 after each. The finger goes
    // down in the second frame, rests in the third and lifts in the fourth, at the new point (30,
    // 40). As a float, 0.05 is slightly above its decimal value, so two frames do reach 0.1.
    player.play(InputScript::parse("0.1 down 0 10 20\n0.2 up 0 30 40\n").script);
    engine.frame(0.05f);
    EXPECT_EQ(input::touchCount(), 0);
    engine.frame(0.05f);
    ASSERT_EQ(input::touchCount(), 1);
    EXPECT_EQ(input::getTouch(0).phase, TouchPhase::Began);
    engine.frame(0.05f);
    EXPECT_EQ(input::getTouch(0).phase, TouchPhase::Stationary);
    engine.frame(0.05f);
    EXPECT_EQ(input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input::getTouch(0).position, Vec2(30, 40));
    EXPECT_TRUE(player.finished());
    // Both systems are declared after the engine and so are destroyed before it. Taking them out
    // first keeps the engine from holding on to dead objects.
    engine.removeSystem(player);
    engine.removeSystem(sampler);
    input::reset();
}

}  // namespace

namespace {

// A recording's own lines: its header, a step per frame and the checks after them.
TEST(InputScript, ReadsARecordingsHeaderStepsAndChecks) {
    auto parsed = InputScript::parse(
        "version 1234abcd\n"
        "data 99ff\n"
        "seed 4000000000\n"
        "scene Game\n"
        "screen 1280 720\n"
        "prefs {\"Coins\":430,\"XP\":2}\n"
        "check state Paused\n"
        "dt 0.0166666675\n"
        "0.016666667535901070 down 0 100.5 200.5\n"
        "dt 0.02\n"
        "0.036666667535901071 background\n"
        "check state Running | depth 0.35 m\n"
        "0.04 resize 640 360\n"
        "check \n");  // outside a dive the game's state text is empty
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const InputScript& s = parsed.script;
    EXPECT_EQ(s.version, "1234abcd");
    EXPECT_EQ(s.data, "99ff");
    // Above 2147483647, so the seed must be read as unsigned.
    EXPECT_EQ(s.seed, 4000000000u);
    EXPECT_EQ(s.scene, "Game");
    EXPECT_EQ(s.screen, Vec2(1280, 720));
    EXPECT_EQ(s.prefs, "{\"Coins\":430,\"XP\":2}");
    ASSERT_EQ(s.steps.size(), 2u);
    // Nine significant digits are enough to restore a float exactly, so the step can be compared
    // with plain equality.
    EXPECT_EQ(s.steps[0], 0.0166666675f);
    ASSERT_EQ(s.checks.size(), 3u);
    // A check carries the number of `dt` lines before it: none for the first, two for the second.
    EXPECT_EQ(s.checks[0].frame, 0u);
    EXPECT_EQ(s.checks[1].frame, 2u);
    EXPECT_EQ(s.checks[1].text, "state Running | depth 0.35 m");
    // An empty text is a valid check, whereas a bare `scene` is refused for lacking its value.
    EXPECT_EQ(s.checks[2].text, "");
    ASSERT_EQ(s.events.size(), 3u);
    EXPECT_DOUBLE_EQ(s.events[0].time, 0.016666667535901070);  // to the last bit, not a float's
    EXPECT_EQ(s.events[1].kind, InputEvent::Kind::Background);
    EXPECT_EQ(s.events[2].size, Vec2(640, 360));
}

TEST(InputScript, RefusesABadRecordingLineAndNamesIt) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Sizes are whole pixels of at least 1, which rules out both `0 720` and `10.5 20`. Words left
    // over after a complete line are refused rather than ignored.
    const Case cases[] = {
        {"seed -1", "line 1: 'seed' takes a 32-bit whole number"},
        {"seed 4294967296", "'seed' takes a 32-bit whole number"},
        {"screen 1280", "'screen' takes a width and a height"},
        {"screen 0 720", "'screen' takes a width and a height"},
        {"dt 2", "'dt' takes a frame's time step"},
        {"dt 0.1 0.2", "unexpected '0.2' after the dt"},
        {"scene", "'scene' needs a value"},
        {"1 resize 10.5 20", "'resize' takes a width and a height"},
        {"1 background now", "unexpected 'now' after the background"},
    };
    for (const Case& c : cases) {
        auto parsed = InputScript::parse(c.text);
        EXPECT_FALSE(parsed.ok()) << c.text;
        EXPECT_NE(parsed.error.find(c.expected), std::string::npos) << c.text << " -> " << parsed.error;
    }
}

// Writes down each callback as a word, so that one list shows the order of application events and
// frames. The log pointer starts null and must be set before the first callback; the scene's
// builder does that as it adds the component.
struct Heard : Behaviour {
    std::vector<std::string>* log = nullptr;
    void update() override { log->push_back("frame"); }
    void onApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
    void onApplicationFocus(bool focused) override { log->push_back(focused ? "focus" : "blur"); }
};

// The application's events play between frames, where the window has them: before the frame after
// the one whose time they carry.
TEST(InputScript, PlaysTheApplicationsEventsBetweenFrames) {
    input::reset();
    // Declared before the engine so that it outlives the component that writes to it.
    std::vector<std::string> heard;
    Engine engine;
    engine.scenes().add("S", 0,
                        [&](Scene& scene) { scene.createObject("o").addComponent<Heard>().log = &heard; });
    engine.loadSceneNow("S");
    app::ScriptedInput player;
    engine.addSystem(player);
    // The first frame brings the clock to 0.05 but logs just "frame". The pause and resume due
    // then come ahead of the second frame, and the blur due at 0.1 ahead of the third. The two
    // events at 0.05 keep the order of their lines.
    player.play(InputScript::parse("0.05 background\n0.05 foreground\n0.1 blur\n").script);
    engine.frame(0.05f);
    EXPECT_EQ(heard, (std::vector<std::string>{"frame"}));
    engine.frame(0.05f);
    EXPECT_EQ(heard, (std::vector<std::string>{"frame", "pause", "resume", "frame"}));
    engine.frame(0.05f);
    EXPECT_EQ(heard.back(), "frame");
    EXPECT_EQ(heard[heard.size() - 2], "blur");
    engine.removeSystem(player);
}

}  // namespace
