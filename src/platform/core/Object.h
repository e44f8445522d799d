#pragma once
// Scene objects and components share one base so that weak references work for both.

#include <concepts>
#include <cstddef>
#include <memory>

namespace engine {

namespace detail {
// Outlives its object for as long as any Ref points at it; `alive` drops when the object is destroyed.
struct Tracker {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    Object() : tracker_(std::make_shared<detail::Tracker>()) {}
    virtual ~Object() { tracker_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

private:
    template <class T>
    friend class Ref;
    std::shared_ptr<detail::Tracker> tracker_;
};

// A weak handle to an object or component: it tests false once its target is destroyed, so game code
// never keeps a dangling pointer across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target)
        : ptr_(target), tracker_(target ? static_cast<const Object*>(target)->tracker_ : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.get()), tracker_(other.ptr_ ? other.tracker_ : nullptr) {}

    T* get() const { return tracker_ && tracker_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        tracker_.reset();
    }

    // Two references are equal when they name the same live target, or are both empty or dead.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::shared_ptr<detail::Tracker> tracker_;
};

}  // namespace engine
