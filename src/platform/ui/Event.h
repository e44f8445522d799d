#pragma once
// A widget's event: listeners added one at a time, removed one at a time or all at once, and called in
// the order they were added.
//
// Invoking calls the listeners there were when it began, so a listener may add or remove listeners
// (the confirmation dialog's "yes" closes the dialog, which removes every listener of its buttons)
// without upsetting the call in progress. A listener that throws is logged and the rest still run.

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace engine::ui {

using ListenerId = std::uint64_t;

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId addListener(Listener listener) { return add(std::move(listener), {}); }
    // A listener that belongs to a scene object or component: skipped once its owner is destroyed, so
    // a button never calls into a component that is gone.
    ListenerId addListener(Object& owner, Listener listener) {
        return add(std::move(listener), Ref<Object>(owner));
    }
    void removeListener(ListenerId id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void removeAllListeners() { entries_.clear(); }
    std::size_t listenerCount() const { return entries_.size(); }

    void invoke(Args... args) {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (e.owned && !e.owner) continue;
            try {
                e.listener(args...);
            } catch (const std::exception& ex) {
                log::error(std::string("a user-interface listener threw: ") + ex.what());
            } catch (...) {
                log::error("a user-interface listener threw");
            }
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        Ref<Object> owner;
        bool owned;
    };
    ListenerId add(Listener listener, Ref<Object> owner) {
        if (!listener) return 0;
        bool owned = static_cast<bool>(owner);
        entries_.push_back({++lastId_, std::move(listener), std::move(owner), owned});
        return lastId_;
    }

    std::vector<Entry> entries_;
    ListenerId lastId_ = 0;
};

}  // namespace engine::ui
