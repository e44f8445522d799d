#pragma once
// The windowed game: an SDL2 window with OpenGL, the loop in real time (or at the fixed frame step for
// screenshot runs), the window's keys (F11 fullscreen, F12 screenshot, F3 the debug overlay) and the
// canvases scaled to the window.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/app/DebugOverlay.h"
#include "platform/app/Flags.h"
#include "platform/app/Systems.h"
#include "platform/gl/UiPainter.h"

namespace engine::gl {
class Context;
}

namespace engine {
class AudioBackend;
}

namespace engine::app {

class Session;
class WindowInput;

// What the program plugs into the window.
struct WindowHooks {
    // Made once the window's context exists; until a painter is given the user interface is not drawn.
    std::function<std::unique_ptr<gl::UiPainter>()> makeUiPainter;
    // The game's lines for the debug overlay and the screenshot log.
    DebugLines debugLines;
    // Starts the window's sound once the window is open; it plays until the loop ends.
    std::function<std::unique_ptr<AudioBackend>()> startAudio;
    // The data files' folder, whose fingerprint a recording keeps.
    std::string dataDirectory;
};

// Where a window run starts: its scene and its seed (0 for an unseeded run).
struct RunStart {
    std::string scene;
    std::uint32_t seed = 0;
};

// Sets the render screen, the canvases and the scripted input to the window's drawable size, and tells
// the window input the sizes it converts between. True when the size changed.
bool syncScreenSize(gl::Context& context, WindowInput& input, ScriptedInput* script);

// "apnea-YYYYMMDD-HHMMSS-fN.png" for F12; "...-fN-recording.png" while the run is being recorded.
std::string screenshotName(std::uint64_t frame, bool recording = false);

// Opens the window, loads `scene` and plays until the window closes, the game quits or `--frames` have
// run; a screenshot run writes its last frame. 0 when it ran, 1 when the screenshot could not be
// written, 2 when no window opens (the reason is on stderr).
// In the browser the page calls the frames and it does not return (see Browser.h).
int runWindow(std::unique_ptr<Session> session, const Options& options, const WindowHooks& hooks,
              const RunStart& start);

}  // namespace engine::app
