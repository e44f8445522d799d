#pragma once
// What one run of the game keeps for its whole life: the engine with its systems and what the scenes'
// builders refer to. It lives on the heap: in the browser the loop goes on after main has returned to
// the page, so nothing the game uses may live on main's stack.

#include <cstdint>
#include <functional>

#include "platform/app/Systems.h"
#include "platform/core/Engine.h"

namespace engine::app {

// Registers the game's scenes. Kept by the session, so whatever it holds lives as long as the engine.
using SceneSetup = std::function<void(SceneRegistry&)>;

class Session {
public:
    explicit Session(SceneSetup setup);
    // Puts back the clock, the link opener and the preferences store once the run has installed them.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Engine& engine() { return engine_; }
    HeadlessSystems& systems() { return systems_; }
    void installedGlobals() { installedGlobals_ = true; }

private:
    bool installedGlobals_ = false;
    SceneSetup setup_;
    Engine engine_;
    HeadlessSystems systems_{engine_};  // touches reach the widgets from the first scene on
};

}  // namespace engine::app
