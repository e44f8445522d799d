#pragma once
// The window and its OpenGL context: 3.3 core on the desktop, OpenGL ES 3.0 (WebGL 2) in the browser. Only
// platform/gl and platform/app see SDL or OpenGL; everything else talks to the window through these few
// calls.

#include <memory>
#include <string>

struct SDL_Window;

namespace engine::gl {

struct ContextOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Apnea";
    bool hidden = false;  // tests and screenshot runs draw into a window nobody sees
    bool resizable = true;
    bool vsync = true;

    // A window nobody sees, drawing as fast as it can: what tests, benchmarks and screenshots use.
    static ContextOptions offscreen(int width, int height) {
        ContextOptions o;
        o.width = width;
        o.height = height;
        o.hidden = true;
        o.vsync = false;
        return o;
    }
};

struct PixelSize {
    int width = 0;
    int height = 0;
};

class Context {
public:
    // Opens the window and makes its context current. On failure returns null and says why in `error`
    // (with no display at all the message says so and how to run headless instead).
    static std::unique_ptr<Context> create(const ContextOptions& options, std::string* error);

    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    SDL_Window* window() const { return window_; }
    PixelSize drawableSize() const;  // framebuffer pixels (may differ from window points on high-DPI)
    void makeCurrent();
    void swap();

    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void resize(int width, int height);

    std::string renderer() const;  // GL_RENDERER, for the log and the benchmark
    // The largest picture the driver draws: no side of the window's drawable may be larger.
    PixelSize largestPicture() const;

    // True once the connection to the display is lost (the X server went away): the window and every
    // call into it are dead, and the run must end without touching them again.
    static bool displayLost();

private:
    Context() = default;

    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    bool fullscreen_ = false;
};

// After a lost context came back: forgets the GL names made before the loss, so that deleting one (as the
// old renderer's destructor does) touches nothing of the restored context. Only the browser loses and
// restores contexts; elsewhere it does nothing.
void forgetLostObjects();

// True when a window could be opened at all: a display to talk to (X11, Wayland) or a platform that
// always has one. Cheap; does not open anything.
bool displayAvailable();

// The line printed when no display exists: what happened and how to play headless instead.
std::string noDisplayMessage();

}  // namespace engine::gl
