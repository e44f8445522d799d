#pragma once
// `--record FILE`: writes a window run down as a scripted-input file that a headless run replays frame
// for frame. The header holds what the run started from (the build and data it ran, its seed, scene,
// screen size and preferences); then every frame's time step, every touch and key as the input system
// took it in, the application's pauses and focus changes and the window's resizes, each at its game
// time, and now and then a check line of what the game showed, which the replay compares.

#include <cstdio>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace engine::app {

struct RecordingHeader {
    std::string version;
    std::string data;
    std::uint32_t seed = 0;
    std::string scene;
    Vec2 screen{0.0f};
    std::string prefs;  // one JSON object
};

class Recorder : public System {
public:
    // Opens the file and writes the header; false (with the reason) when it cannot be written.
    bool open(const std::string& path, const RecordingHeader& header, std::string* error);
    ~Recorder() override;
    bool recording() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

    // Before each frame, with the step it is given.
    void frame(float dt);
    // The screen changed size before this frame.
    void resized(Vec2 pixels);
    // What the game shows now, for the replay to compare after the same frame.
    void check(const std::string& text);
    void close();

    void applicationPaused(bool paused) override;
    void applicationFocused(bool focused) override;

private:
    void line(const std::string& text);
    void timed(const std::string& text);

    std::FILE* file_ = nullptr;
    std::string path_;
};

}  // namespace engine::app
