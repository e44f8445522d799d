#pragma once
// The window's events as the engine's input: SDL touches and the mouse (the first free finger, so on a
// desktop the mouse is finger 0) go down, move and lift; Escape and the Android back key are the back
// key; losing focus or being minimised tells the game it paused or lost focus. Screen points are pixels
// from the bottom-left corner; SDL's come from the top-left, in window points.

#include <SDL.h>

#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace engine::app {

class WindowInput {
public:
    // The window's size in points and its drawable size in pixels, for turning positions into pixels.
    void setWindowSize(Vec2 points, Vec2 pixels);

    // Feeds one event in. The engine hears pause and focus changes; null skips them.
    void handle(const SDL_Event& event, Engine* engine);
    // Lifts every finger and the mouse where they last were, so nothing stays pressed while the window
    // is away.
    void releaseAll();

    Vec2 mousePixels(int x, int y) const;
    Vec2 touchPixels(float x, float y) const;  // SDL's normalised touch position

private:
    int takeFinger();

    Vec2 points_{1.0f};
    Vec2 pixels_{1.0f};
    int mouseFinger_ = -1;
    Vec2 mouseAt_{0.0f};
    struct Held {
        int finger;
        Vec2 at;
    };
    std::map<SDL_FingerID, Held> touches_;
    bool minimised_ = false;
};

}  // namespace engine::app
