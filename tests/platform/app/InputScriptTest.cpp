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
        EXPECT_TRUE(parsed.script.events.empty());
    }
}

TEST(InputScript, TheLastFingerAndTheFarthestPointAreTaken) {
    auto parsed = InputScript::parse("1 down 9 -100000 100000\n2 tap 100000 0\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.script.events[0].finger, 9);
    EXPECT_EQ(parsed.script.events[0].point, Vec2(-100000, 100000));
}

// Only a regular file is a script: a folder would play nothing and a device would read for ever.
TEST(InputScript, OnlyARegularFileIsLoaded) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / ("apnea-script-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    { std::ofstream(dir / "huge") << std::string(InputScript::kMaxBytes + 1, '#'); }
    struct Case {
        std::string path;
        const char* expected;
    };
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
        EXPECT_EQ(loaded.error, "cannot read " + c.path + " " + c.expected);
    }
    fs::remove_all(dir);
}

TEST(InputScript, PlaysEachEventWhenItsTimeComes) {
    input::reset();
    Engine engine;
    engine.scenes().add("S", 0, [](Scene&) {});
    engine.loadSceneNow("S");
    app::ScriptedInput player;
    InputSystem sampler;
    engine.addSystem(player);
    engine.addSystem(sampler);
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
    engine.removeSystem(player);
    engine.removeSystem(sampler);
    input::reset();
}

}  // namespace
