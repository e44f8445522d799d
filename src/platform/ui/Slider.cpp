/*
 * Turns pointer positions and set values into one stored number, and moves the fill and handle
 * anchors to match. A pointer event, setNormalizedValue and setValue all end in
 * setValueWithoutNotify, which constrains, stores and refreshes the parts.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace engine::ui {

void Slider::awake() {
    Selectable::awake();
    refreshParts();
}

float Slider::constrain(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // A NaN would pass through std::clamp unchanged, since its comparisons are all false, so it
    // becomes the low end first.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0.0f;
    return clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::setValue(float value) {
    // Both readings are constrained, so with whole numbers a move from 2.2 to 2.4 stays at 2 and
    // tells nobody.
    float before = this->value();
    setValueWithoutNotify(value);
    if (this->value() != before) onValueChanged.invoke(this->value());
}

void Slider::setValueWithoutNotify(float value) {
    value_ = constrain(value);
    refreshParts();
}

void Slider::onPointerDown(const PointerEvent& e) {
    // The base goes first, since setFromPointer acts only on a press that holds() reports.
    Selectable::onPointerDown(e);
    setFromPointer(e);
}

void Slider::onPointerDrag(const PointerEvent& e) {
    Selectable::onPointerDrag(e);
    setFromPointer(e);
}

void Slider::setFromPointer(const PointerEvent& e) {
    if (!holds(e.pointerId) || !isActiveAndEnabled()) return;
    auto* rt = getComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->screenRect();
    if (r.width() <= 0.0f) return;
    setNormalizedValue(clamp01((e.position.x - r.min.x) / r.width()));
}

void Slider::refreshParts() {
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

}  // namespace engine::ui
