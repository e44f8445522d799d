#pragma once
// What a finger (or the mouse) does to the user interface, and the components that listen to it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine::ui {

struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0.0f};       // screen pixels, origin bottom-left
    Vec2 pressPosition{0.0f};  // where this pointer went down
    Vec2 delta{0.0f};          // since the pointer's last event
    // Whether the topmost target under the pointer is the one it pressed (drags and releases).
    bool overPressTarget = false;
};

// A component that takes pointer presses. The event system gives a press to the nearest one on or above
// the topmost touch-catching graphic under the finger, then sends that pointer's drags and its release
// to the same component wherever the finger goes. A click follows a release over the pressed component.
class PointerTarget : public Behaviour {
public:
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
};

}  // namespace engine::ui
