/*
 * Passes a component's requests on to its object, scene and engine, which do the work of ticks,
 * routines and deferred calls. Each request goes through the owning object, so the component must
 * be attached to one first.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeName.h"

namespace engine {

// Counts from 1, because 0 stands for no list.
int detail::newListId() {
    static int ids = 0;
    return ++ids;
}

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}

// Reached from the base versions of the tick methods, so a class that overrides none of them gets
// here on its first tick.
void Behaviour::withoutTick(std::size_t list) {
    gameObject().scene().dropTick(*this, list);
}

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Comes after the flag is written, so the scene already sees the new value.
    gameObject().scene().refreshLive(*this);
}

RoutineId Behaviour::startRoutine(Routine routine) {
    return gameObject().scene().engine().routines().start(*this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineId id) {
    gameObject().scene().engine().routines().stop(*this, id);
}

void Behaviour::stopAllRoutines() {
    // With no routines counted, the scene and engine are not consulted at all.
    if (routineCount_ > 0) gameObject().scene().engine().routines().stopAll(*this);
}

void Behaviour::scheduleDeferred(detail::MethodKey key, std::function<void()> call, float delay) {
    gameObject().scene().engine().scheduleCall(*this, key, std::move(call), delay);
}

void Behaviour::cancelDeferred(detail::MethodKey key, bool matchKey) {
    // A null key asks for every deferred call of this component. The pointer is to a parameter and
    // holds only during the call.
    gameObject().scene().engine().cancelCalls(*this, matchKey ? &key : nullptr);
}

bool Behaviour::hasDeferred(detail::MethodKey key, bool matchKey) const {
    return gameObject().scene().engine().hasCalls(*this, matchKey ? &key : nullptr);
}

void Behaviour::refuseInvoke() const {
    log::error("invoke on " + typeName(*this) + " of '" + name() +
               "' names a method of another class; the call is dropped");
}

}  // namespace engine
