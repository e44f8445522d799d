/*
 * Starts, resumes and stops the coroutines of components. RoutineScheduler::start takes the frame
 * out of a Routine and runs it to its first wait; the awaiters write a wake time and wake frame
 * into the promise, and resumeDue resumes the entries that have reached both. A finished or
 * stopped entry becomes a null handle, so indexes into active_ hold until resumeDue erases the
 * nulls at its end.
 */
#include "platform/core/Routine.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"

namespace engine {

// The exception ends here: the coroutine goes on to its final suspend, so done() turns true and
// the scheduler frees it like one that returned.
void Routine::promise_type::unhandled_exception() {
    std::string who = owner ? typeName(*owner) + " on '" + owner->name() + "'" : std::string("a routine");
    try {
        throw;
    } catch (const std::exception& e) {
        log::error("routine of " + who + " threw: " + e.what());
    } catch (...) {
        log::error("routine of " + who + " threw an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    Engine& e = p.owner->gameObject().scene().engine();
    p.wakeTime = e.time() + static_cast<double>(seconds);
    // The frame condition makes even a wait of 0 seconds yield: asked in frame 100, it resumes in
    // 101 at the earliest.
    p.wakeFrame = e.frameCount() + 1;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    Engine& e = p.owner->gameObject().scene().engine();
    p.wakeTime = 0.0;
    p.wakeFrame = e.frameCount() + 1;
}

RoutineScheduler::~RoutineScheduler() {
    for (Routine::Handle h : active_) {
        if (h) h.destroy();
    }
}

RoutineId RoutineScheduler::start(Behaviour& owner, Routine routine) {
    // From here the scheduler owns the frame, so each early return below has to destroy it.
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (owner.destroyed_) {
        log::warning("routine of " + typeName(owner) + " not started: the component on '" + owner.name() +
                     "' is being destroyed");
        h.destroy();
        return {};
    }
    if (!owner.gameObject().activeInHierarchy()) {
        log::warning("routine of " + typeName(owner) + " not started: '" + owner.name() + "' is inactive");
        h.destroy();
        return {};
    }
    auto& p = h.promise();
    p.owner = &owner;
    p.id = ++nextId_;
    // Copied out because finish() may destroy the promise before the return.
    RoutineId id{p.id};
    ++owner.routineCount_;
    active_.push_back(h);
    const std::size_t index = active_.size() - 1;
    // While this is set, kill() only marks the routine as cancelled, so one that stops itself is
    // not destroyed while it runs.
    p.resuming = true;
    h.resume();
    p.resuming = false;
    if (h.done() || p.cancelled) finish(index);
    return id;
}

void RoutineScheduler::resumeDue(double now, std::uint64_t frame) {
    // Routines started while this pass runs have already run to their first wait.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Read by index each time, as a resumed routine may start others and make active_
        // reallocate.
        Routine::Handle h = active_[i];
        if (!h) continue;
        auto& p = h.promise();
        if (frame < p.wakeFrame || !Engine::reached(now, p.wakeTime)) continue;
        p.resuming = true;
        h.resume();
        p.resuming = false;
        if (h.done() || p.cancelled) finish(i);
    }
    std::erase(active_, Routine::Handle{});
}

void RoutineScheduler::finish(std::size_t index) {
    Routine::Handle h = active_[index];
    // The owner is reached through the promise, so this comes before destroy(), and the owner must
    // still be alive.
    --h.promise().owner->routineCount_;
    h.destroy();
    active_[index] = {};
}

void RoutineScheduler::kill(std::size_t index) {
    auto& p = active_[index].promise();
    if (p.resuming) {
        p.cancelled = true;
    } else {
        finish(index);
    }
}

void RoutineScheduler::stop(Behaviour& owner, RoutineId id) {
    for (std::size_t i = 0; i < active_.size(); ++i) {
        if (active_[i] && active_[i].promise().owner == &owner && active_[i].promise().id == id.value) {
            kill(i);
            return;
        }
    }
}

void RoutineScheduler::stopAll(Behaviour& owner) {
    // A cancelled routine stays in routineCount_ until finish(), so the count alone does not tell
    // what is left to stop.
    for (std::size_t i = 0; i < active_.size() && owner.routineCount_ > 0; ++i) {
        if (active_[i] && active_[i].promise().owner == &owner && !active_[i].promise().cancelled) kill(i);
    }
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(std::count_if(
        active_.begin(), active_.end(), [](Routine::Handle h) { return h && !h.promise().cancelled; }));
}

}  // namespace engine
