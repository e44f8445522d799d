#include "platform/app/Window.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/app/MemoryBudget.h"
#include "platform/app/WindowInput.h"
#include "platform/core/Log.h"
#include "platform/gl/Context.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/Screenshot.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace engine::app {
namespace {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A screenshot run that is not told how many frames: a second of play, enough for the scene to settle.
constexpr std::int64_t kScreenshotFrames = 60;

bool saveScreen(const gl::Renderer& renderer, const std::string& path) {
    std::string error;
    if (!gl::writePng(renderer.readScreen(), path, &error)) {
        log::error("screenshot: " + error);
        return false;
    }
    log::info("screenshot " + path);
    return true;
}

}  // namespace

bool syncScreenSize(gl::Context& context, WindowInput& input, ScriptedInput* script) {
    const gl::PixelSize px = context.drawableSize();
    int w = 0, h = 0;
    SDL_GetWindowSize(context.window(), &w, &h);
    const Vec2 pixels(static_cast<float>(px.width), static_cast<float>(px.height));
    input.setWindowSize(Vec2(static_cast<float>(w), static_cast<float>(h)), pixels);
    if (script) script->setScreenSize(pixels);
    if (px.width == screen::width() && px.height == screen::height() && ui::screenSize() == pixels)
        return false;
    screen::setSize(px.width, px.height);
    ui::setScreenSize(pixels);
    return true;
}

std::string screenshotName(std::uint64_t frame) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return "apnea-" + std::string(stamp) + "-f" + std::to_string(frame) + ".png";
}

int runWindow(Engine& engine, HeadlessSystems& systems, const Options& options, const WindowHooks& hooks,
              const std::string& scene) {
    const bool screenshotRun = !options.screenshotPath.empty();
    gl::ContextOptions contextOptions;
    if (options.size) {
        contextOptions.width = options.size->width;
        contextOptions.height = options.size->height;
    }
    // A screenshot run draws every frame exactly once, as fast as it can, where nobody sees it.
    contextOptions.hidden = screenshotRun;
    contextOptions.vsync = !screenshotRun;
    const std::uint64_t need = windowMemoryNeed(contextOptions.width, contextOptions.height, screenshotRun),
                        budget = memoryBudget();
    if (need > budget) {
        std::fprintf(stderr,
                     "apnea: a %dx%d window needs about %s, more than the %s this process may use; "
                     "give a smaller --size\n",
                     contextOptions.width, contextOptions.height, bytesText(need).c_str(),
                     bytesText(budget).c_str());
        return 2;
    }
    std::string error;
    std::unique_ptr<gl::Context> context = gl::Context::create(contextOptions, &error);
    if (!context) {
        std::fprintf(stderr, "apnea: %s\n", error.c_str());
        return 2;
    }
    log::info("OpenGL renderer: " + context->renderer());
    const gl::PixelSize largest = context->largestPicture(), drawable = context->drawableSize();
    if (drawable.width > largest.width || drawable.height > largest.height) {
        std::fprintf(stderr,
                     "apnea: a %dx%d window is larger than this OpenGL driver draws (at most %dx%d); "
                     "give a smaller --size\n",
                     drawable.width, drawable.height, largest.width, largest.height);
        return 2;
    }

    int code = 0;
    {
        gl::Renderer renderer;
        renderer.setOffscreen(screenshotRun);
        std::unique_ptr<gl::UiPainter> painter = hooks.makeUiPainter ? hooks.makeUiPainter() : nullptr;
        renderer.setUiPainter(painter.get());
        systems.render().setBackend(&renderer);
        WindowInput windowInput;
        DebugOverlay overlay(hooks.debugLines);
        // The canvases lay out for the window from the scene's first frame on.
        syncScreenSize(*context, windowInput, &systems.script());
        engine.loadSceneNow(scene);

        std::int64_t frames = options.frames.value_or(screenshotRun ? kScreenshotFrames : -1);
        if (screenshotRun && frames < 1) frames = 1;
        bool open = true;
        Clock::time_point last = Clock::now();
        float dt = options.dt;
        // A lost display ends the run as a quit would, with code 1 and a line saying why; what the game
        // saved is as it left it, since every change was saved at once.
        auto lost = [&code] {
            if (!gl::Context::displayLost()) return false;
            log::error("apnea: lost the connection to the display; quitting");
            code = 1;
            return true;
        };
        for (std::int64_t n = 0; open && !engine.quitRequested() && (frames < 0 || n < frames); ++n) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_QUIT) open = false;
                windowInput.handle(event, &engine);
            }
            if (lost()) break;
            syncScreenSize(*context, windowInput, &systems.script());
            if (!screenshotRun && n > 0) {
                const Clock::time_point now = Clock::now();
                dt = static_cast<float>(std::chrono::duration<double>(now - last).count());
                last = now;
            }

            renderer.setMeasuring(overlay.visible());
            const Clock::time_point start = Clock::now();
            engine.frame(dt);
            const double total = millisSince(start);
            const gl::RenderTimes& r = renderer.lastTimes();
            FrameTimes times{std::max(total - r.sceneDraw - r.postProcessing - r.ui, 0.0), r.sceneDraw,
                             r.postProcessing, r.ui};

            if (input::getKeyDown(Key::F12)) saveScreen(renderer, screenshotName(engine.frameCount()));
            if (input::getKeyDown(Key::F11)) context->setFullscreen(!context->fullscreen());
            if (input::getKeyDown(Key::F3)) overlay.setVisible(!overlay.visible());
            overlay.update(times);
            if (screenshotRun && n + 1 == frames) {
                for (const std::string& line : overlay.gameLines())
                    log::info("screenshot state: " + line);
                if (!saveScreen(renderer, options.screenshotPath)) code = 1;
            }
            if (lost()) break;
            if (!screenshotRun) context->swap();  // nobody sees a screenshot run
            if (lost()) break;
        }
        systems.render().setBackend(nullptr);
    }
    return code;
}

}  // namespace engine::app
