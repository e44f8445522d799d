/*
 * Checks how scenes are registered, loaded and replaced, and how prefabs are copied into them.
 * Probes write their lifecycle calls to a shared journal, so a test can compare the order of calls
 * across a scene change. loadScene only leaves a request, which is carried out at the end of the
 * frame, while loadSceneNow switches at once unless a scene is being built. Tests therefore run a
 * frame after loadScene before they look for the new scene.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "support/Journal.h"

using namespace engine;
using testing_support::addProbe;
using testing_support::Journal;
using testing_support::only;
using testing_support::Probe;

namespace {

struct SceneTest : ::testing::Test {
    // Declared before the engine so that it is destroyed after it, since the probes in the
    // engine's scenes hold on to the journal.
    Journal journal;
    Engine engine;
    SceneTest() {
        // The builder runs on each load, not at registration, so a reload makes a new object and a
        // new probe. It captures the fixture by reference and must not outlive it.
        engine.scenes().add("Boot", 0, [&](Scene& s) { addProbe(s.createObject("Ads"), journal, "Boot"); });
        engine.scenes().add("Main", 1, [&](Scene& s) { addProbe(s.createObject("Menu"), journal, "Main"); });
        engine.scenes().add("Game", 2, [&](Scene& s) { addProbe(s.createObject("Diver"), journal, "Game"); });
    }
};

TEST_F(SceneTest, LoadsByNameOrIndexAtTheEndOfTheFrameDestroyingTheOldSceneFirst) {
    ASSERT_TRUE(engine.loadSceneNow("Boot"));
    EXPECT_EQ(engine.scene().buildIndex(), 0);
    // Lets the first frame pass so that the calls made once at the beginning are over before the
    // journal is cleared.
    engine.frame(0.02f);
    journal.clear();

    EXPECT_TRUE(loadScene(1));
    EXPECT_EQ(activeScene().name(), "Boot");  // not yet
    engine.frame(0.02f);
    EXPECT_EQ(activeScene().name(), "Main");
    EXPECT_EQ(activeScene().buildIndex(), 1);
    // The boot scene's frame ran to its end, then it went, then the menu was built.
    Journal expected = {"Boot.fixedUpdate", "Boot.update", "Boot.lateUpdate", "Boot.onDisable",
                        "Boot.onDestroy",   "Main.awake",  "Main.onEnable"};
    EXPECT_EQ(journal, expected);

    loadScene("Game");
    engine.frame(0.02f);
    EXPECT_EQ(activeScene().name(), "Game");
    EXPECT_EQ(engine::find("Menu"), nullptr);
}

TEST_F(SceneTest, AReloadBuildsFreshObjects) {
    engine.loadSceneNow("Game");
    // Refs are used because the object goes away with its scene: a Ref then tests false, where a
    // plain pointer would dangle.
    Ref<GameObject> first = engine::find("Diver");
    engine.frame(0.02f);
    loadScene(2);  // the dive scene reloads itself by index
    engine.frame(0.02f);
    Ref<GameObject> second = engine::find("Diver");
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    engine.frame(0.02f);
    // One awake from the first load and one from the reload. The count of one object below shows
    // that the old one was not left behind.
    EXPECT_EQ(only(journal, "Game.awake").size(), 2u);
    EXPECT_EQ(only(journal, "Game.start").size(), 2u);
    EXPECT_EQ(engine.scene().objectCount(), 1u);
}

TEST_F(SceneTest, UnknownScenesAndClashingRegistrationsAreRefused) {
    log::Capture capture;
    EXPECT_FALSE(loadScene("Nope"));
    EXPECT_FALSE(loadScene(7));
    EXPECT_FALSE(engine.loadSceneNow("Nope"));
    // The name is taken although index 5 is free. The next line is the reverse case, a new name on
    // a taken index.
    EXPECT_FALSE(engine.scenes().add("Game", 5, [](Scene&) {}));
    EXPECT_FALSE(engine.scenes().add("Other", 2, [](Scene&) {}));
    EXPECT_EQ(engine.scenes().names(), (std::vector<std::string>{"Boot", "Main", "Game"}));
    // One error for each of the five refused calls above.
    EXPECT_EQ(capture.texts(log::Level::Error).size(), 5u);
}

TEST_F(SceneTest, ALoadAskedForWhileASceneBuildsWaitsForTheNextFrame) {
    engine.scenes().add("Redirect", 5, [&](Scene& s) {
        s.createObject("Sign");
        engine.loadSceneNow("Main");  // must not tear down the scene under construction
    });
    // The outer load still succeeds and leaves Redirect active. The load asked for inside the
    // builder is kept until the next frame ends.
    ASSERT_TRUE(engine.loadSceneNow("Redirect"));
    EXPECT_EQ(activeScene().name(), "Redirect");
    EXPECT_NE(engine::find("Sign"), nullptr);
    engine.frame(0.02f);
    EXPECT_EQ(activeScene().name(), "Main");
}

TEST_F(SceneTest, TheLastLoadRequestOfAFrameWins) {
    loadScene("Main");
    loadScene("Game");
    engine.frame(0.02f);
    EXPECT_EQ(activeScene().name(), "Game");
    // No entry at all means that Main was never built, rather than built and replaced straight
    // away.
    EXPECT_TRUE(only(journal, "Main.").empty());
}

TEST_F(SceneTest, RoutinesAndDeferredCallsOfTheOldSceneDoNotSurviveIt) {
    struct Busy : Behaviour {
        // Points to a counter in the test body, which can still be read after the component has
        // been destroyed with its scene.
        int* steps = nullptr;
        void tick() { ++*steps; }
        Routine loop() {
            for (;;) {
                ++*steps;
                co_await nextFrame();
            }
        }
    };
    int steps = 0;
    auto& busy = engine.scene().createObject("Busy").addComponent<Busy>();
    busy.steps = &steps;
    busy.startRoutine(busy.loop());
    // Due after 0.5 s, and the 40 frames below cover 0.8 s, so a call that outlived its scene
    // would have time to show up.
    busy.invoke(&Busy::tick, 0.5f);
    loadScene("Main");
    engine.frame(0.02f);
    int atSwitch = steps;
    for (int i = 0; i < 40; ++i)
        engine.frame(0.02f);
    EXPECT_EQ(steps, atSwitch);
    EXPECT_EQ(engine.routines().count(), 0u);
}

struct Fish : Behaviour {
    std::string seenTail;
    // Records whether the child can be found at this moment, which reveals if awake ran before the
    // copy was complete.
    void awake() override {
        Transform* tail = transform().find("Tail");
        seenTail = tail ? tail->gameObject().name() : "none";
    }
};

Prefab fishTemplate() {
    Prefab p;
    p.name = "SeaBass";
    p.position = {0, -5, 0};
    p.build = [](GameObject& root) {
        root.addComponent<Fish>();  // before its child exists: creation waits for the whole copy
        engine::createObject("Tail", &root.transform()).transform().setLocalPosition({0, 0, -0.5f});
    };
    return p;
}

TEST_F(SceneTest, PrefabsBuildAFreshCopyAtAPoseAndCreateItOnceComplete) {
    Prefab prefab = fishTemplate();
    Transform& fishes = engine.scene().createObject("Fishes").transform();
    // The parent is set far off the origin, so a pose taken as local to it would be 100 units out.
    fishes.setPosition({100, 0, 0});

    // The given pose is in world space. The quarter turn about y carries the tail's offset from
    // (0, 0, -0.5) to (-0.5, 0, 0), so the tail is expected at (0.5, 2, 3).
    Fish* a = instantiate<Fish>(prefab, {1, 2, 3}, euler(0, 90, 0), &fishes);
    // Without a pose or parent, the copy takes the position stored in the prefab.
    Fish* b = instantiate<Fish>(prefab);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->seenTail, "Tail");
    EXPECT_EQ(a->transform().parent(), &fishes);
    EXPECT_NEAR(distance(a->transform().position(), Vec3(1, 2, 3)), 0.0f, 1e-4f);
    EXPECT_NEAR(distance(a->transform().find("Tail")->position(), Vec3(0.5f, 2, 3)), 0.0f, 1e-4f);
    EXPECT_NEAR(distance(b->transform().position(), prefab.position), 0.0f, 1e-4f);
    EXPECT_EQ(b->gameObject().name(), "SeaBass");

    log::Capture capture;
    // Asking for a component that the template does not add gives null and an error, not a
    // half-usable copy.
    EXPECT_EQ(instantiate<Probe>(prefab), nullptr);
    EXPECT_TRUE(capture.contains(log::Level::Error, "template 'SeaBass' has no"));
}

TEST(PrefabLibrary, FindsByNameAndRefusesDuplicates) {
    PrefabLibrary library;
    EXPECT_TRUE(library.add(fishTemplate()));
    log::Capture capture;
    // A second, separately built template, so it is refused for its name and not for being the
    // same object.
    EXPECT_FALSE(library.add(fishTemplate()));
    ASSERT_NE(library.find("SeaBass"), nullptr);
    EXPECT_EQ(library.find("Orata"), nullptr);
    EXPECT_TRUE(capture.contains(log::Level::Error, "defined twice"));
}

}  // namespace
