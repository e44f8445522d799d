#pragma once
// The common part of buttons, toggles and sliders: the interactable flag and the tint of the graphic it
// drives for its state (normal, pressed while a finger holds it and is over it, disabled).

#include <optional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Pointer.h"

namespace engine::ui {

class Selectable : public PointerTarget {
public:
    Color normalColor = Color::white();
    Color pressedColor = Color::rgba8(200, 200, 200);
    Color disabledColor = Color::rgba8(200, 200, 200, 128);
    // The graphic the tint goes to; the first graphic on the same object when not set.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);
    // A finger holds it and is over it.
    bool isPressed() const;

    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

protected:
    void awake() override { refreshTint(); }
    void onDisable() override;
    // True once for the pointer whose release just ended a press made while interactable: the click
    // that follows the release asks this.
    bool takeRelease(int pointerId);
    // This pointer's press was made while interactable and has not been released.
    bool holds(int pointerId) const;
    void refreshTint();

private:
    struct Press {
        int pointerId;
        bool over;
    };
    Press* findPress(int pointerId);
    bool interactable_ = true;
    std::vector<Press> presses_;
    std::optional<int> released_;
};

}  // namespace engine::ui
