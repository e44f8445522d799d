#ifdef __EMSCRIPTEN__
#include "platform/app/Browser.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/ui/ScreenLayout.h"

namespace engine::app {
namespace {

struct BrowserLoop {
    std::function<bool()> frame;
    std::function<int()> finish;
};

void browserFrame(void* state) {
    auto* loop = static_cast<BrowserLoop*>(state);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    const int code = loop->finish();
    delete loop;
    emscripten_force_exit(code);
}

void pushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);
}

}  // namespace

void installBrowserURLOpener() {
    application::setURLOpener([](const std::string& url) {
        // A new tab without a handle back to this page; a blocked pop-up opens nothing and says so.
        const bool opened = EM_ASM_INT(
            {
                const tab = window.open(UTF8ToString($0), '_blank');
                if (tab) tab.opener = null;
                return tab ? 1 : 0;
            },
            url.c_str());
        if (!opened) log::error("the browser did not open " + url);
        return opened;
    });
}

void installBrowserServices() {
    application::setVibrator([](int milliseconds) {
        // Browsers without it (or that refuse before the first touch) just stay still.
        EM_ASM(
            {
                if (navigator.vibrate) navigator.vibrate($0);
            },
            milliseconds);
    });
    application::setPictureSharer([](const std::string& name, const std::string& png) {
        // The page shares it where the browser shares files, and downloads it otherwise.
        EM_ASM(
            {
                if (Module.apneaSharePicture)
                    Module.apneaSharePicture(UTF8ToString($0), HEAPU8.slice($1, $1 + $2));
            },
            name.c_str(), png.data(), png.size());
        return std::string();
    });
    application::setUpdater([] {
        EM_ASM({
            if (Module.apneaUpdate) Module.apneaUpdate();
        });
    });
}

void runInBrowser(std::function<bool()> frame, std::function<int()> finish) {
    // A frame rate of 0 asks for the page's animation frames; simulating the endless loop leaves main here.
    emscripten_set_main_loop_arg(browserFrame, new BrowserLoop{std::move(frame), std::move(finish)}, 0, 1);
    __builtin_unreachable();
}

}  // namespace engine::app

// The page's safe area (what a notch, rounded corners or a gesture bar take from each side, CSS pixels),
// handed over whenever it changes: the interface keeps its controls inside it from the next frame on.
extern "C" EMSCRIPTEN_KEEPALIVE void apnea_safe_area(float left, float top, float right, float bottom) {
    const engine::ui::Insets insets{left, top, right, bottom};
    if (insets == engine::ui::safeArea()) return;
    engine::ui::setSafeArea(insets);
    const engine::ui::Insets kept = engine::ui::safeArea();
    char line[96];
    std::snprintf(line, sizeof line, "safe area %g, %g, %g, %g CSS px (left, top, right, bottom)", kept.left,
                  kept.top, kept.right, kept.bottom);
    engine::log::info(line);
}

// The page's back gesture (and the phone's back button) arrive here: the game hears the back key, pressed
// and released, through the same events as a key on the keyboard.
extern "C" EMSCRIPTEN_KEEPALIVE void apnea_back_key() {
    engine::app::pushKey(SDL_KEYDOWN, SDLK_AC_BACK);
    engine::app::pushKey(SDL_KEYUP, SDLK_AC_BACK);
}

// ---- the screen as the page sees it ----
// The page may call these before main has made the loop (the phone held upright while loading): the loop
// reads the state at its next frame, whenever that is.
namespace {
engine::app::PageScreen pageState;
}

engine::app::PageScreen engine::app::pageScreen() {
    return pageState;
}

extern "C" EMSCRIPTEN_KEEPALIVE void apnea_page_covered(int covered) {
    pageState.covered = covered != 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void apnea_graphics_lost() {
    pageState.graphicsLost = true;
}

extern "C" EMSCRIPTEN_KEEPALIVE void apnea_update_ready() {
    engine::application::setUpdateReady(true);
}

extern "C" EMSCRIPTEN_KEEPALIVE void apnea_graphics_restored() {
    pageState.graphicsLost = false;
    ++pageState.restores;
}
#endif
