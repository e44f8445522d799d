/*
 * Flips a stored state on a click and shows or hides its graphic to match; only setIsOn calls the
 * listeners.
 */
#include "platform/ui/Toggle.h"

namespace engine::ui {

void Toggle::awake() {
    Selectable::awake();
    refreshGraphic();
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    refreshGraphic();
}

void Toggle::onPointerClick(const PointerEvent& e) {
    // takeRelease is asked first, so the release is used up even while inactive.
    if (takeRelease(e.pointerId) && isActiveAndEnabled()) setIsOn(!isOn_);
}

void Toggle::refreshGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

}  // namespace engine::ui
