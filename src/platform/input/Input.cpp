/*
 * Collects input events in a queue and turns them into one frame's state when sampleInput runs.
 * The feeding functions only append; the reading functions only look at touches and key flags, so
 * a fed event stays invisible until the next sample. Sampling retires last frame's edges, then
 * takes events in order, holding back those that would give a finger or key a second edge in the
 * frame. All of it shares one static state without locking, so feeding, sampling and reading
 * belong on one thread.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <optional>

namespace engine {
namespace {

using Event = input::FedEvent;

// Relies on F12 being the last enumerator; a key added after it would index past the arrays. Back
// shares Escape's slot, so the count is 6.
constexpr std::size_t kKeys = static_cast<std::size_t>(Key::F12) + 1;

// The down and up flags last one frame, while held lasts until the key's release is taken in.
struct State {
    std::deque<Event> queue;
    std::vector<Touch> touches;
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> down{};
    std::array<bool, kKeys> up{};
    std::function<void(const Event&)> listener;
};

State& state() {
    static State s;
    return s;
}

std::size_t index(Key k) {
    return static_cast<std::size_t>(k);
}

// The pointer goes into the vector, so it is good only until a touch is added or erased.
Touch* findTouch(std::vector<Touch>& touches, int finger) {
    for (Touch& t : touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

}  // namespace

namespace input {

int touchCount() {
    return static_cast<int>(state().touches.size());
}
// An index out of range gives a shared blank touch with finger 0 and phase Began, so check
// touchCount() first. A real one is a reference that the next sample may change or invalidate.
const Touch& getTouch(int i) {
    static const Touch none{};
    const auto& t = state().touches;
    return i >= 0 && i < static_cast<int>(t.size()) ? t[static_cast<std::size_t>(i)] : none;
}
const std::vector<Touch>& touches() {
    return state().touches;
}
bool getKeyDown(Key key) {
    return state().down[index(key)];
}
bool getKey(Key key) {
    return state().held[index(key)];
}
bool getKeyUp(Key key) {
    return state().up[index(key)];
}

void touchDown(int finger, Vec2 p) {
    state().queue.push_back({Event::Kind::TouchDown, finger, p, Key::Escape});
}
void touchMove(int finger, Vec2 p) {
    state().queue.push_back({Event::Kind::TouchMove, finger, p, Key::Escape});
}
void touchUp(int finger, Vec2 p) {
    state().queue.push_back({Event::Kind::TouchUp, finger, p, Key::Escape});
}
void keyDown(Key key) {
    state().queue.push_back({Event::Kind::KeyDown, 0, {}, key});
}
void keyUp(Key key) {
    state().queue.push_back({Event::Kind::KeyUp, 0, {}, key});
}
void reset() {
    state() = State{};
}
void setListener(std::function<void(const FedEvent&)> listener) {
    state().listener = std::move(listener);
}

}  // namespace input

void InputSystem::sceneStarting(Scene&) {
    // Fingers stay down across a scene load, but half-read key edges do not carry over.
    State& s = state();
    // The held flags stay, so a key kept down through the load still reports its release.
    s.down.fill(false);
    s.up.fill(false);
}

void InputSystem::sampleInput() {
    State& s = state();
    // Last frame's ended touches are gone; the rest are stationary until an event says otherwise.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
    }
    s.down.fill(false);
    s.up.fill(false);

    // A finger shows one edge (began or ended) per frame, so a tap queued within one frame is seen as
    // a press this frame and a release the next, never lost. Moves in between coalesce.
    std::vector<int> edged;
    std::array<bool, kKeys> keyEdged{};
    std::deque<Event> later;
    while (!s.queue.empty()) {
        Event e = s.queue.front();
        s.queue.pop_front();
        // The kind is tested too because key events carry finger 0 and would otherwise wait
        // whenever finger 0 had an edge.
        const bool blocked = std::find(edged.begin(), edged.end(), e.finger) != edged.end() &&
                             (e.kind == Event::Kind::TouchDown || e.kind == Event::Kind::TouchUp ||
                              e.kind == Event::Kind::TouchMove);
        const bool keyBlocked =
            (e.kind == Event::Kind::KeyDown || e.kind == Event::Kind::KeyUp) && keyEdged[index(e.key)];
        if (blocked || keyBlocked) {
            // Moves wait as well, which keeps a finger's events in order. Down, move and up queued
            // together give Began this frame; the next applies the move, then ends the touch.
            later.push_back(e);
            continue;
        }
        // Called when an event is taken in, not when it is queued, so one held back is heard once,
        // in the frame it acts.
        if (s.listener) s.listener(e);
        switch (e.kind) {
            case Event::Kind::TouchDown: {
                if (findTouch(s.touches, e.finger)) break;  // already down: a backend glitch
                s.touches.push_back({e.finger, e.position, Vec2(0.0f), TouchPhase::Began});
                edged.push_back(e.finger);
                break;
            }
            case Event::Kind::TouchMove: {
                Touch* t = findTouch(s.touches, e.finger);
                if (!t) break;
                // Adds up over the frame: moves from x 10 to 14 to 20 give 4 + 6 = 10.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                break;
            }
            case Event::Kind::TouchUp: {
                Touch* t = findTouch(s.touches, e.finger);
                if (!t) break;
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = TouchPhase::Ended;
                edged.push_back(e.finger);
                break;
            }
            case Event::Kind::KeyDown:
                // A repeated press of a held key makes no edge and does not block a release later
                // in the same frame.
                if (!s.held[index(e.key)]) {
                    s.held[index(e.key)] = true;
                    s.down[index(e.key)] = true;
                    keyEdged[index(e.key)] = true;
                }
                break;
            case Event::Kind::KeyUp:
                if (s.held[index(e.key)]) {
                    s.held[index(e.key)] = false;
                    s.up[index(e.key)] = true;
                    keyEdged[index(e.key)] = true;
                }
                break;
        }
    }
    // The loop has emptied the queue, so held-back events go ahead of anything fed before the next
    // sample.
    s.queue = std::move(later);
}

}  // namespace engine
