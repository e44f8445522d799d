/*
 * Tests the life of the physics world around the simulation itself: scene loads, the game's
 * runner, objects switched on and off, and the order in which engine and physics come and go. Most
 * tests let a ball drop and read its resting height or its Recorder, or cast a ray to see whether
 * a collider is in the world. The last test changes objects at random from inside contact
 * callbacks, then replays what each surviving ball heard to check that begin, continue and end
 * calls fit together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "Support.h"
#include "platform/app/Run.h"
#include "support/GameGlobals.h"

using namespace physics_test;

namespace {

TEST(PhysicsWorld, ASceneLoadBuildsAFreshWorld) {
    World w;
    int built = 0;
    // The builder runs on each load of the scene, and `built` counts the runs.
    w.engine.scenes().add("Reef", 0, [&](Scene& s) {
        ++built;
        GameObject& floor = s.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>(Vec3(10, 1, 10));
        GameObject& ball = s.createObject("Ball");
        ball.transform().setPosition({0, 2, 0});
        ball.addComponent<SphereCollider>(0.5f);
        ball.addComponent<Rigidbody>();
        ball.addComponent<Recorder>();
    });
    w.engine.scenes().add("Open", 1, [](Scene& s) { s.createObject("Nothing"); });
    w.box("Left over", {10, 0, 0});

    w.engine.loadSceneNow("Reef");
    // Reef's floor reaches only to x = 5, so at x = 10 the old box is the one thing this line
    // could have met.
    EXPECT_FALSE(
        physics::linecast({10, 0.2f, 0}, {10, -0.2f, 0}, layers::kAll));  // the old scene's box is gone
    w.frames(60);
    // Kept as a Ref across the load, so that it can be asked later whether the recorder still
    // exists.
    Ref<Recorder> first = find("Ball")->getComponent<Recorder>();
    EXPECT_EQ(first->count("enter Floor"), 1);

    loadScene("Open");
    w.frames(1);
    EXPECT_FALSE(first);
    // Reef's floor lay right under this ray, so a hit would mean the old world had survived.
    EXPECT_FALSE(physics::raycast({0, 10, 0}, axis::down));

    loadScene("Reef");
    w.frames(60);
    EXPECT_EQ(built, 2);
    auto* again = find("Ball")->getComponent<Recorder>();
    EXPECT_EQ(again->calls.front(), "enter Floor");
    // The prefix matches an enter with anything. The new recorder began empty, so the landing from
    // the first load is not counted.
    EXPECT_EQ(again->count("enter"), 1);
    // At rest the centre is one radius above the floor's top at height 0.
    EXPECT_NEAR(find("Ball")->transform().position().y, 0.5f, 0.02f);
}

TEST(PhysicsWorld, TheGamesRunnerInstallsPhysics) {
    const testing_support::GameGlobals globals;
    // A local class cannot use the test's automatic variables, so the height goes through a
    // static. It is set anew on the next line because a static's initialiser runs once per
    // process, and -100 fails the check if nothing ever lands.
    static float landedAt;
    landedAt = -100.0f;
    struct Lander : Behaviour {
        void onCollisionEnter(const Collision&) override { landedAt = transform().position().y; }
    };
    app::Options options;
    options.headless = true;
    options.scene = "Drop";
    options.frames = 60;
    options.seed = 1;
    // Preferences go to the test's temporary directory.
    options.prefsPath = (std::filesystem::path(::testing::TempDir()) / "physics-run.json").string();
    int code = app::run(options, [](SceneRegistry& scenes) {
        scenes.add("Drop", 0, [](Scene& s) {
            // The floor is left at the origin, so its top is at 0.5 and a ball of radius 0.5
            // touches it with its centre at 1.
            s.createObject("Floor").addComponent<BoxCollider>(Vec3(10, 1, 10));
            GameObject& ball = s.createObject("Ball");
            ball.transform().setPosition({0, 2, 0});
            ball.addComponent<SphereCollider>(0.5f);
            ball.addComponent<Rigidbody>();
            ball.addComponent<Lander>();
        });
    });
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(landedAt, 1.0f, 0.1f);
}

TEST(PhysicsWorld, CollidersEnterWithTheirObjectsAndLeaveWhenDisabledOrDestroyed) {
    World w;
    auto& rock = w.box("Rock", {0, 0, 0});
    // No frame runs between a switch and the next ray, so queries must see the change at once and
    // not after the next step.
    auto hits = [] { return physics::raycast({0, 5, 0}, axis::down).has_value(); };
    EXPECT_TRUE(hits());
    rock.setActive(false);
    EXPECT_FALSE(hits());
    rock.setActive(true);
    EXPECT_TRUE(hits());
    destroy(&rock);
    EXPECT_TRUE(hits());  // it stays until the end of the frame
    w.frames(1);
    EXPECT_FALSE(hits());

    GameObject& later = w.object("Later", {0, 0, 0});
    later.setActive(false);
    // Added while its object is inactive, so it must stay out of the world until the object is
    // switched on.
    later.addComponent<SphereCollider>(1.0f);
    EXPECT_FALSE(hits());
    later.setActive(true);
    EXPECT_TRUE(hits());
}

TEST(PhysicsWorld, PhysicsInstalledAfterObjectsExistTakesThemIn) {
    Engine engine;
    GameObject& floor = engine.scene().createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>(Vec3(10, 1, 10));
    GameObject& ball = engine.scene().createObject("Ball");
    ball.transform().setPosition({0, 1, 0});
    ball.addComponent<SphereCollider>(0.5f);
    ball.addComponent<Rigidbody>();
    // Floor and ball already exist here. The ball comes to rest at 0.5 only if both were taken in,
    // its body included.
    Physics physics(engine);
    for (int i = 0; i < 60; ++i)
        engine.frame(0.02f);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
}

TEST(PhysicsWorld, EngineAndPhysicsMayGoInEitherOrder) {
    {
        // Both are held by pointers so that the engine can be destroyed while physics is still
        // alive.
        auto engine = std::make_unique<Engine>();
        auto physics = std::make_unique<Physics>(*engine);
        engine->scene().createObject("Ball").addComponent<SphereCollider>();
        engine->frame(0.02f);
        engine.reset();  // the engine first: physics hears of it and lets go
        EXPECT_EQ(physics->world(), nullptr);
    }
    {
        Engine engine;
        auto physics = std::make_unique<Physics>(engine);
        auto& ball = engine.scene().createObject("Ball");
        ball.addComponent<SphereCollider>();
        auto& rb = ball.addComponent<Rigidbody>();
        engine.frame(0.02f);
        physics.reset();  // physics first: the bodies go quiet, the loop goes on
        EXPECT_EQ(Physics::of(engine), nullptr);
        // With no world left to step the body, the velocity written must be the one read back
        // after a frame.
        rb.setVelocity({1, 0, 0});
        engine.frame(0.02f);
        EXPECT_EQ(rb.velocity(), Vec3(1, 0, 0));
    }
}

// Contact callbacks that destroy, disable, reparent, retype and rescale what they touch, at random,
// in a crowd of falling bodies: nothing dangles (the sanitizer build watches) and every contact that
// began and was not cut short ends once.
class Turmoil : public ::testing::TestWithParam<unsigned> {};

TEST_P(Turmoil, CallbacksThatChangeTheWorldMidDispatchAreSafe) {
    World w;
    // One generator serves every callback, so what a callback draws depends on how many ran before
    // it. The seed repeats a run as long as the calls come in the same order.
    std::mt19937 rng(GetParam());
    w.box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& bowl = w.object("Bowl", {0, 0, 0});
    w.object("Wall", {0, 1, 10.5f}, &bowl.transform()).addComponent<BoxCollider>(Vec3(20, 2, 1));
    auto& crowd = w.object("Crowd", {0, 0, 0});
    std::vector<Ref<GameObject>> balls;
    for (int i = 0; i < 60; ++i) {
        // Columns are 1 m apart and rows 0.6 m, more than the 0.5 m diameter, so no two balls
        // start in contact. Ball59, for example, starts at (-1, 5.2, 2).
        auto& ball = w.sphere("Ball" + std::to_string(i),
                              {static_cast<float>(i % 8) - 4.0f, 1.0f + 0.6f * static_cast<float>(i / 8),
                               static_cast<float>(i % 5) - 2.0f},
                              0.25f);
        // The remainders overlap on purpose of variety: 20 balls hang under the crowd, 9 are
        // triggers and 6 are kinematic, and Ball0 is all three.
        if (i % 3 == 0) ball.transform().setParent(&crowd.transform());
        if (i % 7 == 0) ball.getComponent<SphereCollider>()->setTrigger(true);
        World::body(ball, i % 11 == 0);
        auto& rec = World::record(ball);
        // The owner is captured as a Ref by value, since an earlier callback may have destroyed it
        // and the loop's own reference ends with its iteration.
        rec.onEnter = [&, self = Ref<GameObject>(ball)](const Collision& c) {
            GameObject* me = self.get();
            if (!me) return;
            const bool ball = c.gameObject->name().rfind("Ball", 0) == 0;  // the floor stays
            // Values 0 to 8 each change something and 9 to 19 do nothing, so a little over half of
            // the contacts begin undisturbed.
            switch (rng() % 20) {
                case 0:
                    if (ball) destroy(c.gameObject);
                    break;
                case 1:
                    destroy(me);
                    break;
                case 2:
                    me->setActive(false);
                    break;
                case 3:
                    // The body is looked up afresh and may be absent, because case 7 destroys
                    // bodies.
                    if (auto* rb = me->getComponent<Rigidbody>()) rb->setKinematic(!rb->isKinematic());
                    break;
                case 4:
                    if (auto* rb = me->getComponent<Rigidbody>()) rb->setDetectCollisions(false);
                    break;
                case 5:
                    me->transform().setParent(&c.collider->transform());
                    break;
                case 6:
                    // Gives a radius of 0.1, 0.2, 0.3 or 0.4 while the contact that caused the
                    // call is still being reported.
                    me->getComponent<SphereCollider>()->setRadius(0.1f +
                                                                  0.1f * static_cast<float>(rng() % 4));
                    break;
                case 7:
                    if (auto* rb = c.rigidbody) destroy(rb);
                    break;
                case 8:
                    if (ball) c.collider->setEnabled(false);
                    break;
                default:
                    break;
            }
        };
        rec.onStay = [&, self = Ref<GameObject>(ball)](const Collision& c) {
            // Layers 8 to 10 are dealt out while pairs touch, and the next line switches collision
            // between 8 and 9, so a running contact can lose its permission to exist.
            if (rng() % 50 == 0 && self) self->setLayer(static_cast<int>(rng() % 3) + 8);
            if (rng() % 80 == 0) physics::ignoreLayerCollision(8, 9, rng() % 2 == 0);
            EXPECT_NE(c.collider, nullptr);
            EXPECT_NE(c.gameObject, nullptr);
        };
        balls.emplace_back(ball);
    }
    for (int i = 0; i < 150; ++i) {
        // Moving the parents moves the colliders below them without touching their own transforms.
        // The bowl grows from 1 to 2.25 by frame 125 and carries its wall outwards.
        if (i % 10 == 0) crowd.transform().translate({0.05f, 0, 0}, Space::World);
        if (i % 25 == 0) bowl.transform().setLocalScale(Vec3(1.0f + 0.01f * static_cast<float>(i)));
        w.frames(1);
        (void)physics::raycast({0, 10, 0}, axis::down);
    }
    // Per pair of colliders, what a ball heard reads: begin, continue..., end, begin, ... Triggers say
    // only the other side, so for them no more ends than beginnings.
    int alive = 0, heard = 0;
    // A destroyed ball took its recorder with it, so only the survivors can be replayed.
    for (const auto& b : balls) {
        if (!b) continue;
        ++alive;
        const Recorder& rec = *b->getComponent<Recorder>();
        // Holds the pairs now in contact: an enter must be new, and a stay or exit must find its
        // pair. Pairs left over at the end are accepted, since they may still be touching or have
        // been cut short.
        std::set<std::string> open;
        for (const std::string& call : rec.pairs) {
            ++heard;
            // "enter Ball3|Floor" splits into the kind "enter" and the pair "Ball3|Floor".
            std::string kind = call.substr(0, call.find(' '));
            std::string pair = call.substr(call.find(' ') + 1);
            if (kind == "enter") {
                EXPECT_TRUE(open.insert(pair).second) << b->name() << ": " << call;
            } else if (kind == "stay") {
                EXPECT_TRUE(open.count(pair)) << b->name() << ": " << call;
            } else {
                EXPECT_EQ(open.erase(pair), 1u) << b->name() << ": " << call;
            }
        }
        std::map<std::string, int> inside;
        for (const std::string& call : rec.calls) {
            if (call.rfind("trigger", 0) != 0) continue;
            int& n = inside[call.substr(call.find(' ') + 1)];
            // The word "trigger" takes places 0 to 6, so place 7 holds the sign. The count for a
            // name starts at 0 and may end above it, but never drops below.
            n += call[7] == '+' ? 1 : -1;
            EXPECT_GE(n, 0) << b->name() << ": " << call;
        }
    }
    EXPECT_GT(alive, 0);
    // Guards against a pass in which the loops above had next to nothing to check.
    EXPECT_GT(heard, 100) << alive << " alive";
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorld, Turmoil, ::testing::Values(1u, 2u, 7u, 10u, 31337u));

}  // namespace
