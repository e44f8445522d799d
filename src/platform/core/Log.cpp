/*
 * Sends each log line to stderr, unless that is switched off, and copies it into every live
 * Capture. A Capture puts itself on a shared list when built and takes itself off when destroyed;
 * write walks that list. One mutex guards the list and each Capture has another for its lines,
 * with write taking the list's first.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace engine::log {
namespace {

// Lines may come from worker threads (the ad stand-in), so the sink list is guarded.
std::mutex& sinksMutex() {
    // Built on first use, so a line logged during another file's static initialisation still finds
    // the mutex ready.
    static std::mutex m;
    return m;
}
std::vector<Capture*>& sinks() {
    static std::vector<Capture*> s;
    return s;
}
std::atomic<bool> stderrEnabled{true};

const char* prefix(Level level) {
    switch (level) {
        case Level::Info:
            return "[info] ";
        case Level::Warning:
            return "[warning] ";
        case Level::Error:
            return "[error] ";
    }
    return "";
}

}  // namespace

void write(Level level, std::string_view text) {
    std::lock_guard lock(sinksMutex());
    if (stderrEnabled.load(std::memory_order_relaxed)) {
        // A string_view need not end in a null, so the length is passed as the precision.
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
    }
    for (Capture* c : sinks()) {
        // Readers such as lines() hold only this mutex, not the list's.
        std::lock_guard inner(c->mutex_);
        c->lines_.push_back({level, std::string(text)});
    }
}

void setStderrEnabled(bool enabled) {
    stderrEnabled = enabled;
}

Capture::Capture() {
    std::lock_guard lock(sinksMutex());
    sinks().push_back(this);
}

Capture::~Capture() {
    // Waits for any write in progress, so none can still be using this capture once it is off the
    // list.
    std::lock_guard lock(sinksMutex());
    auto& s = sinks();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

std::vector<Line> Capture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> Capture::texts(Level level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const Line& l : lines_) {
        if (l.level == level) out.push_back(l.text);
    }
    return out;
}

bool Capture::contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

bool Capture::contains(Level level, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    });
}

void Capture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine::log
