/*
 * Turns pointer movements into calls on the widget that was pressed. A press raycasts the scene,
 * climbs from the hit graphic to an enabled PointerTarget and records it in held_; drags and the
 * release look that record up by pointer id. Releases and cancellations both run through finish,
 * which removes the record before it calls the widget. The click functions near the end go
 * straight to a button by its path and bypass pointers.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Pointer.h"

namespace engine::ui {
namespace {

// Live event systems in the order they were made; the last is current. Kept as a list so that they may
// go in any order.
std::vector<EventSystem*>& systems() {
    static std::vector<EventSystem*> list;
    return list;
}

// Filters a remembered target at the moment of use: null if nothing was hit, or if the widget has
// since been destroyed or disabled.
PointerTarget* live(const Ref<PointerTarget>& ref) {
    PointerTarget* t = ref.get();
    return t && t->isActiveAndEnabled() ? t : nullptr;
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
    engine_.addSystem(*this);
    systems().push_back(this);
}

EventSystem::~EventSystem() {
    engine_.removeSystem(*this);
    std::erase(systems(), this);
}

EventSystem* EventSystem::current() {
    return systems().empty() ? nullptr : systems().back();
}

// The result points into held_, so adding or removing a record may leave it dangling; finish with
// it before calling a widget.
EventSystem::Held* EventSystem::find(int pointerId) {
    auto it = std::find_if(held_.begin(), held_.end(),
                           [pointerId](const Held& h) { return h.pointerId == pointerId; });
    return it == held_.end() ? nullptr : &*it;
}

bool EventSystem::isHeld(int pointerId) const {
    return std::any_of(held_.begin(), held_.end(),
                       [pointerId](const Held& h) { return h.pointerId == pointerId; });
}

PointerTarget* EventSystem::pressTarget(int pointerId) const {
    for (const Held& h : held_)
        if (h.pointerId == pointerId) return h.target.get();
    return nullptr;
}

PointerTarget* EventSystem::targetAt(Vec2 screenPoint) const {
    Graphic* hit = raycast(engine_.scene(), screenPoint);
    if (!hit) return nullptr;
    // The walk starts at the hit graphic itself. A disabled target is passed over, so the press
    // may land on an enabled one further up.
    for (const Transform* t = &hit->transform(); t; t = t->parent()) {
        for (PointerTarget* p : t->gameObject().getComponents<PointerTarget>())
            if (p->isActiveAndEnabled()) return p;
    }
    return nullptr;
}

void EventSystem::pointerDown(int pointerId, Vec2 screenPoint) {
    // A second down without an up (a lost event) ends the first press without a click.
    cancel(pointerId);
    PointerTarget* target = targetAt(screenPoint);
    // Recorded even when target is null, so the pointer counts as held and dragging it onto a
    // widget later presses nothing. The record goes in before the callback, so the handler can
    // already find it.
    held_.push_back({pointerId, Ref<PointerTarget>(target), screenPoint, screenPoint});
    if (target) target->onPointerDown({pointerId, screenPoint, screenPoint, Vec2(0.0f), true});
}

void EventSystem::pointerDrag(int pointerId, Vec2 screenPoint) {
    Held* h = find(pointerId);
    if (!h) return;
    PointerEvent e{pointerId, screenPoint, h->pressPosition, screenPoint - h->lastPosition, false};
    // Updated before the widget is called, because its handler may change held_ and leave h
    // dangling.
    h->lastPosition = screenPoint;
    if (PointerTarget* target = live(h->target)) {
        e.overPressTarget = targetAt(screenPoint) == target;
        target->onPointerDrag(e);
    }
}

void EventSystem::pointerUp(int pointerId, Vec2 screenPoint) {
    finish(pointerId, screenPoint, true);
}

void EventSystem::cancel(int pointerId) {
    if (Held* h = find(pointerId)) finish(pointerId, h->lastPosition, false);
}

void EventSystem::finish(int pointerId, Vec2 screenPoint, bool mayClick) {
    Held* h = find(pointerId);
    if (!h) return;
    // Copied because the erase below removes the record h points to. Erasing before the callbacks
    // means a handler that starts a new press with this id keeps it.
    Held held = *h;
    std::erase_if(held_, [pointerId](const Held& x) { return x.pointerId == pointerId; });
    PointerTarget* target = live(held.target);
    if (!target) return;
    // The delta runs from the last drag, not from the press: pressed at (10, 10), dragged to (30,
    // 10) and released at (35, 12), it is (5, 2).
    PointerEvent e{pointerId, screenPoint, held.pressPosition, screenPoint - held.lastPosition, false};
    e.overPressTarget = mayClick && targetAt(screenPoint) == target;
    target->onPointerUp(e);
    // The release may have hidden or destroyed it.
    if (e.overPressTarget && live(held.target)) target->onPointerClick(e);
}

void EventSystem::cancelAll() {
    held_.clear();
}

namespace {

bool refuse(std::string_view path, const char* reason) {
    log::warning("cannot click '" + std::string(path) + "': " + reason);
    return false;
}

bool clickAt(Transform* at, std::string_view path) {
    if (!at) return refuse(path, "no such object");
    Button* button = at->gameObject().getComponent<Button>();
    if (!button) return refuse(path, "no button there");
    // Tested before the enabled check below, so that a hidden button is reported as hidden rather
    // than disabled.
    if (!at->gameObject().activeInHierarchy()) return refuse(path, "it is hidden");
    Canvas* canvas = at->gameObject().getComponentInParent<Canvas>();
    if (!canvas || !canvas->isActiveAndEnabled()) return refuse(path, "it is on no shown canvas");
    if (!button->isActiveAndEnabled()) return refuse(path, "the button is disabled");
    if (!button->interactable()) return refuse(path, "the button is not interactable");
    return button->click();
}

}  // namespace

bool click(GameObject& root, std::string_view path) {
    return clickAt(root.transform().find(path), path);
}

bool click(Scene& scene, std::string_view path) {
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Transform* root : scene.roots()) {
        if (root->gameObject().name() != first) continue;
        Transform* at = rest.empty() ? root : root->find(rest);
        // Roots may share a name: one that lacks the rest of the path is passed over, and the
        // first that has it decides the result, even if that is a refusal.
        if (at) return clickAt(at, path);
    }
    return refuse(path, "no such object");
}

void EventSystem::sampleInput() {
    for (const Touch& t : input::touches()) {
        switch (t.phase) {
            case TouchPhase::Began:
                pointerDown(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
                pointerDrag(t.fingerId, t.position);
                break;
            case TouchPhase::Ended:
                pointerUp(t.fingerId, t.position);
                break;
            case TouchPhase::Canceled:
                cancel(t.fingerId);
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
}

}  // namespace engine::ui
