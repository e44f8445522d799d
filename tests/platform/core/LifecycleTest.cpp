/*
 * Pins down the order in which components are created, enabled, started, ticked, disabled and
 * destroyed. Probes write their name and the callback to a shared journal, and tests compare that
 * journal with an exact list, so an extra or misplaced call fails as surely as a lost one. Some
 * tests build a registered scene, where activation waits until the build is over; others add
 * objects straight to the engine's current scene, where it happens at once. Hooks on the probes
 * let a test act from inside a callback.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/Journal.h"

using namespace engine;
using testing_support::addProbe;
using testing_support::Journal;
using testing_support::only;
using testing_support::Probe;

namespace {

struct LifecycleTest : ::testing::Test {
    Journal journal;  // outlives the engine, which still writes to it while tearing down
    Engine engine;
};

TEST_F(LifecycleTest, SceneLoadCreatesEverythingBeforeAnyFirstActivation) {
    engine.scenes().add("Level", 0, [&](Scene& s) {
        auto& a = s.createObject("A");
        addProbe(a, journal, "A");
        auto& b = s.createObject("B", &a.transform());
        addProbe(b, journal, "B");
        // Created after A's component was added, yet A's awake must be able to find it.
        s.createObject("LateComer");
        journal.push_back("built");
    });
    engine.loadSceneNow("Level");
    engine.frame(0.02f);
    // Creation goes object by object, awake directly followed by onEnable, whereas start and the
    // ticks go phase by phase across all objects. A frame of 0.02 contains one fixed tick, which
    // comes before update.
    Journal firstFrame = {"built",    "A.awake",      "A.onEnable",    "B.awake",       "B.onEnable",
                          "A.start",  "B.start",      "A.fixedUpdate", "B.fixedUpdate", "A.update",
                          "B.update", "A.lateUpdate", "B.lateUpdate"};
    EXPECT_EQ(journal, firstFrame);
}

TEST_F(LifecycleTest, AwakeDuringASceneBuildSeesTheWholeScene) {
    bool found = false;
    engine.scenes().add("Level", 0, [&](Scene& s) {
        auto& manager = s.createObject("Manager");
        // The hook is installed while the scene is being built and runs after the build, so it can
        // find Canvas although that is created on the next line.
        addProbe(manager, journal, "M").onAwake = [&](Probe&) { found = engine::find("Canvas") != nullptr; };
        s.createObject("Canvas");
    });
    engine.loadSceneNow("Level");
    EXPECT_TRUE(found);
}

// A manager hides its windows while it is created; what the windows hold is created only when shown.
TEST_F(LifecycleTest, ObjectsHiddenDuringTheLoadAreCreatedWhenFirstShown) {
    GameObject* menu = nullptr;
    engine.scenes().add("Level", 0, [&](Scene& s) {
        // The lambda captures the pointer by reference. It is still null here and is set on the
        // next line, before the hook runs at the end of the build.
        addProbe(s.createObject("Manager"), journal, "M").onAwake = [&](Probe&) { menu->setActive(false); };
        menu = &s.createObject("PauseMenu");
        addProbe(*menu, journal, "Menu");
        auto& shop = s.createObject("ShopWindow");
        addProbe(shop, journal, "Shop");
        shop.setActive(false);  // hidden by the scene's author
    });
    engine.loadSceneNow("Level");
    engine.frame(0.02f);
    // Hiding it from the manager's awake comes early enough: the menu's own awake has not run yet
    // and must not follow while it is hidden.
    EXPECT_TRUE(only(journal, "Menu.").empty());
    EXPECT_TRUE(only(journal, "Shop.").empty());
    menu->setActive(true);
    // Showing an object creates it immediately, within setActive. Its start is not in the list
    // because no frame has run since.
    EXPECT_EQ(only(journal, "Menu."), (Journal{"Menu.awake", "Menu.onEnable"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringAFrameStartsBeforeItsFirstTick) {
    auto& host = engine.scene().createObject("Host");
    Probe& spawner = addProbe(host, journal, "S");
    spawner.onUpdate = [&](Probe& self) {
        // The test on the frame number makes the hook add a single probe; without it a new one
        // would appear in each update.
        if (engine.frameCount() == 2) addProbe(self.gameObject(), journal, "N");
    };
    engine.frame(0.02f);
    engine.frame(0.02f);
    engine.frame(0.02f);
    Journal n = only(journal, "N.");
    // Added in frame 2's update: created at once, started before frame 2's late tick, its first tick.
    Journal expected = {"N.awake",       "N.onEnable", "N.start",     "N.lateUpdate",
                        "N.fixedUpdate", "N.update",   "N.lateUpdate"};
    EXPECT_EQ(n, expected);
}

TEST_F(LifecycleTest, InactiveObjectsWaitForActivationToBeCreated) {
    auto& parent = engine.scene().createObject("Parent");
    parent.setActive(false);
    auto& child = engine.scene().createObject("Child", &parent.transform());
    addProbe(child, journal, "C");
    engine.frame(0.02f);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag is untouched by its parent: it is active by itself but not in the
    // hierarchy, and the second decides whether it gets created.
    EXPECT_TRUE(child.activeSelf());

    parent.setActive(true);
    engine.frame(0.02f);
    Journal expected = {"C.awake", "C.onEnable", "C.start", "C.fixedUpdate", "C.update", "C.lateUpdate"};
    EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, DisablingStopsTicksAndStartWaitsForTheFirstEnable) {
    auto& go = engine.scene().createObject("Go");
    Probe& p = addProbe(go, journal, "P");
    // The probe was created and enabled as soon as it was added, so this yields onDisable. The
    // frame that follows adds neither start nor ticks.
    p.setEnabled(false);
    engine.frame(0.02f);
    Journal expected = {"P.awake", "P.onEnable", "P.onDisable"};
    EXPECT_EQ(journal, expected);
    EXPECT_FALSE(p.isActiveAndEnabled());

    journal.clear();
    p.setEnabled(true);
    engine.frame(0.02f);
    // Switching off and on between frames is reported both ways, but start is not repeated; it
    // runs once in a component's life.
    p.setEnabled(false);
    p.setEnabled(true);
    engine.frame(0.02f);
    expected = {"P.onEnable",  "P.start",    "P.fixedUpdate", "P.update", "P.lateUpdate",
                "P.onDisable", "P.onEnable", "P.fixedUpdate", "P.update", "P.lateUpdate"};
    EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesItsSubtreeAndReactivatingEnablesIt) {
    auto& root = engine.scene().createObject("Root");
    auto& leaf = engine.scene().createObject("Leaf", &root.transform());
    addProbe(root, journal, "R");
    addProbe(leaf, journal, "L");
    engine.frame(0.02f);
    journal.clear();

    root.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    leaf.setActive(false);  // already inactive through its parent: no second onDisable
    // The root's return wakes the root alone, since the leaf's own flag was cleared meanwhile. The
    // leaf's onEnable comes with its own setActive on the next line.
    root.setActive(true);
    leaf.setActive(true);
    Journal expected = {"R.onDisable", "L.onDisable", "R.onEnable", "L.onEnable"};
    EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, DestroyRemovesAtTheEndOfTheFrameAndOnlyCreatedComponentsHearOnDestroy) {
    auto& go = engine.scene().createObject("Go");
    // Destroying from within update does not cut the frame short: lateUpdate still runs, and
    // onDisable and onDestroy follow at the end.
    addProbe(go, journal, "P").onUpdate = [&](Probe& self) { destroy(&self.gameObject()); };
    auto& sleeping = engine.scene().createObject("Sleeping", &go.transform());
    sleeping.setActive(false);
    // Its object is inactive before the probe is added, so Z never awakes and is owed no
    // onDestroy. It still goes with its parent, which is why the object count ends at 0.
    addProbe(sleeping, journal, "Z");
    engine.frame(0.02f);
    Journal expected = {"P.awake",  "P.onEnable",   "P.start",     "P.fixedUpdate",
                        "P.update", "P.lateUpdate", "P.onDisable", "P.onDestroy"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(engine.scene().objectCount(), 0u);
}

TEST_F(LifecycleTest, ApplicationPauseAndFocusReachEveryLiveComponent) {
    auto& a = engine.scene().createObject("A");
    addProbe(a, journal, "A");
    auto& b = engine.scene().createObject("B");
    // A disabled component gets neither pause nor focus messages, so B is absent from the expected
    // list.
    addProbe(b, journal, "B").setEnabled(false);
    // Drops the creation entries, leaving just the four application events to compare.
    journal.clear();
    engine.setApplicationPaused(true);
    engine.setApplicationFocus(false);
    engine.setApplicationFocus(true);
    engine.setApplicationPaused(false);
    Journal expected = {"A.pause", "A.blur", "A.focus", "A.resume"};
    EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, AThrowingComponentIsReportedAndTheOthersStillTick) {
    struct Faulty : Behaviour {
        void update() override { throw std::runtime_error("boom"); }
    };
    auto& go = engine.scene().createObject("Go");
    go.addComponent<Faulty>();
    // Added after the faulty component on the same object, so it is next in line and would miss
    // its tick if the exception escaped the loop.
    addProbe(go, journal, "P");
    log::Capture capture;
    engine.frame(0.02f);
    EXPECT_TRUE(capture.contains(log::Level::Error, "update on 'Go' threw: boom"));
    EXPECT_EQ(only(journal, "P.update").size(), 1u);
}

}  // namespace

namespace {

// Components without a tick of their own drop out of that tick; the ones that tick keep their order,
// and one that only ticks late is still called late, never earlier.
TEST_F(LifecycleTest, ComponentsWithoutATickLeaveItAndTheRestKeepTheirOrder) {
    // Overrides nothing, so it has no tick to be called for.
    struct Still : Behaviour {};
    struct Late : Behaviour {
        Journal* j = nullptr;
        void lateUpdate() override { j->push_back("late.lateUpdate"); }
    };
    engine.scenes().add("Level", 0, [](Scene&) {});
    engine.loadSceneNow("Level");
    GameObject& a = createObject("A");
    a.addComponent<Still>();
    addProbe(a, journal, "A");
    GameObject& b = createObject("B");
    b.addComponent<Late>().j = &journal;
    b.addComponent<Still>();
    addProbe(b, journal, "B");
    engine.frame(0.02f);
    // Two frames run first, so that the late additions and the removal below change tick lists
    // already in use.
    engine.frame(0.02f);
    journal.clear();
    createObject("C").addComponent<Still>();
    addProbe(createObject("D"), journal, "D");
    // Removal waits for the end of the next frame, so A still ticks once more, and firstFrame
    // lists it while oneFrame does not.
    destroy(&a);
    engine.frame(0.02f);
    engine.frame(0.02f);
    Journal ticks;
    for (const std::string& e : journal)
        if (e.ends_with("pdate")) ticks.push_back(e);
    // The late component comes before B's probe because it was added to the object first; D
    // follows, having been created last.
    const Journal oneFrame = {"B.fixedUpdate",   "D.fixedUpdate", "B.update",    "D.update",
                              "late.lateUpdate", "B.lateUpdate",  "D.lateUpdate"};
    const Journal firstFrame = {"A.fixedUpdate", "B.fixedUpdate", "D.fixedUpdate", "A.update",
                                "B.update",      "D.update",      "A.lateUpdate",  "late.lateUpdate",
                                "B.lateUpdate",  "D.lateUpdate"};
    Journal expected = firstFrame;
    expected.insert(expected.end(), oneFrame.begin(), oneFrame.end());
    EXPECT_EQ(ticks, expected);
}

}  // namespace
