#pragma once
// What the physics tests share: an engine with physics installed, quick ways to make colliders and
// bodies, and a component that writes down every contact and trigger call it hears.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "support/NamedCases.h"

namespace physics_test {

using namespace engine;

// Writes "enter Other", "stay Other", "exit Other", "trigger+ Other", "trigger- Other"; contacts also go
// to `pairs` as "enter Ours|Other", since a body hears every one of its colliders.
class Recorder : public Behaviour {
public:
    std::vector<std::string> calls;
    std::vector<std::string> pairs;
    std::vector<Collision> enters;  // copies; their contact spans are not kept
    std::vector<std::vector<ContactPoint>> enterContacts;
    std::function<void(const Collision&)> onEnter, onStay;
    std::function<void(Collider&)> onTrigger;

    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& c : calls)
            n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

protected:
    void onCollisionEnter(const Collision& c) override {
        calls.push_back("enter " + c.collider->name());
        pairs.push_back("enter " + c.thisCollider->name() + "|" + c.collider->name());
        enters.push_back(c);
        enterContacts.emplace_back(c.contacts.begin(), c.contacts.end());
        enters.back().contacts = {};
        if (onEnter) onEnter(c);
    }
    void onCollisionStay(const Collision& c) override {
        calls.push_back("stay " + c.collider->name());
        pairs.push_back("stay " + c.thisCollider->name() + "|" + c.collider->name());
        if (onStay) onStay(c);
    }
    void onCollisionExit(const Collision& c) override {
        calls.push_back("exit " + c.collider->name());
        pairs.push_back("exit " + c.thisCollider->name() + "|" + c.collider->name());
    }
    void onTriggerEnter(Collider& other) override {
        calls.push_back("trigger+ " + other.name());
        if (onTrigger) onTrigger(other);
    }
    void onTriggerExit(Collider& other) override { calls.push_back("trigger- " + other.name()); }
};

struct World {
    Engine engine;
    Physics physics{engine};

    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i)
            engine.frame(dt);
    }

    GameObject& object(const std::string& name, Vec3 at = Vec3(0.0f), Transform* parent = nullptr) {
        GameObject& go = engine.scene().createObject(name, parent);
        go.transform().setPosition(at);
        return go;
    }
    GameObject& box(const std::string& name, Vec3 at, Vec3 size = Vec3(1.0f)) {
        GameObject& go = object(name, at);
        go.addComponent<BoxCollider>(size);
        return go;
    }
    // A 10 m square slab whose top is at height 0.
    GameObject& floor() { return box("Floor", {0, -0.5f, 0}, {10, 1, 10}); }
    GameObject& sphere(const std::string& name, Vec3 at, float radius = 0.5f) {
        GameObject& go = object(name, at);
        go.addComponent<SphereCollider>(radius);
        return go;
    }
    static Rigidbody& body(GameObject& go, bool kinematic = false, bool gravity = true) {
        auto& rb = go.addComponent<Rigidbody>();
        rb.setKinematic(kinematic);
        rb.setUseGravity(gravity);
        return rb;
    }
    static Recorder& record(GameObject& go) { return go.addComponent<Recorder>(); }
};

// The commonest scene of these tests: a ball held over the floor, each with a recorder.
struct BallOverFloor : World {
    explicit BallOverFloor(float height, float radius = 0.5f)
        : floorObject(floor()),
          ball(sphere("Ball", {0, height, 0}, radius)),
          rb(body(ball)),
          onBall(record(ball)),
          onFloor(record(floorObject)) {}
    GameObject& floorObject;
    GameObject& ball;
    Rigidbody& rb;
    Recorder& onBall;
    Recorder& onFloor;
};

// Table cases carry a name, which prints them and names their tests.
using testing_support::caseName;
using testing_support::Named;

}  // namespace physics_test
