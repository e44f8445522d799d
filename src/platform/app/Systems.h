#pragma once
// The engine's services that run without a window: input, physics, the user-interface events, the
// advertising stand-in, audio and the render data. The runner and the tests install the same set, so a test
// plays the game the way the program does. Made after the engine and gone before it.

#include "platform/ads/Ads.h"
#include "platform/app/InputScript.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/EventSystem.h"

namespace engine::app {

class HeadlessSystems {
public:
    // Input first: the user interface reads the touches it samples.
    explicit HeadlessSystems(Engine& engine)
        : engine_(engine), events_((engine.addSystem(script_), engine.addSystem(input_), engine)) {
        engine.addSystem(ads_);
        engine.addSystem(audio_);
        engine.addSystem(render_);
    }
    ~HeadlessSystems() {
        engine_.removeSystem(render_);
        engine_.removeSystem(audio_);
        engine_.removeSystem(ads_);
        engine_.removeSystem(input_);
        engine_.removeSystem(script_);
    }
    HeadlessSystems(const HeadlessSystems&) = delete;
    HeadlessSystems& operator=(const HeadlessSystems&) = delete;

    ui::EventSystem& events() { return events_; }
    RenderSystem& render() { return render_; }
    Physics& physics() { return physics_; }
    ScriptedInput& script() { return script_; }

private:
    Engine& engine_;
    ScriptedInput script_;
    InputSystem input_;
    Physics physics_{engine_};
    ui::EventSystem events_;
    ads::AdSystem ads_;
    AudioSystem audio_;
    RenderSystem render_;
};

}  // namespace engine::app
