#pragma once
// The window's events as the engine's input: SDL touches and the mouse (the first free finger, so on a
// desktop the mouse is finger 0) go down, move and lift; Escape and the Android back key are the back
// key; losing focus or being minimised tells the game it paused or lost focus. Screen points are pixels
// from the bottom-left corner; SDL's come from the top-left, in window points.

#include <SDL.h>

#include <map>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace engine::app {

// What can take the screen away from the player. While any of them holds, the game is paused as the
// application pause does it, and the loop gives it neither frames nor input: nothing of the dive runs
// beneath a minimised window, the page's "turn your phone" cover or a lost graphics context.
enum class Away : unsigned {
    Minimised = 1u << 0,     // the window minimised, the browser's page hidden, the phone's app sent away
    Covered = 1u << 1,       // the page covers the game (held upright)
    GraphicsLost = 1u << 2,  // the browser took the graphics context
};

class WindowInput {
public:
    // The window's size in points and its drawable size in pixels, for turning positions into pixels.
    void setWindowSize(Vec2 points, Vec2 pixels);

    // Feeds one event in. The engine hears pause and focus changes; null skips them.
    void handle(const SDL_Event& event, Engine* engine);
    // Lifts every finger and the mouse where they last were, so nothing stays pressed while the window
    // is away.
    void releaseAll();

    // One reason for the screen being away starts or ends. The game hears the pause when the first
    // reason starts and the resume when the last ends; fingers down are lifted first.
    void setAway(Away reason, bool away, Engine* engine);
    bool away() const { return away_ != 0; }
    // The reasons that hold, for the log: "covered, graphics lost".
    std::string awayReasons() const;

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
    unsigned away_ = 0;
};

}  // namespace engine::app
