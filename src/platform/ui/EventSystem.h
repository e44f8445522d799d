#pragma once
// Touches to widgets. A pointer going down is given to the nearest PointerTarget on or above the topmost
// touch-catching graphic under it (a button's label passes the press to its button); that pointer's
// drags and its release go to the same target wherever the finger goes, and a release over the pressed
// target clicks it. So a press that began on a button never moves the joystick, and the joystick may
// hold one finger while another presses a button.
//
// Pointer events are handled at once, when they are called: the input layer calls them while it
// samples input at the start of a frame, before the frame ticks, and tests call them directly between
// frames. Screen points are pixels, origin bottom-left (see RectTransform.h).

#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine::ui {

class PointerTarget;
class Button;

class EventSystem : public System {
public:
    // Adds itself to the engine and becomes the current event system; leaves both when it goes.
    explicit EventSystem(Engine& engine);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The one the input layer feeds: the last one made of those still alive.
    static EventSystem* current();

    void pointerDown(int pointerId, Vec2 screenPoint);
    void pointerDrag(int pointerId, Vec2 screenPoint);
    void pointerUp(int pointerId, Vec2 screenPoint);
    // Ends a pointer's press without a click (a lost or cancelled touch).
    void cancel(int pointerId);
    // Forgets every pointer without telling anyone, as when the scene goes.
    void cancelAll();

    // ---- for tests, bots and scripted input ----
    void press(Vec2 screenPoint, int pointerId = 0) { pointerDown(pointerId, screenPoint); }
    void drag(Vec2 screenPoint, int pointerId = 0) { pointerDrag(pointerId, screenPoint); }
    void release(Vec2 screenPoint, int pointerId = 0) { pointerUp(pointerId, screenPoint); }
    void tap(Vec2 screenPoint, int pointerId = 0) {
        press(screenPoint, pointerId);
        release(screenPoint, pointerId);
    }

    // Where each held pointer's press went (null when it hit nothing that listens).
    PointerTarget* pressTarget(int pointerId) const;
    bool isHeld(int pointerId) const;

    void sceneEnding(Scene&) override { cancelAll(); }
    // Feeds this frame's touches from the input layer (sampled just before) to the widgets.
    void sampleInput() override;

private:
    struct Held {
        int pointerId;
        Ref<PointerTarget> target;
        Vec2 pressPosition;
        Vec2 lastPosition;
    };
    Held* find(int pointerId);
    PointerTarget* targetAt(Vec2 screenPoint) const;
    void finish(int pointerId, Vec2 screenPoint, bool mayClick);

    Engine& engine_;
    std::vector<Held> held_;
};

// Clicks the button at `path` ("A/B/C", names of children in turn) below `root`, or from the scene's root
// objects when the path starts with a root's name. Refuses, with a warning line naming the path and the
// reason, a button that is missing, hidden, outside any shown canvas, disabled or not interactable, so a
// scripted tap never does what a finger could not. True when it clicked.
bool click(GameObject& root, std::string_view path);
bool click(Scene& scene, std::string_view path);

}  // namespace engine::ui
