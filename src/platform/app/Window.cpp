#include "platform/app/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>

#include "platform/app/Browser.h"
#include "platform/app/Fingerprint.h"
#include "platform/app/InputScript.h"
#include "platform/app/MemoryBudget.h"
#include "platform/app/Recorder.h"
#include "platform/app/Run.h"
#include "platform/app/Session.h"
#include "platform/app/WindowInput.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/gl/Context.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/Screenshot.h"
#include "platform/input/Input.h"
#include "platform/render/Blit.h"
#include "platform/render/RenderScale.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScreenLayout.h"

namespace engine::app {
namespace {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A screenshot run that is not told how many frames: a second of play, enough for the scene to settle.
constexpr std::int64_t kScreenshotFrames = 60;

// Reads back what the renderer has drawn, so it belongs after the engine's frame. F12 ignores the
// result; a screenshot run turns a failure into exit code 1.
bool saveScreen(const gl::Renderer& renderer, const std::string& path) {
    std::string error;
    if (!gl::writePng(renderer.readScreen(), path, &error)) {
        log::error("screenshot: " + error);
        return false;
    }
    log::info("screenshot " + path);
    return true;
}

// ---- The largest picture a resize may ask for ----

// The check made before the window opens holds on every resize too: a window made larger than the
// driver draws or this process may spend memory on (a window manager's 32767x32767) is drawn at the
// largest picture of its shape that fits, and asked back to that size, said once a run. A recording
// and its replay see the picture's size, which a recording's lines can always hold.
gl::PixelSize affordable(gl::Context& context, gl::PixelSize drawable) {
#ifdef __EMSCRIPTEN__  // the page sizes the canvas, and the browser keeps its own memory
    static const std::uint64_t budget = std::numeric_limits<std::uint64_t>::max();
#else
    static const std::uint64_t budget = memoryBudget();
#endif
    static bool said = false;
    static const gl::PixelSize largest = context.largestPicture();  // the driver's, fixed for the run
    const int side = static_cast<int>(InputScript::kMaxScreenSide);
    const PictureSize fit = affordablePicture(drawable.width, drawable.height, std::min(largest.width, side),
                                              std::min(largest.height, side), budget);
    if (fit.width == drawable.width && fit.height == drawable.height) return drawable;
    // A minimised window has no picture: the game keeps the size it had.
    if (drawable.width < 1 || drawable.height < 1)
        return screen::width() >= 1 && screen::height() >= 1
                   ? gl::PixelSize{screen::width(), screen::height()}
                   : gl::PixelSize{fit.width, fit.height};
    if (!said) {
        log::warning("apnea: the window was made " + std::to_string(drawable.width) + "x" +
                     std::to_string(drawable.height) +
                     ", more than this machine draws or affords; drawing at " + std::to_string(fit.width) +
                     "x" + std::to_string(fit.height));
        said = true;
    }
#ifndef __EMSCRIPTEN__
    static PictureSize asked{};
    if (!(fit == asked)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(context.window(), &w, &h);
        // Window points, which a high-density screen counts fewer of than pixels.
        context.resize(
            std::max(1, static_cast<int>(static_cast<long long>(w) * fit.width / drawable.width)),
            std::max(1, static_cast<int>(static_cast<long long>(h) * fit.height / drawable.height)));
        asked = fit;
    }
#endif
    return {fit.width, fit.height};
}

}  // namespace

bool syncScreenSize(gl::Context& context, WindowInput& input, ScriptedInput* script) {
    const gl::PixelSize px = affordable(context, context.drawableSize());
    int w = 0, h = 0;
    SDL_GetWindowSize(context.window(), &w, &h);
    const Vec2 pixels(static_cast<float>(px.width), static_cast<float>(px.height));
    input.setWindowSize(Vec2(static_cast<float>(w), static_cast<float>(h)), pixels);
    if (script) script->setScreenSize(pixels);
    // Window coordinates stand for CSS pixels: the browser's, and the desktop's at its display scale.
    const float ratio = w > 0 ? static_cast<float>(px.width) / static_cast<float>(w) : 1.0f;
    const bool rescaled = ratio != ui::pixelRatio();
    ui::setPixelRatio(ratio);
    if (!rescaled && px.width == screen::width() && px.height == screen::height() &&
        ui::screenSize() == pixels)
        return false;
    screen::setSize(px.width, px.height);
    ui::setScreenSize(pixels);
    return true;
}

std::string screenshotName(std::uint64_t frame, bool recording) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The stamp takes 15 characters and its terminator. Two shots within one second still differ
    // by their frame number.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return "apnea-" + std::string(stamp) + "-f" + std::to_string(frame) + (recording ? "-recording" : "") +
           ".png";
}

