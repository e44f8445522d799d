#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   engine::Routine Diver::refill() {
//       co_await engine::waitSeconds(0.5f);
//       while (...) { ...; co_await engine::nextFrame(); }
//   }
//   startRoutine(refill());
//
// A routine runs at once up to its first wait, then resumes once a frame at most, after the frame
// ticks, when its wait is over. It stops when its object is deactivated or destroyed; disabling the
// component alone does not stop it.

#include <cstdint>
#include <exception>
#include <vector>

#include "platform/core/Coroutine.h"

namespace engine {

class Behaviour;

class Routine {
public:
    struct promise_type {
        Behaviour* owner = nullptr;
        std::uint64_t id = 0;
        double wakeTime = 0.0;
        std::uint64_t wakeFrame = 0;
        bool resuming = false;   // inside resume(): destroying the frame now would pull it from under itself
        bool cancelled = false;  // stopped while resuming; destroyed once it suspends

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Names one started routine, for stopping it.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the first frame (after this one) whose time has reached now + seconds.
inline WaitSeconds waitSeconds(float seconds) {
    return {seconds};
}
// Resumes in the next frame.
inline NextFrame nextFrame() {
    return {};
}

// Owns every running routine of a scene's components.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineId start(Behaviour& owner, Routine routine);
    void resumeDue(double now, std::uint64_t frame);
    void stop(Behaviour& owner, RoutineId id);
    void stopAll(Behaviour& owner);
    std::size_t count() const;

private:
    void finish(std::size_t index);
    void kill(std::size_t index);
    std::vector<Routine::Handle> active_;
    std::uint64_t nextId_ = 0;
};

}  // namespace engine
