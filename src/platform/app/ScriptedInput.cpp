/*
 * Plays a script's events into the engine through two cursors over the same time-ordered list. One
 * runs as a frame starts and handles only the application's events, the other runs at input
 * sampling and handles only touches, clicks and keys; each steps over what belongs to the other.
 * Both share the scale from script points to screen pixels, which a resize event changes for the
 * touches after it.
 */
#include "platform/app/InputScript.h"

#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace engine::app {

void ScriptedInput::play(InputScript script) {
    script_ = std::move(script);
    next_ = 0;
    nextBetween_ = 0;
    if (script_.screen) {
        // The reference has to change first, because setScreenSize divides by it. A script written
        // for 1280 by 720 on a 1920 by 1080 screen gets a scale of 1.5, so its point (400, 300)
        // lands on (600, 450).
        reference_ = *script_.screen;
        setScreenSize(screen_);
    }
}

bool ScriptedInput::finished() const {
    // Once the input cursor is through, the other may still lag behind it, so the rest of its list
    // is searched; only application events left there keep the script unfinished.
    if (next_ < script_.events.size()) return false;
    for (std::size_t i = nextBetween_; i < script_.events.size(); ++i)
        if (script_.events[i].betweenFrames()) return false;
    return true;
}

void ScriptedInput::frameStarting() {
    // Game time is still the last frame's: an event stamped with it happened after that frame, before
    // this one, as the window's own events do.
    const double now = Engine::current() ? Engine::current()->time() : 0.0;
    // The small tolerance absorbs rounding in the summed frame times: an event at 0.5 still plays
    // when the clock reads 0.4999995.
    for (; nextBetween_ < script_.events.size() && script_.events[nextBetween_].time <= now + 1e-6;
         ++nextBetween_) {
        const InputEvent& e = script_.events[nextBetween_];
        if (!e.betweenFrames()) continue;
        Engine* engine = Engine::current();
        switch (e.kind) {
            case InputEvent::Kind::Background:
            case InputEvent::Kind::Foreground:
                if (engine) engine->setApplicationPaused(e.kind == InputEvent::Kind::Background);
                break;
            case InputEvent::Kind::Blur:
            case InputEvent::Kind::Focus:
                if (engine) engine->setApplicationFocus(e.kind == InputEvent::Kind::Focus);
                break;
            case InputEvent::Kind::Resize:
                // The script's points are in the new screen's pixels from here on.
                reference_ = e.size;
                setScreenSize(e.size);
                screen::setSize(static_cast<int>(e.size.x), static_cast<int>(e.size.y));
                ui::setScreenSize(e.size);
                break;
            default:
                break;
        }
    }
}

void ScriptedInput::sampleInput() {
    // The engine's own time, not its float copy: a recording's times are these to the last bit.
    const double now = Engine::current() ? Engine::current()->time() : 0.0;
    for (; next_ < script_.events.size() && script_.events[next_].time <= now + 1e-6; ++next_) {
        const InputEvent& e = script_.events[next_];
        const Vec2 point = e.point * scale_;
        switch (e.kind) {
            case InputEvent::Kind::Down:
                input::touchDown(e.finger, point);
                break;
            case InputEvent::Kind::Move:
                input::touchMove(e.finger, point);
                break;
            case InputEvent::Kind::Up:
                input::touchUp(e.finger, point);
                break;
            case InputEvent::Kind::Tap:
                // Both halves go in during the same sample, always as finger 0, whatever finger
                // the event holds.
                input::touchDown(0, point);
                input::touchUp(0, point);
                break;
            case InputEvent::Kind::Click:
                // A click finds its control by path in the active scene, so the scaled point plays
                // no part.
                ui::click(activeScene(), e.path);
                break;
            case InputEvent::Kind::Key:
                input::keyDown(e.key);
                input::keyUp(e.key);
                break;
            case InputEvent::Kind::KeyDown:
                input::keyDown(e.key);
                break;
            case InputEvent::Kind::KeyUp:
                input::keyUp(e.key);
                break;
            default:  // played between frames
                break;
        }
    }
}

}  // namespace engine::app
