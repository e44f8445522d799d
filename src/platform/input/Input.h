#pragma once
// Touches and keys, sampled once a frame. Backends (the window's mouse and touch events, scripted
// input, tests) queue events; the input system turns them into this frame's state before any update
// runs, so every component sees the same touches for the whole frame.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};  // screen pixels, origin bottom-left
    Vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape, Back = Escape, Space, Enter, F3, F11, F12 };

namespace input {

// ---- what game code reads ----
int touchCount();
const Touch& getTouch(int index);  // in the order the fingers went down
const std::vector<Touch>& touches();
bool getKeyDown(Key key);  // went down this frame
bool getKey(Key key);      // held
bool getKeyUp(Key key);    // released this frame

// ---- what backends feed ----
void touchDown(int fingerId, Vec2 position);
void touchMove(int fingerId, Vec2 position);
void touchUp(int fingerId, Vec2 position);
void keyDown(Key key);
void keyUp(Key key);
// Drops every queued event, every touch and key held, and the listener.
void reset();

// ---- what a recording hears ----
// One event a backend fed, as the input system takes it in (a frame's queue may hold one back to
// the next frame); a recorder that writes these down with the frame's time replays them exactly.
struct FedEvent {
    enum class Kind { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp } kind;
    int finger = 0;
    Vec2 position{0.0f};
    Key key = Key::Escape;
};
// Called with every event taken in; an empty function stops it.
void setListener(std::function<void(const FedEvent&)> listener);

}  // namespace input

class InputSystem : public System {
public:
    void sampleInput() override;
    void sceneStarting(Scene&) override;
};

}  // namespace engine
