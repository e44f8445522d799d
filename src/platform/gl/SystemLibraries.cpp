// The window's libraries, opened when the first window is asked for: the executables link these
// forwarding functions in SDL's and Xlib's place, so a headless run never loads SDL and the ~50 libraries
// it pulls in (engine::SharedLibrary says why). Only the functions the window calls are here; one more
// used without a forwarder fails to link, and a forwarder's signature is checked against the library's
// own header. The browser build links emscripten's SDL directly.
#ifndef __EMSCRIPTEN__

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/core/SharedLibrary.h"

namespace {
engine::SharedLibrary sdl("libSDL2-2.0.so.0");
// Only called once SDL has opened an X display, so this finds the library SDL loaded.
engine::SharedLibrary xlib("libX11.so.6");
}  // namespace

// The two calls a window starts with: SDL missing from the machine reads as SDL failing to start, with
// the loader's reason.
extern "C" int SDL_InitSubSystem(Uint32 flags) {
    if (!sdl.open()) return -1;
    static const auto fn = reinterpret_cast<decltype(&::SDL_InitSubSystem)>(sdl.symbol("SDL_InitSubSystem"));
    return fn(flags);
}
extern "C" const char* SDL_GetError(void) {
    if (!sdl.open()) return sdl.error().c_str();
    static const auto fn = reinterpret_cast<decltype(&::SDL_GetError)>(sdl.symbol("SDL_GetError"));
    return fn();
}

APNEA_FORWARD(sdl, void, SDL_QuitSubSystem, (Uint32 flags), (flags))
APNEA_FORWARD(sdl, SDL_Window*, SDL_CreateWindow,
              (const char* title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags))
APNEA_FORWARD(sdl, void, SDL_DestroyWindow, (SDL_Window * window), (window))
APNEA_FORWARD(sdl, void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
APNEA_FORWARD(sdl, void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
APNEA_FORWARD(sdl, int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))
APNEA_FORWARD(sdl, SDL_bool, SDL_GetWindowWMInfo, (SDL_Window * window, SDL_SysWMinfo* info), (window, info))
APNEA_FORWARD(sdl, SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
APNEA_FORWARD(sdl, void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
APNEA_FORWARD(sdl, int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context))
APNEA_FORWARD(sdl, int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
APNEA_FORWARD(sdl, int, SDL_GL_SetSwapInterval, (int interval), (interval))
APNEA_FORWARD(sdl, void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))
APNEA_FORWARD(sdl, void, SDL_GL_SwapWindow, (SDL_Window * window), (window))
APNEA_FORWARD(sdl, int, SDL_PollEvent, (SDL_Event * event), (event))
APNEA_FORWARD(sdl, int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout))
APNEA_FORWARD(sdl, int, SDL_PushEvent, (SDL_Event * event), (event))
// Used by the window's tests, which call SDL through the same forwarders as the game.
APNEA_FORWARD(sdl, void, SDL_PumpEvents, (void), ())
APNEA_FORWARD(sdl, void, SDL_Delay, (Uint32 ms), (ms))

APNEA_FORWARD(xlib, XErrorHandler, XSetErrorHandler, (XErrorHandler handler), (handler))
APNEA_FORWARD(xlib, XIOErrorHandler, XSetIOErrorHandler, (XIOErrorHandler handler), (handler))
APNEA_FORWARD(xlib, void, XSetIOErrorExitHandler,
              (Display * display, XIOErrorExitHandler handler, void* data), (display, handler, data))
APNEA_FORWARD(xlib, int, XGetErrorText, (Display * display, int code, char* text, int length),
              (display, code, text, length))

#endif
