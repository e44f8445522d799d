/*
 * Drives the engine one frame at a time with hand-picked frame lengths and checks what its clock
 * and callbacks report. Components placed in the current scene record what they see from inside
 * their callbacks, and the tests read those records once frame() has returned. The clock is read
 * through free functions, so the same call can answer differently inside a fixed step, inside an
 * update and after the frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "support/Journal.h"

using namespace engine;
using testing_support::addProbe;
using testing_support::Journal;
using testing_support::Probe;

namespace {

struct StepCounter : Behaviour {
    int steps = 0;
    std::vector<float> stepTimes;
    std::vector<float> stepDeltas;
    std::vector<float> frameTimes;
    void fixedUpdate() override {
        ++steps;
        stepTimes.push_back(engine::time());
        stepDeltas.push_back(engine::deltaTime());
    }
    void update() override { frameTimes.push_back(engine::time()); }
};

// expectedSteps is the total over all the frames, so time left over from one frame has to count in
// the next.
struct StepCase {
    float dt;
    int frames;
    int expectedSteps;
};

// GoogleTest finds this through the argument's namespace and uses it to print the parameter.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.frames << " frames of " << c.dt << " s";
}

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, AccumulateAtTwoHundredthsOfASecond) {
    Engine engine;
    auto& counter = engine.scene().createObject("C").addComponent<StepCounter>();
    const StepCase c = GetParam();
    for (int i = 0; i < c.frames; ++i)
        engine.frame(c.dt);
    EXPECT_EQ(counter.steps, c.expectedSteps);
}

INSTANTIATE_TEST_SUITE_P(Loop, FixedSteps,
                         ::testing::Values(StepCase{0.02f, 50, 50},         // one step a frame
                                           StepCase{1.0f / 60.0f, 60, 50},  // 1 s of frames
                                           StepCase{0.05f, 4, 10},          // 2, 3, 2, 3 steps
                                           StepCase{0.01f, 10, 5},          // a step every other frame
                                           StepCase{1.0f, 1, 16},           // capped at 0.3333 s: 16 steps
                                           StepCase{0.0f, 10, 0}),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                             // Test names may hold only letters, digits and underscores, so dt is
                             // written in ten-thousandths with the fraction dropped: 1/60 s over
                             // 60 frames gives dt166x60.
                             return "dt" + std::to_string(static_cast<int>(info.param.dt * 10000)) + "x" +
                                    std::to_string(info.param.frames);
                         });

TEST(Loop, TimeInsideAStepIsTheStepsTimeAndDeltaIsThePhysicsStep) {
    Engine engine;
    auto& counter = engine.scene().createObject("C").addComponent<StepCounter>();
    // 0.05 s holds two whole steps, ending at 0.02 and 0.04, with 0.01 s left over; update() then
    // sees the full 0.05. Read after the frame, deltaTime() is the frame's again, not the step's.
    engine.frame(0.05f);
    ASSERT_EQ(counter.steps, 2);
    EXPECT_FLOAT_EQ(counter.stepTimes[0], 0.02f);
    EXPECT_FLOAT_EQ(counter.stepTimes[1], 0.04f);
    EXPECT_FLOAT_EQ(counter.stepDeltas[0], 0.02f);
    ASSERT_EQ(counter.frameTimes.size(), 1u);
    EXPECT_FLOAT_EQ(counter.frameTimes[0], 0.05f);
    EXPECT_FLOAT_EQ(engine::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(engine::fixedDeltaTime(), 0.02f);
}

TEST(Loop, ALongFrameAdvancesGameTimeByAtMostTheCap) {
    Engine engine;
    engine.frame(5.0f);
    EXPECT_NEAR(engine::time(), 0.3333f, 1e-6);
    // NaN and negative lengths add no time, yet each still counts as a frame, hence three.
    engine.frame(std::nanf(""));
    engine.frame(-1.0f);
    EXPECT_NEAR(engine::time(), 0.3333f, 1e-6);
    EXPECT_EQ(engine::frameCount(), 3u);
}

// Everything a frame does, in order: steps, input, update, deferred calls, routines, late ticks,
// rendering, destruction, then the scene switch.
TEST(Loop, AFrameRunsItsPhasesInOrder) {
    // Declared before the engine, as the recorder is, so both are destroyed after it.
    Journal journal;
    struct Recorder : System {
        Journal* journal;
        explicit Recorder(Journal& j) : journal(&j) {}
        void physicsStep(float) override { journal->push_back("physics"); }
        void sampleInput() override { journal->push_back("input"); }
        void render() override { journal->push_back("render"); }
        void sceneEnding(Scene& s) override { journal->push_back("ending " + s.name()); }
        void sceneStarting(Scene& s) override { journal->push_back("starting " + s.name()); }
    } recorder(journal);
    Engine engine;
    engine.addSystem(recorder);
    engine.scenes().add("Next", 0, [&](Scene&) { journal.push_back("build"); });

    struct Staged : Probe {
        using Probe::Probe;
        void later() { note("deferred"); }
        Routine routine() {
            co_await nextFrame();
            note("routine");
        }
    };
    auto& go = engine.scene().createObject("Go");
    auto& p = go.addComponent<Staged>(journal, "P");
    p.onStart = [&](Probe&) {
        // Both are asked for in the first frame and fall due in the second: the call at 0.02 +
        // 0.02 s, the routine when nextFrame() resumes it.
        p.invoke(&Staged::later, 0.02f);
        p.startRoutine(p.routine());
    };
    engine.frame(0.02f);  // starts, schedules
    journal.clear();
    p.onUpdate = [&](Probe&) {
        // Both requests come in the middle of update(), yet the object must still get its late
        // update and the frame its render before either is carried out.
        destroy(&go);
        loadScene("Next");
    };
    engine.frame(0.02f);
    Journal expected = {"P.fixedUpdate", "physics",       "input",  "P.update",    "P.deferred",
                        "P.routine",     "P.lateUpdate",  "render", "P.onDisable", "P.onDestroy",
                        "ending ",       "starting Next", "build"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(engine.scene().name(), "Next");
}

}  // namespace
