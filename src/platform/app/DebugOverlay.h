#pragma once
// The F3 overlay: where the frame's time went (simulation, scene draw, post-processing, user interface)
// and whatever the game adds (its state, the depth, the oxygen). It is a canvas of its own in the active
// scene with one label, so the user-interface painter draws it like any other text; a new scene gets a
// new one.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace engine::ui {
class Text;
}

namespace engine::app {

// Milliseconds of one frame.
struct FrameTimes {
    double simulation = 0.0;
    double sceneDraw = 0.0;
    double postProcessing = 0.0;
    double ui = 0.0;
    double total() const { return simulation + sceneDraw + postProcessing + ui; }
};

// The game's own lines ("state Running", "depth -3.2 m", ...).
using DebugLines = std::function<std::vector<std::string>()>;

// The overlay's text for these times and lines.
std::string debugText(const FrameTimes& times, const std::vector<std::string>& lines);

class DebugOverlay {
public:
    explicit DebugOverlay(DebugLines lines) : lines_(std::move(lines)) {}

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    // After a frame: shows these times (smoothed a little, so the numbers can be read).
    void update(const FrameTimes& times);
    std::vector<std::string> gameLines() const { return lines_ ? lines_() : std::vector<std::string>{}; }

private:
    ui::Text* label();

    DebugLines lines_;
    bool visible_ = false;
    FrameTimes smoothed_;
    bool primed_ = false;
    Ref<GameObject> canvas_;
};

}  // namespace engine::app
