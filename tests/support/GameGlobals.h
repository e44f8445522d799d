#pragma once
// What a test that plays the game changes in the program's global services, put back when it goes: the
// random generator (the dive scene reseeds it from the clock), the screen's sleep time-out (the dive
// keeps the screen awake), the graphics quality (every scene applies the stored one), the sounds in the
// headless recorder and the links the game opened. The test program's guard (TestMain.cpp) fails a test that
// leaves any of them changed.

#include "platform/audio/Audio.h"
#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/render/RenderScale.h"
#include "platform/render/ViewPicture.h"

namespace testing_support {

class GameGlobals {
public:
    GameGlobals() = default;
    ~GameGlobals() {
        engine::Random::setState(random_);
        engine::application::setSleepTimeout(sleepTimeout_);
        engine::graphics::setQuality(quality_);
        engine::audioRecorder().clear();
        engine::application::clearOpenedURLs();
        engine::application::clearSharedPictures();
        engine::graphics::clearViewPicture();
    }
    GameGlobals(const GameGlobals&) = delete;
    GameGlobals& operator=(const GameGlobals&) = delete;

private:
    engine::Random::State random_ = engine::Random::state();
    int sleepTimeout_ = engine::application::sleepTimeout();
    engine::GraphicsQuality quality_ = engine::graphics::quality();
};

}  // namespace testing_support
