/*
 * Runs coroutine routines on a real Engine and checks when they resume and what ends them. A
 * Stepper component records the frame and time at each step, and the tests advance the engine by
 * hand and compare the record with the expected frames. Starting a routine runs it at once to its
 * first wait, so the records hold one entry before any frame has passed. The number of live
 * routines in the engine shows whether an ended one was really dropped.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

// Records the frame and time of every step of its routines.
struct Stepper : Behaviour {
    std::vector<std::uint64_t> frames;
    std::vector<float> times;
    bool finished = false;

    void mark() {
        frames.push_back(engine::frameCount());
        times.push_back(engine::time());
    }
    // Marks once per step, but finished is set only when the last wait resumes, so the routine
    // needs as many frames after its start as it has steps.
    Routine everyFrame(int steps) {
        for (int i = 0; i < steps; ++i) {
            mark();
            co_await nextFrame();
        }
        finished = true;
    }
    // Leaves steps + 1 marks, because one more is taken after the last wait. That final mark shows
    // when the wait ended.
    Routine waiting(float seconds, int steps) {
        for (int i = 0; i < steps; ++i) {
            mark();
            co_await waitSeconds(seconds);
        }
        mark();
        finished = true;
    }
    Routine forever() {
        for (;;) {
            mark();
            co_await nextFrame();
        }
    }
};

struct RoutineTest : ::testing::Test {
    // Must stay the first member: go is created in this engine's scene and s is added to go, and
    // members are initialised in order of declaration.
    Engine engine;
    GameObject& go = engine.scene().createObject("Go");
    Stepper& s = go.addComponent<Stepper>();

    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i)
            engine.frame(dt);
    }
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenOnceAFrame) {
    frames(1);
    // The start marks frame 1 at once, frames 2 and 3 add the other two marks, and the third frame
    // only leaves the loop and sets finished.
    s.startRoutine(s.everyFrame(3));
    EXPECT_EQ(s.frames, (std::vector<std::uint64_t>{1}));
    frames(3);
    EXPECT_EQ(s.frames, (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_TRUE(s.finished);
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, WaitSecondsResumesInTheFirstFrameWhoseTimeHasCome) {
    s.startRoutine(s.waiting(0.1f, 2));  // at time 0
    frames(12);
    // 0.1 s at 0.02 s frames: frame 5 (t = 0.1), then frame 10 (t = 0.2).
    EXPECT_EQ(s.frames, (std::vector<std::uint64_t>{0, 5, 10}));
    // Compared with a tolerance because neither 0.1 nor 0.02 is exact in float.
    EXPECT_NEAR(s.times[1], 0.1f, 1e-5);
    EXPECT_TRUE(s.finished);
}

TEST_F(RoutineTest, ZeroOrShortWaitsStillYieldTheFrame) {
    // One mark at the start and one per frame: two after the first frame, four after the third.
    // Had a wait that was already over not yielded, all four marks would fall in a single step.
    s.startRoutine(s.waiting(0.0f, 3));
    frames(1, 0.5f);
    EXPECT_EQ(s.frames.size(), 2u);
    frames(2, 0.5f);
    EXPECT_EQ(s.frames.size(), 4u);
}

TEST_F(RoutineTest, StopsWhenTheObjectIsDeactivatedButNotWhenTheComponentIsDisabled) {
    // The start gives one mark, the two enabled frames two and the two disabled frames two more,
    // which makes the five expected below.
    s.startRoutine(s.forever());
    frames(2);
    s.setEnabled(false);
    frames(2);
    EXPECT_EQ(s.frames.size(), 5u);  // disabled components keep their routines
    go.setActive(false);
    frames(2);
    EXPECT_EQ(s.frames.size(), 5u);
    EXPECT_EQ(engine.routines().count(), 0u);
    go.setActive(true);  // a reactivated object does not resume what was stopped
    frames(2);
    EXPECT_EQ(s.frames.size(), 5u);
}

TEST_F(RoutineTest, StopsWhenAParentIsDeactivated) {
    GameObject& player = engine.scene().createObject("Player");
    go.transform().setParent(&player.transform());
    s.startRoutine(s.forever());
    player.setActive(false);
    frames(2);
    // The only mark is the one made by startRoutine itself, before the parent was switched off.
    EXPECT_EQ(s.frames.size(), 1u);
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, StopsWhenTheObjectIsDestroyed) {
    s.startRoutine(s.forever());
    destroy(&go);
    frames(1);  // resumed once more before the end-of-frame removal
    // From here only the engine is asked, as go and s refer to an object that has been removed.
    EXPECT_EQ(engine.routines().count(), 0u);
    EXPECT_EQ(engine.scene().objectCount(), 0u);
}

TEST_F(RoutineTest, ARoutineStartedByADyingComponentIsRefused) {
    struct LastGasp : Stepper {
        // Runs during destruction, so a routine accepted here would belong to a component that is
        // about to vanish.
        void onDestroy() override { startRoutine(forever()); }
    };
    auto& dying = go.addComponent<LastGasp>();
    // In place before destroy, so the warning is caught whichever of the following calls raises
    // it.
    log::Capture capture;
    destroy(&dying);
    frames(2);
    EXPECT_EQ(engine.routines().count(), 0u);
    EXPECT_TRUE(capture.contains(log::Level::Warning, "is being destroyed"));
}

TEST_F(RoutineTest, ARoutineMayDeactivateItsOwnObject) {
    struct SelfStopper : Behaviour {
        int steps = 0;
        // The start takes steps to 1 and the first frame takes it to 2 and 3. The last increment
        // is never reached, so the count stays 3 however many frames follow.
        Routine run() {
            ++steps;
            co_await nextFrame();
            ++steps;
            gameObject().setActive(false);
            ++steps;  // the step runs to its end; the routine is gone after it
            co_await nextFrame();
            ++steps;
        }
    };
    auto& stopper = go.addComponent<SelfStopper>();
    stopper.startRoutine(stopper.run());
    frames(3);
    EXPECT_EQ(stopper.steps, 3);
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, StopRoutineEndsOnlyTheOneNamed) {
    RoutineId a = s.startRoutine(s.forever());
    // A hundred steps keep this second routine alive well past the single frame below, so it is
    // the one still counted.
    s.startRoutine(s.everyFrame(100));
    s.stopRoutine(a);
    frames(1);
    EXPECT_EQ(engine.routines().count(), 1u);
    s.stopAllRoutines();
    // No frame is run in between: stopping takes the routine out of the count at once.
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
    go.setActive(false);
    log::Capture capture;
    RoutineId id = s.startRoutine(s.forever());
    EXPECT_FALSE(id);
    // The call to forever() is evaluated before startRoutine can refuse it, so an empty record
    // also shows that creating a routine does not run its body.
    EXPECT_TRUE(s.frames.empty());
    EXPECT_TRUE(capture.contains(log::Level::Warning, "'Go' is inactive"));
}

TEST_F(RoutineTest, AThrowingRoutineIsReportedAndEnds) {
    struct Thrower : Behaviour {
        Routine run() {
            // The wait moves the throw out of startRoutine and into a frame. The exception must
            // not escape engine.frame, or the test would end there.
            co_await nextFrame();
            throw std::runtime_error("snapped line");
        }
    };
    auto& t = go.addComponent<Thrower>();
    log::Capture capture;
    t.startRoutine(t.run());
    frames(2);
    EXPECT_TRUE(capture.contains(log::Level::Error, "snapped line"));
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, KeepsRunningWhileTheGameIsPausedBecausePauseIsAState) {
    s.startRoutine(s.forever());
    engine.setApplicationPaused(true);
    frames(3);
    // One mark from the start and one for each of the three paused frames.
    EXPECT_EQ(s.frames.size(), 4u);
}

}  // namespace
