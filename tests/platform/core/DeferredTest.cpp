/*
 * Exercises calls that a component schedules on itself for later: when they run, in what order,
 * how they are cancelled and when they are dropped. The test component notes its method name and
 * the frame number in a list, and the fixture advances the engine in steps of 0.1 seconds.
 * Scheduling only queues a call; a later frame runs it.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

struct Caller : Behaviour {
    std::vector<std::string> calls;
    void first() { calls.push_back("first@" + std::to_string(engine::frameCount())); }
    void second() { calls.push_back("second@" + std::to_string(engine::frameCount())); }
    void again() {
        calls.push_back("again@" + std::to_string(engine::frameCount()));
        // Schedules itself while it is being run, the case that could trap a queue in an endless
        // loop.
        invoke(&Caller::again, 0.0f);
    }
};

struct DeferredTest : ::testing::Test {
    Engine engine;
    // The reference members are initialised in declaration order, so the engine must stay first
    // and the object before its component.
    GameObject& go = engine.scene().createObject("Go");
    Caller& c = go.addComponent<Caller>();
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(0.1f);
    }
};

TEST_F(DeferredTest, CallsRunWhenTheirDelayIsOverInDueOrder) {
    // Queued in the reverse of due order. With steps of 0.1, the delay of 0.25 is first covered at
    // 0.3, in frame 3.
    c.invoke(&Caller::second, 0.25f);
    c.invoke(&Caller::first, 0.1f);
    EXPECT_TRUE(c.isInvoking(&Caller::first));
    frames(4);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"first@1", "second@3"}));
    EXPECT_FALSE(c.isInvoking());
}

TEST_F(DeferredTest, CancellingOneMethodKeepsTheOthers) {
    c.invoke(&Caller::first, 0.1f);
    c.invoke(&Caller::second, 0.1f);
    c.cancelInvoke(&Caller::first);
    EXPECT_FALSE(c.isInvoking(&Caller::first));
    EXPECT_TRUE(c.isInvoking(&Caller::second));
    frames(2);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"second@1"}));
    c.invoke(&Caller::first, 0.1f);
    // Without a method it clears all pending calls of the component, so the list keeps its one
    // earlier entry.
    c.cancelInvoke();
    frames(2);
    EXPECT_EQ(c.calls.size(), 1u);
}

TEST_F(DeferredTest, DroppedWhenTheComponentIsDestroyed) {
    struct Counter : Behaviour {
        // The count lives outside the component, so it can still be read once the component is
        // destroyed.
        int* count = nullptr;
        void hit() { ++*count; }
    };
    int kept = 0, dropped = 0;
    auto& keeper = go.addComponent<Counter>();
    keeper.count = &kept;
    auto& doomed = engine.scene().createObject("Doomed").addComponent<Counter>();
    doomed.count = &dropped;
    keeper.invoke(&Counter::hit, 0.3f);
    doomed.invoke(&Counter::hit, 0.3f);
    destroy(&doomed.gameObject());
    // Five steps reach 0.5, well past the 0.3 delay, so a call that survived would have run.
    frames(5);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(dropped, 0);
}

TEST_F(DeferredTest, RunEvenWhenTheComponentIsDisabled) {
    c.invoke(&Caller::first, 0.1f);
    c.setEnabled(false);
    frames(1);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"first@1"}));
}

TEST_F(DeferredTest, ACallThatReschedulesItselfWaitsForTheNextFrame) {
    c.invoke(&Caller::again, 0.0f);
    // Zero delay means once per frame: three frames give three calls, not an unbounded run within
    // the first.
    frames(3);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"again@1", "again@2", "again@3"}));
}

TEST_F(DeferredTest, AMethodOfAnotherClassIsRefused) {
    struct Other : Behaviour {
        void ping() {}
    };
    log::Capture capture;
    // This compiles, so the mismatch is caught at run time: an error is logged and nothing is
    // queued.
    c.invoke(&Other::ping, 0.0f);
    EXPECT_FALSE(c.isInvoking());
    EXPECT_TRUE(capture.contains(log::Level::Error, "names a method of another class"));
}

}  // namespace