namespace {

// The page's word on its cover and the graphics context, as reasons for the screen being away; true when a
// lost context came back since the `restores` already rebuilt. The desktop has no page.
bool followPage([[maybe_unused]] WindowInput& input, [[maybe_unused]] Engine& engine,
                [[maybe_unused]] unsigned& restores) {
#ifdef __EMSCRIPTEN__
    const PageScreen page = pageScreen();
    input.setAway(Away::Covered, page.covered, &engine);
    input.setAway(Away::GraphicsLost, page.graphicsLost, &engine);
    if (page.restores == restores || page.graphicsLost) return false;
    restores = page.restores;
    return true;
#else
    return false;
#endif
}

// A minimised desktop window needs no frames: the loop sleeps until an event comes. The browser's loop
// must return to the page instead.
void sleepUntilAnEvent() {
#ifndef __EMSCRIPTEN__
    SDL_WaitEventTimeout(nullptr, 100);
#endif
}

// The windowed loop, one frame at a time, its state all its own: the desktop calls frame() in a loop, the
// browser once per animation frame.
class WindowLoop {
public:
    WindowLoop(std::unique_ptr<Session> session, std::unique_ptr<gl::Context> context, const Options& options,
               const WindowHooks& hooks, const RunStart& start)
        : audio_(hooks.startAudio ? hooks.startAudio() : nullptr),
          session_(std::move(session)),
          context_(std::move(context)),
          overlay_([this] {
              std::vector<std::string> lines =
                  hooks_.debugLines ? hooks_.debugLines() : std::vector<std::string>{};
              if (recorder_.recording()) lines.push_back("recording " + recorder_.path());
              lines.push_back(renderScaleLine());
              return lines;
          }),
          hooks_(hooks),
          screenshotPath_(options.screenshotPath),
          dt_(options.dt) {
        makeGraphics();
        // The canvases lay out for the window from the scene's first frame on.
        syncScreenSize(*context_, input_, &systems().script());
        if (!options.recordPath.empty()) startRecording(options.recordPath, start);
        engine().loadSceneNow(start.scene);
        frames_ = options.frames.value_or(screenshotRun() ? kScreenshotFrames : -1);
        if (screenshotRun() && frames_ < 1) frames_ = 1;
    }
    ~WindowLoop() {
        if (recorder_.recording()) {
            recorder_.check(checkText(hooks_));
            recorder_.close();
            log::info("recorded " + recorder_.path());
        }
        engine().removeSystem(recorder_);
        systems().render().setBackend(nullptr);
    }
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // Plays one frame; false once the window has closed, the game quit, the frames asked for ran or the
    // display went away.
    bool frame() {
        if (!open_ || engine().quitRequested() || (frames_ >= 0 && n_ >= frames_)) return false;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) open_ = false;
            input_.handle(event, &engine());
        }
        if (lost()) return false;
        if (syncScreenSize(*context_, input_, &systems().script()) && recorder_.recording())
            recorder_.resized(
                Vec2(static_cast<float>(screen::width()), static_cast<float>(screen::height())));
        if (waitWhileAway()) return true;
        if (!screenshotRun() && n_ > 0) {
            const Clock::time_point now = Clock::now();
            // The engine takes no longer step than this anyway (well within what a recording's step may
            // be), so a stall of a loaded machine, a huge picture or a debugger replays the same.
            dt_ = std::min(static_cast<float>(std::chrono::duration<double>(now - last_).count()),
                           Engine::kMaximumDeltaTime);
            static_assert(Engine::kMaximumDeltaTime <= InputScript::kMaxFrameStep);
            last_ = now;
            // A screenshot run has no real time to go by: its AUTO keeps the guess, the same every run.
            systems().render().frameMeasured(static_cast<double>(dt_) * 1000.0);
        }

