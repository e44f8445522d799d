/*
 * Tracks which pointers hold a control and tints its graphic to match. A press adds an entry,
 * drags record whether the pointer is still over the control, and the release moves the pointer's
 * id from presses_ to released_, where takeRelease finds it for the click that follows. Changes to
 * the presses or to interactable_ are followed by refreshTint.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace engine::ui {

void Selectable::setInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable) {
        // a press on a button that turns off does nothing on release
        presses_.clear();
        released_.reset();
    }
    refreshTint();
}

bool Selectable::isPressed() const {
    // With two fingers down, the control looks pressed while at least one is still over it.
    return std::any_of(presses_.begin(), presses_.end(), [](const Press& p) { return p.over; });
}

bool Selectable::takeRelease(int pointerId) {
    bool ok = released_ == pointerId && interactable_;
    // Cleared whatever the answer, so one release allows at most one click, and asking with
    // another pointer's id uses it up too.
    released_.reset();
    return ok;
}

bool Selectable::holds(int pointerId) const {
    return std::any_of(presses_.begin(), presses_.end(),
                       [pointerId](const Press& p) { return p.pointerId == pointerId; });
}

Selectable::Press* Selectable::findPress(int pointerId) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [pointerId](const Press& p) { return p.pointerId == pointerId; });
    return it == presses_.end() ? nullptr : &*it;
}

void Selectable::onPointerDown(const PointerEvent& e) {
    // A press refused here leaves no entry, so its later drags and release find nothing, even if
    // the control is turned on meanwhile.
    if (!interactable_) return;
    if (!findPress(e.pointerId)) presses_.push_back({e.pointerId, true});
    refreshTint();
}

void Selectable::onPointerDrag(const PointerEvent& e) {
    if (Press* p = findPress(e.pointerId)) {
        p->over = e.overPressTarget;
        refreshTint();
    }
}

void Selectable::onPointerUp(const PointerEvent& e) {
    // The click comes after the release and still needs to know the press was made.
    released_.reset();
    if (findPress(e.pointerId)) {
        std::erase_if(presses_, [&e](const Press& p) { return p.pointerId == e.pointerId; });
        released_ = e.pointerId;
    }
    refreshTint();
}

void Selectable::onDisable() {
    presses_.clear();
    released_.reset();
    refreshTint();
}

void Selectable::refreshTint() {
    Graphic* g = targetGraphic ? targetGraphic.get() : getComponent<Graphic>();
    if (!g) return;
    // Disabled wins over pressed.
    if (!interactable_)
        g->setTint(disabledColor);
    else if (isPressed())
        g->setTint(pressedColor);
    else
        g->setTint(normalColor);
}

}  // namespace engine::ui
