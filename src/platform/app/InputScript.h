#pragma once
// Scripted input: touches, button clicks by path and keys at given times, in one text format that the
// tests, screenshot runs and bots share. With a seed, a script replays a dive exactly.
//
// One event a line; '#' starts a comment. Times are seconds of game time since the run began; screen
// points are pixels from the bottom-left corner.
//
//     0.5   click Canvas/DiveButton     # a button by path, as a tap on it would
//     1.0   down 0 400 300              # finger 0 goes down at (400, 300)
//     1.1   move 0 400 200
//     3.0   up 0 400 200
//     4.0   tap 960 540                 # finger 0 down and up at a point
//     9.0   key Escape                  # pressed and released (also keydown / keyup)
//     9.5   background                  # the application goes to the background (also foreground,
//                                       # blur and focus for the window's focus)
//     9.8   resize 1280 720             # the screen changes size (scripts with a `screen` line)
//
// A recording (`--record`) adds lines without a time: a header (`version`, `data`, `seed`, `scene`,
// `screen W H`, `prefs {...}`), a `dt SECONDS` line for every frame in order, and `check TEXT` lines
// with what the game showed after the frame before them. A script with a `screen` line has its points
// in that screen's pixels and plays at that size.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace engine::app {

struct InputEvent {
    enum class Kind {
        Down,
        Move,
        Up,
        Tap,
        Click,
        Key,
        KeyDown,
        KeyUp,
        Background,
        Foreground,
        Blur,
        Focus,
        Resize
    };
    // The application's own events: they happen between frames, as the window's do.
    bool betweenFrames() const { return kind >= Kind::Background; }
    double time = 0.0;
    Kind kind = Kind::Tap;
    int finger = 0;
    Vec2 point{0.0f};
    std::string path;  // click
    Key key = Key::Escape;
    Vec2 size{0.0f};  // resize
};

// A key's name in scripts ("Escape", "F12").
const char* keyName(Key key);

struct InputScript {
    std::vector<InputEvent> events;  // in time order

    // What a recording adds; empty or unset in a hand-written script.
    std::string version;  // the build that made it
    std::string data;     // its data files
    std::optional<std::uint32_t> seed;
    std::string scene;
    std::optional<Vec2> screen;
    std::optional<std::string> prefs;  // the preferences as the run began, one JSON object
    std::vector<float> steps;          // every frame's time step, in order
    struct Check {
        std::size_t frame;  // after this many frames
        std::string text;
    };
    std::vector<Check> checks;

    // Ten fingers, as a phone tracks them.
    static constexpr int kMaxFinger = 9;
    // Points lie within this many pixels of the corner, either way: off the screen, never absurd.
    static constexpr float kMaxCoordinate = 100000.0f;
    // The longest frame a recording holds; the window hands the game no longer one (a stall counts as this).
    static constexpr float kMaxFrameStep = 1.0f;
    // The largest side a screen or a resize may give: the largest picture any driver draws.
    static constexpr float kMaxScreenSide = 16384.0f;
    // Hours of scripted play; a file past it is refused rather than read.
    static constexpr std::size_t kMaxBytes = 16 * 1024 * 1024;

    struct Parsed;
    // Refuses the whole script on the first bad line, naming it. Only a regular file is loaded.
    static Parsed parse(const std::string& text);
    static Parsed load(const std::string& path);
};

struct InputScript::Parsed {
    InputScript script;
    std::string error;  // empty when it parsed
    bool ok() const { return error.empty(); }
};

// Feeds a script into the input layer as its times come. Installed before the input system, so a
// scripted touch is seen in the same frame as its time.
class ScriptedInput : public System {
public:
    // Scripts are written for the 1920×1080 reference screen; a window of another size scales the points
    // by its own size over that one, so the same script presses the same controls.
    static constexpr float kReferenceWidth = 1920.0f;
    static constexpr float kReferenceHeight = 1080.0f;
    void setScreenSize(Vec2 pixels) {
        screen_ = pixels;
        scale_ = pixels / reference_;
    }

    // A script with a `screen` line is written for that screen instead of the reference one.
    void play(InputScript script);
    const InputScript& script() const { return script_; }
    bool finished() const;
    void frameStarting() override;
    void sampleInput() override;

private:
    InputScript script_;
    std::size_t next_ = 0;
    std::size_t nextBetween_ = 0;
    Vec2 reference_{kReferenceWidth, kReferenceHeight};
    Vec2 screen_{kReferenceWidth, kReferenceHeight};
    Vec2 scale_{1.0f};
};

}  // namespace engine::app
