/*
 * Feeds hand-built SDL events to a WindowInput and checks what game code then reads as touches and
 * the back key. Each test hands events to handle, samples one frame, and reads the result, because
 * phases such as Began and Ended belong to a single sample. Tests about pausing also pass an
 * Engine whose scene holds a component that records the callbacks it hears; the others pass null.
 * Input state is shared by the process, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include "platform/app/WindowInput.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

using namespace engine;
using engine::app::WindowInput;

namespace {

// The position is in window points from the top left. Passing SDL_TOUCH_MOUSEID as `which` marks
// the event as the mouse copy SDL makes of a touch; the default 0 stands for a real mouse.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The held-button mask stays zero, so a drag can be recognised only from the button event handled
// before it.
SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 with y growing downwards, not in
// points as for the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

struct WindowInputTest : ::testing::Test {
    InputSystem system;
    WindowInput window;
    WindowInputTest() {
        input::reset();
        // A high-density window: 640×360 points drawn at 1280×720 pixels.
        window.setWindowSize({640, 360}, {1280, 720});
    }
    ~WindowInputTest() override { input::reset(); }
    void frame() { system.sampleInput(); }
};

TEST_F(WindowInputTest, TheMouseIsTheFirstTouchInPixelsFromTheBottomLeft) {
    window.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0), nullptr);
    frame();
    ASSERT_EQ(input::touchCount(), 1);
    EXPECT_EQ(input::getTouch(0).fingerId, 0);
    EXPECT_EQ(input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input::getTouch(0).position, Vec2(1.0f, 719.0f));  // the top-left pixel's middle

    window.handle(mouseMotion(320, 180), nullptr);
    frame();
    EXPECT_EQ(input::getTouch(0).phase, TouchPhase::Moved);
    // Each point is two pixels wide and the middle of the point is taken: x is (320 + 0.5) × 2 =
    // 641, and y, flipped to count from the bottom, is 720 − (180 + 0.5) × 2 = 359.
    EXPECT_EQ(input::getTouch(0).position, Vec2(641.0f, 359.0f));
    frame();
    EXPECT_EQ(input::getTouch(0).phase, TouchPhase::Stationary);

    window.handle(mouseButton(SDL_MOUSEBUTTONUP, 320, 180), nullptr);
    frame();
    EXPECT_EQ(input::getTouch(0).phase, TouchPhase::Ended);
    // Moving without a button held touches nothing.
    window.handle(mouseMotion(10, 10), nullptr);
    // This sample also drops the touch that was reported as Ended in the one before.
    frame();
    EXPECT_EQ(input::touchCount(), 0);
}

TEST_F(WindowInputTest, TouchesTakeTheFreeFingersAndSdlsMouseCopiesOfThemAreIgnored) {
    // Fractions scale straight to pixels, without the mouse's half point: 0.25 × 1280 = 320, and
    // 720 − 0.75 × 720 = 180. The mouse copy below lies at the same place, 160 of 640 and 270 of
    // 360 points.
    window.handle(finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f), nullptr);
    window.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 160, 270, SDL_TOUCH_MOUSEID), nullptr);
    frame();
    ASSERT_EQ(input::touchCount(), 1);
    EXPECT_EQ(input::getTouch(0).fingerId, 0);
    EXPECT_EQ(input::getTouch(0).position, Vec2(320.0f, 180.0f));

    window.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 600, 20), nullptr);
    window.handle(finger(SDL_FINGERDOWN, 78, 0.5f, 0.5f), nullptr);
    frame();
    ASSERT_EQ(input::touchCount(), 3);
    EXPECT_EQ(input::getTouch(1).fingerId, 1);  // the mouse, second down
    EXPECT_EQ(input::getTouch(2).fingerId, 2);

    // The first frame reports the finger as Ended and the second removes it, which frees number 0.
    // The new finger takes that number but stands last in the list, so list order follows arrival,
    // not finger number.
    window.handle(finger(SDL_FINGERUP, 77, 0.25f, 0.75f), nullptr);
    frame();
    frame();
    window.handle(finger(SDL_FINGERDOWN, 79, 0.9f, 0.1f), nullptr);
    frame();
    ASSERT_EQ(input::touchCount(), 3);
    EXPECT_EQ(input::getTouch(2).fingerId, 0);  // the lifted finger's number is free again
}

TEST_F(WindowInputTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        window.handle(key(SDL_KEYDOWN, code), nullptr);
        frame();
        EXPECT_TRUE(input::getKeyDown(Key::Back)) << code;
        window.handle(key(SDL_KEYUP, code), nullptr);
        frame();
        EXPECT_TRUE(input::getKeyUp(Key::Back)) << code;
    }
}

class PauseRecorder : public Behaviour {
public:
    std::vector<std::string> heard;

protected:
    void onApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void onApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
};

TEST_F(WindowInputTest, LosingFocusLiftsTheMouseAndMinimisingPauses) {
    Engine engine;
    engine.scenes().add("Empty", 0, [](Scene&) {});
    ASSERT_TRUE(engine.loadSceneNow("Empty"));
    auto& recorder = engine.scene().createObject("Recorder").addComponent<PauseRecorder>();

    window.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100), &engine);
    frame();
    // No button-up event follows, so the loss of focus alone has to end the touch.
    window.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), &engine);
    frame();
    ASSERT_EQ(input::touchCount(), 1);
    EXPECT_EQ(input::getTouch(0).phase, TouchPhase::Ended);

    window.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED), &engine);
    window.handle(windowEvent(SDL_WINDOWEVENT_RESTORED), &engine);
    window.handle(windowEvent(SDL_WINDOWEVENT_RESTORED), &engine);  // restored once, resumed once
    window.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), &engine);
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

// A browser tab going out of sight hides the window, with a finger still on the glass.
TEST_F(WindowInputTest, HidingThePageLiftsTheFingersAndPausesUntilShown) {
    Engine engine;
    engine.scenes().add("Empty", 0, [](Scene&) {});
    ASSERT_TRUE(engine.loadSceneNow("Empty"));
    auto& recorder = engine.scene().createObject("Recorder").addComponent<PauseRecorder>();

    window.handle(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f), &engine);
    frame();
    window.handle(windowEvent(SDL_WINDOWEVENT_HIDDEN), &engine);
    frame();
    ASSERT_EQ(input::touchCount(), 1);
    EXPECT_EQ(input::getTouch(0).phase, TouchPhase::Ended);
    window.handle(windowEvent(SDL_WINDOWEVENT_SHOWN), &engine);
    window.handle(windowEvent(SDL_WINDOWEVENT_SHOWN), &engine);
    // Hiding and showing change the pause state without a blur or focus callback.
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"pause", "resume"}));
}

// The page's cover over a minimised window: the game hears one pause when the first reason starts and
// one resume when the last ends, and nothing pressed in between reaches it (the back gesture under the
// cover would resume the dive unseen).
TEST_F(WindowInputTest, ReasonsForTheScreenBeingAwayOverlapIntoOnePauseAndNothingPressedGetsThrough) {
    using engine::app::Away;
    Engine engine;
    engine.scenes().add("Empty", 0, [](Scene&) {});
    ASSERT_TRUE(engine.loadSceneNow("Empty"));
    auto& recorder = engine.scene().createObject("Recorder").addComponent<PauseRecorder>();

    window.handle(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), &engine);
    frame();
    window.setAway(Away::Covered, true, &engine);
    EXPECT_TRUE(window.away());
    frame();
    ASSERT_EQ(input::touchCount(), 1);
    EXPECT_EQ(input::getTouch(0).phase, TouchPhase::Ended);

    window.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED), &engine);
    window.setAway(Away::GraphicsLost, true, &engine);
    // The reasons come in a fixed order, not in the order they began: covered was set before
    // minimised.
    EXPECT_EQ(window.awayReasons(), "minimised, covered, graphics lost");
    window.handle(key(SDL_KEYDOWN, SDLK_AC_BACK), &engine);
    window.handle(finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f), &engine);
    window.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), &engine);
    frame();
    EXPECT_FALSE(input::getKeyDown(Key::Back));
    EXPECT_EQ(input::touchCount(), 0);

    window.setAway(Away::Covered, false, &engine);
    window.setAway(Away::GraphicsLost, false, &engine);
    // Two of the three reasons have ended, but the window is still minimised, so no resume may be
    // heard yet.
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"pause"}));
    window.handle(windowEvent(SDL_WINDOWEVENT_RESTORED), &engine);
    EXPECT_FALSE(window.away());
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"pause", "resume"}));
    // The same key press that was dropped above now counts as a fresh one, so the dropped press
    // left no held key behind.
    window.handle(key(SDL_KEYDOWN, SDLK_AC_BACK), &engine);
    frame();
    EXPECT_TRUE(input::getKeyDown(Key::Back));
}

}  // namespace
