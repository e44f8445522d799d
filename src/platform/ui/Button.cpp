/*
 * A pointer click reaches onClick only if takeRelease accepts that pointer's id and click()
 * agrees.
 */
#include "platform/ui/Button.h"

namespace engine::ui {

bool Button::click() {
    if (!isActiveAndEnabled() || !interactable()) return false;
    onClick.invoke();
    return true;
}

void Button::onPointerClick(const PointerEvent& e) {
    if (takeRelease(e.pointerId)) click();
}

}  // namespace engine::ui
