#include "platform/gl/Context.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/gl/GlApi.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace engine::gl {

namespace {

// SDL's video subsystem is shared by every context in the process (tests open several in a row).
int videoUsers = 0;

bool acquireVideo(std::string* error) {
    if (videoUsers == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("SDL could not start its video: ") + SDL_GetError();
        return false;
    }
    ++videoUsers;
    return true;
}

void releaseVideo() {
    if (--videoUsers == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Set once the window system's connection is gone; from then on nothing may talk to it.
std::atomic<bool> displayGone{false};

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib's own handlers print a line and call exit() from inside whatever call found the connection
// broken (often the swap), tearing the process down under the running loop. Ours note the loss and
// return, Xlib's calls then fail quietly, and the loop ends the run as a quit.
int onDisplayLost(Display*) {
    displayGone = true;
    return 0;
}

void onDisplayLostExit(Display*, void*) {
    displayGone = true;
}

// A failed request (a swap on a drawable the dying server no longer knows, say) makes Xlib's default
// handler exit too. It is reported and play goes on; a lost connection still ends the run above.
int onRequestFailed(Display* display, XErrorEvent* event) {
    static std::atomic<int> reported{0};
    if (reported++ < 3) {
        char text[256] = "";
        XGetErrorText(display, event->error_code, text, sizeof text);
        log::error("X request " + std::to_string(event->request_code) + "." +
                   std::to_string(event->minor_code) + " failed: " + text);
    }
    return 0;
}

void watchDisplay(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    XSetErrorHandler(onRequestFailed);
    XSetIOErrorHandler(onDisplayLost);
    XSetIOErrorExitHandler(info.info.x11.display, onDisplayLostExit, nullptr);
}
#else
void watchDisplay(SDL_Window*) {}
#endif

[[maybe_unused]] bool envSet(const char* name) {  // only where X11 or Wayland is asked about
    const char* v = std::getenv(name);
    return v && *v;
}

// The desktop draws with OpenGL 3.3 core; the browser offers WebGL 2, which is OpenGL ES 3.0. The shader
// files are the same for both (see ShaderFiles.h).
#ifdef __EMSCRIPTEN__
constexpr int kNeededVersion = 30;
constexpr const char* kNeededName = "OpenGL ES 3.0 (WebGL 2)";
#else
constexpr int kNeededVersion = 33;
constexpr const char* kNeededName = "OpenGL 3.3 core";
#endif

void askForContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kNeededVersion / 10);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kNeededVersion % 10);
#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

void setSwapInterval([[maybe_unused]] bool vsync) {
#ifndef __EMSCRIPTEN__
    // Adaptive vsync first (tears instead of stalling on a late frame), plain vsync otherwise.
    if (vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!vsync) SDL_GL_SetSwapInterval(0);
#endif
    // In the browser the page's animation frames pace the loop; there is no swap interval to set.
}

}  // namespace

void forgetLostObjects() {
#ifdef __EMSCRIPTEN__
    // emscripten maps each GL name to the browser's object; those of the lost context are dead, and the
    // browser complains of every call that names one. Emptied, a delete of an old name does nothing.
    EM_ASM({
        for (const table of[GL.buffers, GL.programs, GL.framebuffers, GL.renderbuffers, GL.textures,
                            GL.shaders, GL.vaos, GL.queries, GL.samplers, GL.syncs])
            if (table) table.fill(null);
    });
#endif
}

bool displayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
    // SDL's offscreen and KMS drivers are chosen explicitly; otherwise X11 or Wayland must be reachable.
    if (envSet("SDL_VIDEODRIVER")) return true;
    return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

std::string noDisplayMessage() {
    return "apnea: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset).\n"
           "Play it headless instead:  apnea --headless --scene Game --frames 600\n"
           "or give it a virtual display: xvfb-run -a apnea";
}

std::unique_ptr<Context> Context::create(const ContextOptions& options, std::string* error) {
    if (!displayAvailable()) {
        if (error) *error = noDisplayMessage();
        return nullptr;
    }
    if (!acquireVideo(error)) return nullptr;

    askForContext();

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;

    std::unique_ptr<Context> ctx(new Context());
    ctx->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
    if (!ctx->window_) {
        if (error) *error = std::string("SDL could not open a window: ") + SDL_GetError();
        releaseVideo();
        return nullptr;
    }
    ctx->glContext_ = SDL_GL_CreateContext(ctx->window_);
    if (!ctx->glContext_) {
        if (error) *error = std::string("no ") + kNeededName + " context: " + SDL_GetError();
        SDL_DestroyWindow(ctx->window_);
        ctx->window_ = nullptr;
        releaseVideo();
        return nullptr;
    }
    SDL_GL_MakeCurrent(ctx->window_, ctx->glContext_);
    watchDisplay(ctx->window_);
    if (const int version = epoxy_gl_version(); version < kNeededVersion) {
        if (error)
            *error = "the OpenGL driver offers " + std::to_string(version / 10) + "." +
                     std::to_string(version % 10) + " but the game needs " + kNeededName;
        return nullptr;  // the destructor closes what was opened
    }
    setSwapInterval(options.vsync);
    return ctx;
}

Context::~Context() {
    // With the display gone, closing the window or the context would only talk to a dead connection.
    if (displayGone) return;
    if (glContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
    if (window_) {
        SDL_DestroyWindow(window_);
        releaseVideo();
    }
}

bool Context::displayLost() {
    return displayGone;
}

PixelSize Context::drawableSize() const {
    PixelSize s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

void Context::makeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(glContext_));
}

void Context::swap() {
    SDL_GL_SwapWindow(window_);
}

void Context::setFullscreen(bool on) {
    if (on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void Context::resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
}

PixelSize Context::largestPicture() const {
    // What the window's picture is made of: textures and render buffers for the post-processing, a
    // viewport over all of it.
    GLint texture = 0, renderbuffer = 0, viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    const int side = std::min(texture, renderbuffer);
    return {std::min(side, static_cast<int>(viewport[0])), std::min(side, static_cast<int>(viewport[1]))};
}

std::string Context::renderer() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "unknown";
}

}  // namespace engine::gl