        // A window larger than the picture the machine affords (until the window takes the size asked
        // back) is not drawn at all: the driver sizes the window's own buffers by the window, whatever the
        // viewport, and llvmpipe crashed allocating 32767x32767 of them. The game still plays its frame.
        const gl::PixelSize drawable = context_->drawableSize();
        const bool oversize = drawable.width > screen::width() || drawable.height > screen::height();
        if (oversize) systems().render().setBackend(nullptr);
        renderer_->setMeasuring(overlay_.visible());
        const Clock::time_point start = Clock::now();
        if (n_ == 0) last_ = start;
        recorder_.frame(dt_);
        engine().frame(dt_);
        if (oversize) systems().render().setBackend(renderer_.get());
        if (recorder_.recording() && engine().frameCount() % kCheckEvery == 0)
            recorder_.check(checkText(hooks_));
        const double total = millisSince(start);
        const gl::RenderTimes& r = renderer_->lastTimes();
        FrameTimes times{std::max(total - r.sceneDraw - r.postProcessing - r.ui, 0.0), r.sceneDraw,
                         r.postProcessing, r.ui};

        if (input::getKeyDown(Key::F12))
            saveScreen(*renderer_, screenshotName(engine().frameCount(), recorder_.recording()));
        if (input::getKeyDown(Key::F11)) context_->setFullscreen(!context_->fullscreen());
        if (input::getKeyDown(Key::F3)) overlay_.setVisible(!overlay_.visible());
        overlay_.update(times);
        if (screenshotRun() && n_ + 1 == frames_) {
            for (const std::string& line : overlay_.gameLines())
                log::info("screenshot state: " + line);
            if (!saveScreen(*renderer_, screenshotPath_)) code_ = 1;
        }
        if (lost()) return false;
        if (!screenshotRun() && !oversize) context_->swap();  // nobody sees a screenshot run
        ++n_;
        return !lost();
    }

    // Final once frame() has returned false: 1 after a failed recording, a failed screenshot or a
    // lost display, otherwise 0.
    int code() const { return code_; }

private:
    // A check line every half second of frames: a replay that drifts is caught near where it began.
    static constexpr std::uint64_t kCheckEvery = 30;

    void startRecording(const std::string& path, const RunStart& start) {
        RecordingHeader header;
        header.version = programFingerprint();
        header.data = hooks_.dataDirectory.empty() ? "unknown" : filesFingerprint(hooks_.dataDirectory);
        header.seed = start.seed;
        header.scene = start.scene;
        header.screen = Vec2(static_cast<float>(screen::width()), static_cast<float>(screen::height()));
        const auto* values = dynamic_cast<const ValuePrefs*>(&prefs());
        header.prefs = values ? values->toJson() : "{}";
        std::string error;
        if (!recorder_.open(path, header, &error)) {
            log::error("record: " + error);
            code_ = 1;
            open_ = false;
            return;
        }
        engine().addSystem(recorder_);
        log::info("recording " + path);
    }
    bool screenshotRun() const { return !screenshotPath_.empty(); }
    static std::string renderScaleLine() {
        const FrameRecord& r = frameRecord();
        const char* how = graphics::fixedRenderScale()                   ? "fixed"
                          : graphics::autoScaling()                      ? "AUTO"
                          : graphics::quality() == GraphicsQuality::Fast ? "FAST"
                                                                         : "SHARP";
        char text[96];
        std::snprintf(text, sizeof text, "render scale %.3f (%s), view %dx%d", static_cast<double>(r.scale),
                      how, r.view.width(), r.view.height());
        return text;
    }

    // While the screen is away the game gets no frame at all; true while it waits. The first frame back
    // counts its time from the return, not from the last frame played.
    bool waitWhileAway() {
        if (followPage(input_, engine(), restores_)) rebuildGraphics();
        // A screenshot run's window is hidden on purpose: it draws every frame it was asked for.
        if (input_.away() && !screenshotRun()) {
            if (!waiting_) {
                waiting_ = true;
                awaySince_ = Clock::now();
                log::info("the screen is away (" + input_.awayReasons() +
                          "); the game waits: " + gameState());
            }
            sleepUntilAnEvent();
            return true;
        }
        if (waiting_) {
            waiting_ = false;
            char after[32];
            std::snprintf(after, sizeof after, "%.1f s", millisSince(awaySince_) / 1000.0);
            log::info(std::string("the screen is back after ") + after + ": " + gameState());
            last_ = Clock::now();
        }
        return false;
    }
    // The game's own debug lines on one line, as a recording's checks have them.
    std::string gameState() const {
        const std::string text = checkText(hooks_);
        return text.empty() ? "no game state" : text;
    }
    // The renderer and the interface painter, the render system's backend from then on.
    void makeGraphics() {
        renderer_ = std::make_unique<gl::Renderer>();
        renderer_->setOffscreen(screenshotRun());
        painter_ = hooks_.makeUiPainter ? hooks_.makeUiPainter() : nullptr;
        renderer_->setUiPainter(painter_.get());
        systems().render().setBackend(renderer_.get());
    }
    // A lost context took every texture, buffer and program with it: the renderer and the painter are
    // made anew, and the render data uploads itself again at the next frame.
    void rebuildGraphics() {
        systems().render().setBackend(nullptr);
        gl::forgetLostObjects();
        painter_.reset();
        makeGraphics();
        log::info("the graphics are back: textures, buffers and programs made again");
    }
    // A lost display ends the run as a quit would, with code 1 and a line saying why; what the game saved
    // is as it left it, since every change was saved at once.
    bool lost() {
        if (!gl::Context::displayLost()) return false;
        log::error("apnea: lost the connection to the display; quitting");
        code_ = 1;
        open_ = false;
        return true;
    }
    Engine& engine() { return session_->engine(); }
    HeadlessSystems& systems() { return session_->systems(); }

    // Sound outlives the scenes it plays, as it would outside the loop.
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<gl::Context> context_;
    std::unique_ptr<gl::Renderer> renderer_;
    std::unique_ptr<gl::UiPainter> painter_;
    WindowInput input_;
    DebugOverlay overlay_;
    WindowHooks hooks_;
    Recorder recorder_;
    std::string screenshotPath_;
    std::int64_t frames_ = -1;
    std::int64_t n_ = 0;
    bool open_ = true;
    Clock::time_point last_;
    bool waiting_ = false;  // the screen is away
    Clock::time_point awaySince_;
    unsigned restores_ = 0;  // the lost contexts that came back and were rebuilt
    float dt_;
    int code_ = 0;
};

}  // namespace

