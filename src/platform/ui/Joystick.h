#pragma once
// The floating joystick that turns the diver's view. Its object's rectangle is the touch area; a touch
// that begins there places the joystick under the finger, and dragging away from that point deflects
// it: the knob's offset over the radius, kept inside the unit circle. Letting go returns both axes to 0.
//
// The area needs a graphic that catches touches (a clear Image will do), like any other touch area.
// One finger steers it at a time; other fingers go on to press buttons.

#include <optional>

#include "platform/core/Object.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

class FloatingJoystick : public PointerTarget {
public:
    // The knob's base, moved under the finger and shown only while held, and the knob inside it; both
    // optional (the axes work without them).
    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    // Full deflection distance in reference units; when 0, half the background's width, else 128.
    float radius = 0.0f;
    // Deflections shorter than this (0 to 1) read as none.
    float deadZone = 0.0f;
    // How far the drawn knob travels, as a fraction of the radius.
    float handleRange = 1.0f;

    float horizontal() const { return input_.x; }
    float vertical() const { return input_.y; }
    Vec2 direction() const { return input_; }
    bool held() const { return pointer_.has_value(); }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

protected:
    void awake() override { hideBackground(); }
    // Again at the first frame, for a background set after creation (as scene builders do).
    void start() override { hideBackground(); }
    void onDisable() override;

private:
    float radiusUnits() const;
    void hideBackground();
    void release();
    std::optional<int> pointer_;
    Vec2 origin_{0.0f};  // screen pixels
    Vec2 input_{0.0f};
};

}  // namespace engine::ui
