#pragma once
// A component that writes each lifecycle call it gets into a shared journal, as "label.call", so a test
// can compare the order with what it expects.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace testing_support {

using Journal = std::vector<std::string>;

class Probe : public engine::Behaviour {
public:
    Probe(Journal& j, std::string l) : journal(&j), label(std::move(l)) {}

    Journal* journal;
    std::string label;
    // Optional actions a test hangs on a call, to change the world from inside it.
    std::function<void(Probe&)> onAwake, onStart, onUpdate, onFixedUpdate, onLateUpdate, onDestroyed;

    void note(const std::string& call) {
        if (journal) journal->push_back(label + "." + call);
    }

protected:
    void awake() override {
        note("awake");
        if (onAwake) onAwake(*this);
    }
    void onEnable() override { note("onEnable"); }
    void start() override {
        note("start");
        if (onStart) onStart(*this);
    }
    void fixedUpdate() override {
        note("fixedUpdate");
        if (onFixedUpdate) onFixedUpdate(*this);
    }
    void update() override {
        note("update");
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override {
        note("lateUpdate");
        if (onLateUpdate) onLateUpdate(*this);
    }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override {
        note("onDestroy");
        if (onDestroyed) onDestroyed(*this);
    }
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }
    void onApplicationFocus(bool focused) override { note(focused ? "focus" : "blur"); }
};

inline Probe& addProbe(engine::GameObject& go, Journal& journal, std::string label) {
    return go.addComponent<Probe>(journal, std::move(label));
}

// The entries of `journal` that begin with `prefix`, in order.
inline Journal only(const Journal& journal, const std::string& prefix) {
    Journal out;
    for (const auto& e : journal) {
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    }
    return out;
}

}  // namespace testing_support
