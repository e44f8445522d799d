/*
 * Turns one finger's movement into a deflection inside the unit circle. A press claims the
 * joystick in pointer_ and fixes origin_, drags from that pointer measure their offset from
 * origin_ and move the knob, and release() clears the claim and the deflection on lift or disable.
 * Other pointers are ignored until then.
 */
#include "platform/ui/Joystick.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace engine::ui {
namespace {
constexpr float kDefaultRadius = 128.0f;
}

void FloatingJoystick::hideBackground() {
    // A finger may already be down when start() runs, so a held base stays visible.
    if (background && !held()) background->gameObject().setActive(false);
}

float FloatingJoystick::radiusUnits() const {
    if (radius > 0.0f) return radius;
    if (const RectTransform* bg = background.get()) {
        // its laid-out width, so that a base stretched by its anchors counts too
        float units = bg->screenRect().width() / bg->canvasScale() * 0.5f;
        if (units > 0.0f) return units;
    }
    return kDefaultRadius;
}

void FloatingJoystick::onPointerDown(const PointerEvent& e) {
    if (pointer_) return;  // the steering finger keeps it
    pointer_ = e.pointerId;
    origin_ = e.position;
    input_ = Vec2(0.0f);
    if (RectTransform* bg = background.get()) {
        bg->gameObject().setActive(true);
        bg->placePivotAt(e.position);
    }
    if (RectTransform* knob = handle.get()) knob->anchoredPosition = Vec2(0.0f);
}

void FloatingJoystick::onPointerDrag(const PointerEvent& e) {
    if (pointer_ != e.pointerId) return;
    float scale = 1.0f;
    if (auto* rt = getComponent<RectTransform>()) scale = rt->canvasScale();
    float units = radiusUnits();
    // With units at 128 and a canvas scale of 2, a drag of 128 pixels to the right gives x = 0.5.
    Vec2 v = (e.position - origin_) / (units * scale);
    float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (!std::isfinite(length) || length < deadZone) {
        v = Vec2(0.0f);
    } else if (length > 1.0f) {
        // Past the rim only the direction is kept: (3, 4) has length 5 and becomes (0.6, 0.8).
        v /= length;
    }
    input_ = v;
    if (RectTransform* knob = handle.get()) knob->anchoredPosition = input_ * units * handleRange;
}

void FloatingJoystick::onPointerUp(const PointerEvent& e) {
    if (pointer_ == e.pointerId) release();
}

void FloatingJoystick::onDisable() {
    release();
}

void FloatingJoystick::release() {
    pointer_.reset();
    input_ = Vec2(0.0f);
    if (RectTransform* knob = handle.get()) knob->anchoredPosition = Vec2(0.0f);
    if (RectTransform* bg = background.get()) bg->gameObject().setActive(false);
}

}  // namespace engine::ui
