// Random creation, destruction, activation, reparenting, routines and deferred calls, many of them made
// from inside the callbacks they disturb. Run under the sanitizers this is where a dangling pointer in
// the lifecycle would show; the invariants below catch a lifecycle that loses track of its state.
#include <gtest/gtest.h>

#include <random>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

struct World;

// Every callback except the two counters may call back into World::act, so a change can land while
// the engine is still running the callback that made it.
struct Agent : Behaviour {
    explicit Agent(World& w) : world(&w) {}
    // Not owned. onDestroy still reads it, so the World must live longer than the last agent.
    World* world;
    // Together with disables this gives the agent's state: equal counts mean disabled, one more
    // enable means enabled.
    int enables = 0;
    int disables = 0;
    bool destroyed = false;

    void awake() override;
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;
    void poke();
    Routine wander();
};

// One generator drives the choices of the test loop and of the agents alike, so a seed replays the
// same run only while callbacks come in the same order. An extra pick anywhere shifts all later
// ones.
struct World {
    explicit World(unsigned seed) : rng(seed) {}
    std::mt19937 rng;
    // Handles, not owners: a Ref that has come to test false is dropped by the next any().
    std::vector<Ref<GameObject>> objects;
    int destroyedAgents = 0;

    // Gives 0 to n - 1, so pick(4) == 0 holds one time in four. n must be at least 1, which is why
    // any() tests for an empty list first.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    // Prunes dead handles before drawing, so the result comes from a Ref that tested true. Null
    // means no object is left, and callers must check for it.
    GameObject* any() {
        std::erase_if(objects, [](const Ref<GameObject>& r) { return !r; });
        return objects.empty()
                   ? nullptr
                   : objects[static_cast<std::size_t>(pick(static_cast<int>(objects.size())))].get();
    }
    void spawn() {
        GameObject* parent = pick(3) == 0 ? nullptr : any();
        GameObject& go = createObject("Agent", parent ? &parent->transform() : nullptr);
        // Listed before its agents are added, so that a change made from inside addComponent can
        // already pick the new object.
        objects.emplace_back(go);
        go.addComponent<Agent>(*this);
        // One object in four gets a second agent, so the checks must look at all agents of an
        // object and not just the first.
        if (pick(4) == 0) go.addComponent<Agent>(*this);
    }
    // One random change to the world.
    void act() {
        // Drawn before the case is chosen, and null once the world is empty. Spawning does not
        // need it, so the world can fill up again.
        GameObject* go = any();
        switch (pick(9)) {
            case 0:
            case 1:
                spawn();
                break;
            case 2:
                // At 0.02 s a frame, a delay of 0.05 s spans more than two frames, in which the
                // doomed object can still be picked and changed.
                if (go) destroy(go, pick(2) == 0 ? 0.0f : 0.05f);
                break;
            case 3:
                if (go) go->setActive(!go->activeSelf());
                break;
            case 4:
                if (go) {
                    // This may draw go itself or something below it; setParent refuses both, so
                    // the hierarchy stays free of cycles.
                    GameObject* other = any();
                    go->transform().setParent(other && pick(4) != 0 ? &other->transform() : nullptr,
                                              pick(2) == 0);
                }
                break;
            case 5:
                if (go) {
                    if (auto* a = go->getComponent<Agent>()) a->setEnabled(!a->enabled());
                }
                break;
            case 6:
                if (go) {
                    // Only the object's activity is asked for; the agent itself may be disabled
                    // when its routine starts.
                    if (auto* a = go->getComponent<Agent>(); a && go->activeInHierarchy())
                        a->startRoutine(a->wander());
                }
                break;
            case 7:
                if (go) {
                    if (auto* a = go->getComponent<Agent>())
                        a->invoke(&Agent::poke, pick(2) == 0 ? 0.0f : 0.03f);
                }
                break;
            case 8:
                if (go) {
                    // Takes away one agent and leaves the object, so later getComponent calls may
                    // find none.
                    if (auto* a = go->getComponent<Agent>()) destroy(a);
                }
                break;
        }
    }
};

void Agent::awake() {
    if (world->pick(20) == 0) world->act();
}
void Agent::update() {
    if (world->pick(10) == 0) world->act();
}
void Agent::lateUpdate() {
    if (world->pick(30) == 0) world->act();
}
// The flag and the count are set before act(), so whatever that change sets off already sees this
// agent as destroyed.
void Agent::onDestroy() {
    destroyed = true;
    ++world->destroyedAgents;
    if (world->pick(10) == 0) world->act();
}
void Agent::poke() {
    if (world->pick(3) == 0) world->act();
}
Routine Agent::wander() {
    for (int i = 0; i < 5; ++i) {
        // The change may strike this very agent or its object before the routine reaches its
        // co_await.
        if (world->pick(4) == 0) world->act();
        if (world->pick(2) == 0) {
            co_await nextFrame();
        } else {
            co_await waitSeconds(0.03f);
        }
    }
}

// Meant to run between frames, not inside a callback. It walks down from the roots and compares
// each object's activity with its own flag and its parent's.
void checkInvariants(Scene& scene) {
    for (Transform* root : scene.roots()) {
        EXPECT_EQ(root->parent(), nullptr);
        root->gameObject().visitDepthFirst(true, [&](const GameObject& go) {
            const Transform* parent = go.transform().parent();
            bool expected = go.activeSelf() && (!parent || parent->gameObject().activeInHierarchy());
            EXPECT_EQ(go.activeInHierarchy(), expected) << go.name();
            for (Agent* a : go.getComponents<Agent>()) {
                EXPECT_FALSE(a->destroyed);
                // An implication in one direction: an agent that reports itself active must be
                // enabled on an active object, but the reverse is not demanded.
                EXPECT_TRUE(!a->isActiveAndEnabled() || (a->enabled() && go.activeInHierarchy()));
                // With the next check this allows two values only: after 3 enables, 2 or 3
                // disables.
                EXPECT_LE(a->disables, a->enables);
                EXPECT_GE(a->disables, a->enables - 1);
                // Not on an active object: every onEnable has had its onDisable.
                EXPECT_TRUE(go.activeInHierarchy() || a->enables == a->disables);
            }
            return true;
        });
    }
}

class Stress : public ::testing::TestWithParam<unsigned> {};

TEST_P(Stress, RandomChangesFromInsideCallbacksKeepTheLifecycleConsistent) {
    log::setStderrEnabled(false);  // inactive-object warnings are expected by the thousand
    {
        World world(GetParam());  // outlives the engine: agents still act while it tears down
        Engine engine;
        for (int i = 0; i < 30; ++i)
            world.spawn();
        // 400 frames of 0.02 s are 8 simulated seconds, with 2000 changes from outside on top of
        // those the agents make.
        for (int frame = 0; frame < 400; ++frame) {
            for (int i = 0; i < 5; ++i)
                world.act();
            engine.frame(0.02f);
            checkInvariants(engine.scene());
            // EXPECT does not stop the test, so without this the first broken frame would be
            // buried under repeats from later ones.
            if (::testing::Test::HasFailure()) break;
        }
        // Read while the engine still lives, so agents destroyed by its teardown cannot satisfy
        // it.
        EXPECT_GT(world.destroyedAgents, 0);
        EXPECT_GT(engine.scene().objectCount(), 0u);
    }
    // Comes after the inner block so that the teardown is silenced too.
    log::setStderrEnabled(true);
}

// Range leaves out its end: the seeds are 1 to 8.
INSTANTIATE_TEST_SUITE_P(Lifecycle, Stress, ::testing::Range(1u, 9u));

}  // namespace
