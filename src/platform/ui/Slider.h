#pragma once
// A value between a minimum and a maximum, set by dragging along the slider from left to right.
// Optionally whole numbers only (rounded half away from zero). Every change tells its listeners.

#include "platform/ui/Event.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Event<float> onValueChanged;
    // Optional parts the slider keeps in step with its value: the fill stretches from the left up to the
    // value, the handle's anchors sit at the value.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    // Always within the range and whole when asked, even after the range was changed.
    float value() const { return constrain(value_); }
    float normalizedValue() const;
    void setValue(float value);
    void setValueWithoutNotify(float value);
    void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;

protected:
    void awake() override;

private:
    float constrain(float v) const;
    void setFromPointer(const PointerEvent& e);
    void refreshParts();
    float value_ = 0.0f;
};

}  // namespace engine::ui
