#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/InputScript.h"
#include "platform/app/Recorder.h"
#include "platform/input/Input.h"

using namespace engine;
using engine::app::InputEvent;
using engine::app::InputScript;

namespace {

struct Heard : Behaviour {};

// What the recorder writes reads back as the same run: the header, a step a frame, every touch and
// key at the frame's own time as the input system took it in, the application's pauses between frames.
TEST(Recorder, WritesARunThatReadsBackAsTheSameEventsAtTheSameTimes) {
    input::reset();
    const auto path =
        std::filesystem::path(::testing::TempDir()) / ("recorder-" + std::to_string(getpid()) + ".txt");
    Engine engine;
    engine.scenes().add("S", 0, [](Scene& scene) { scene.createObject("o").addComponent<Heard>(); });
    engine.loadSceneNow("S");
    InputSystem sampler;
    engine.addSystem(sampler);
    app::Recorder recorder;
    app::RecordingHeader header{"prog", "data", 77, "S", Vec2(1280, 720), R"({"Coins":5})"};
    std::string error;
    ASSERT_TRUE(recorder.open(path.string(), header, &error)) << error;
    engine.addSystem(recorder);

    recorder.frame(0.0166666675f);
    engine.frame(0.0166666675f);
    input::touchDown(0, {100.25f, 200.5f});
    input::touchUp(0, {100.25f, 200.5f});  // the same frame: the input system holds it to the next
    input::keyDown(Key::Escape);
    input::keyUp(Key::Escape);
    recorder.frame(0.02f);
    engine.frame(0.02f);
    const double second = engine.time();
    engine.setApplicationPaused(true);
    recorder.frame(0.03f);
    engine.frame(0.03f);
    recorder.check("state Running");
    recorder.close();
    engine.removeSystem(recorder);
    engine.removeSystem(sampler);
    input::reset();

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = InputScript::parse(text.str());
    ASSERT_TRUE(parsed.ok()) << parsed.error << "\n" << text.str();
    const InputScript& s = parsed.script;
    EXPECT_EQ(s.version, "prog");
    EXPECT_EQ(s.seed, 77u);
    EXPECT_EQ(s.scene, "S");
    EXPECT_EQ(s.screen, Vec2(1280, 720));
    EXPECT_EQ(s.prefs, R"({"Coins":5})");
    EXPECT_EQ(s.steps, (std::vector<float>{0.0166666675f, 0.02f, 0.03f}));
    ASSERT_EQ(s.checks.size(), 1u);
    EXPECT_EQ(s.checks[0].frame, 3u);
    ASSERT_EQ(s.events.size(), 5u) << text.str();
    EXPECT_EQ(s.events[0].kind, InputEvent::Kind::Down);
    EXPECT_EQ(s.events[0].point, Vec2(100.25f, 200.5f));
    EXPECT_DOUBLE_EQ(s.events[0].time, second);
    EXPECT_EQ(s.events[1].kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(s.events[1].key, Key::Escape);
    EXPECT_EQ(s.events[2].kind, InputEvent::Kind::Background);
    EXPECT_DOUBLE_EQ(s.events[2].time, second);
    // A finger's and a key's second edge of one frame are taken in the next.
    EXPECT_EQ(s.events[3].kind, InputEvent::Kind::Up);
    EXPECT_GT(s.events[3].time, second);
    EXPECT_EQ(s.events[4].kind, InputEvent::Kind::KeyUp);
    EXPECT_EQ(s.events[4].time, s.events[3].time);
}

}  // namespace
