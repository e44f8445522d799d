#pragma once
// The engine's services that run without a window: input, physics, the user-interface events, audio
// and the render data. The runner and the tests install the same set, so a test plays the game the
// way the program does.

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"

namespace engine::app {

struct HeadlessSystems {
    InputSystem input;
    AudioSystem audio;
    RenderSystem render;

    HeadlessSystems() = default;
    HeadlessSystems(const HeadlessSystems&) = delete;
    HeadlessSystems& operator=(const HeadlessSystems&) = delete;

    // In the order the frame needs them: input is sampled before the user interface reads it.
    void install(Engine& engine) {
        engine.addSystem(input);
        engine.addSystem(audio);
        engine.addSystem(render);
    }
};

}  // namespace engine::app
