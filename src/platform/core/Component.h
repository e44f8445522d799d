#pragma once
// Components: what a scene object is made of. Behaviours are the components the engine ticks.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Engine;
class Collider;
struct Collision;

namespace detail {
class CollisionDispatch;  // platform/physics delivers contacts and triggers through it
}  // namespace detail

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    std::uint64_t serial_ = 0;  // order of attachment: components of an object keep this order
};

namespace detail {
// The scene's lists of behaviours: all of them, and those of each tick.
enum TickListId : std::size_t { kEveryBehaviour, kFixedTick, kFrameTick, kLateTick, kTickLists };

// The number of the scene's live list for a kind of component (Scene::live); 0 is no list.
int newListId();
template <class T>
int listId() {
    static const int id = newListId();
    return id;
}

// Identifies a member function for cancelling its deferred calls. Member pointers cannot be hashed or
// ordered portably, but their bytes can be compared.
struct MethodKey {
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};
    friend bool operator==(const MethodKey&, const MethodKey&) = default;
};
template <class M>
MethodKey methodKey(M method) {
    static_assert(sizeof(M) <= sizeof(MethodKey::bytes));
    MethodKey k;
    std::memcpy(k.bytes.data(), &method, sizeof(M));
    return k;
}
}  // namespace detail

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and created: what gets ticks.
    bool isActiveAndEnabled() const { return live_; }

    // Starts a routine now; it runs up to its first wait. Refused (with a warning) on an inactive object.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Calls `method` on this component after `delay` seconds of game time. Dropped if the component is
    // destroyed first; runs whether the game is paused or the component disabled.
    template <class T>
    void invoke(void (T::*method)(), float delay);
    template <class T>
    void cancelInvoke(void (T::*method)()) {
        cancelDeferred(detail::methodKey(method), true);
    }
    void cancelInvoke() { cancelDeferred({}, false); }
    template <class T>
    bool isInvoking(void (T::*method)()) const {
        return hasDeferred(detail::methodKey(method), true);
    }
    bool isInvoking() const { return hasDeferred({}, false); }

protected:
    // The lifecycle, in the order the engine calls it. See ARCHITECTURE.md.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The ticks. These own versions only tell the engine that a class has no such tick, and it stops
    // calling it: a scene of many components costs only what those that tick do. An override does not
    // call them.
    virtual void fixedUpdate() { withoutTick(detail::kFixedTick); }
    virtual void update() { withoutTick(detail::kFrameTick); }
    virtual void lateUpdate() { withoutTick(detail::kLateTick); }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool paused) { (void)paused; }
    virtual void onApplicationFocus(bool focused) { (void)focused; }
    // Contacts and trigger volumes, after the physics world's step; see platform/physics. What they are
    // given lives only for the call.
    virtual void onCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void onCollisionStay(const Collision& collision) { (void)collision; }
    virtual void onCollisionExit(const Collision& collision) { (void)collision; }
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    virtual void onTriggerExit(Collider& other) { (void)other; }

private:
    friend class Scene;
    friend class Engine;
    friend class GameObject;
    friend class RoutineScheduler;
    friend class detail::CollisionDispatch;
    void withoutTick(std::size_t list);
    void scheduleDeferred(detail::MethodKey key, std::function<void()> call, float delay);
    void refuseInvoke() const;
    void cancelDeferred(detail::MethodKey key, bool matchKey);
    bool hasDeferred(detail::MethodKey key, bool matchKey) const;

    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // onEnable has run and onDisable has not since
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;  // onDestroy has run (or is running); nothing brings it back
    std::array<std::size_t, detail::kTickLists> tickSlots_{};  // its place in each of the scene's tick lists
    int routineCount_ = 0;
    // The scene's live list this component is in while it is live (see Scene::live), and where.
    int listId_ = 0;
    std::size_t listSlot_ = 0;
};

template <class T>
void Behaviour::invoke(void (T::*method)(), float delay) {
    static_assert(std::is_base_of_v<Behaviour, T>, "invoke takes a method of a component");
    T* self = dynamic_cast<T*>(this);
    if (!self) {
        refuseInvoke();
        return;
    }
    scheduleDeferred(
        detail::methodKey(method), [self, method] { (self->*method)(); }, delay);
}

}  // namespace engine
