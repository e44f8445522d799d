#pragma once
// A button: a press and a release over it, while it is interactable, call its click listeners once.

#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable {
public:
    Event<> onClick;

    // Clicks it as a tap would: only when it is shown, enabled and interactable. True when it clicked.
    bool click();

    void onPointerClick(const PointerEvent& e) override;
};

}  // namespace engine::ui
