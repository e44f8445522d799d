#pragma once
// An on/off switch: a click flips it; every change of state tells its listeners the new state.

#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    // Shown while on, hidden while off (the check mark); optional.
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    // Tells the listeners when the state changes; setting the state it has says nothing.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void onPointerClick(const PointerEvent& e) override;

protected:
    void awake() override;

private:
    void refreshGraphic();
    bool isOn_ = true;
};

}  // namespace engine::ui