int runWindow(std::unique_ptr<Session> session, const Options& options, const WindowHooks& hooks,
              const RunStart& start) {
    const bool screenshotRun = !options.screenshotPath.empty();
    gl::ContextOptions contextOptions;
    if (options.size) {
        contextOptions.width = options.size->width;
        contextOptions.height = options.size->height;
    }
    // A screenshot run draws every frame exactly once, as fast as it can, where nobody sees it.
    contextOptions.hidden = screenshotRun;
    contextOptions.vsync = !screenshotRun;
#ifndef __EMSCRIPTEN__  // the page sizes the browser's canvas, and the browser keeps its own memory
    // Worked out before the context is made, so a window that is too large is refused before its
    // buffers are allocated.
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
#endif
    std::string error;
    std::unique_ptr<gl::Context> context = gl::Context::create(contextOptions, &error);
    if (!context) {
        std::fprintf(stderr, "apnea: %s\n", error.c_str());
        return 2;
    }
    log::info("OpenGL renderer: " + context->renderer());
    const gl::PixelSize largest = context->largestPicture(), drawable = context->drawableSize();
    // Compares the drawable size, not the size asked for, because a dense display can give a
    // window more pixels than points.
    if (drawable.width > largest.width || drawable.height > largest.height) {
        std::fprintf(stderr,
                     "apnea: a %dx%d window is larger than this OpenGL driver draws (at most %dx%d); "
                     "give a smaller --size\n",
                     drawable.width, drawable.height, largest.width, largest.height);
        return 2;
    }
    auto loop = std::make_unique<WindowLoop>(std::move(session), std::move(context), options, hooks, start);
#ifdef __EMSCRIPTEN__
    std::shared_ptr<WindowLoop> shared = std::move(loop);
    runInBrowser([shared] { return shared->frame(); },
                 [shared]() mutable {
                     // The code is read before the reset, which gives up this callback's share of
                     // the loop; the frame callback holds the other.
                     const int code = shared->code();
                     shared.reset();
                     return code;
                 });
#else
    while (loop->frame()) {
    }
    return loop->code();
#endif
}

}  // namespace engine::app
