// A frame of the dive scene in the window's renderer: the diver three metres down at the first site,
// looking along the floor, drawn at 1280×720 and at a phone's 2532×1170 (on CI and in containers that
// is Mesa's software renderer). The counters split the frame the way the F3 overlay does: simulation,
// scene draw (both cameras), post-processing (the underwater chain, the copy up from the render scale and
// the vignette) and the user interface (drawn, at the window's full pixels).
// The renderer waits for the GPU at each stage, so the split is true; the total is a little slower than play.
// The same frame is timed with the site's ambient schools and without them (the third argument), whose
// fish circle in front of the diver on the way down, and with the first site's fish of the hunt: for a
// first dive (its few tame fish), for a player of a few dives (as many as the site draws), and cleared
// away (the fourth and fifth). The sixth says where the diver is: floating at the surface looking at the
// horizon (0), three metres down (1, the default), or lying on the floor looking along it (2); or (3) a
// whole dive from the scene's load to the floor, drawn frame by frame, which reports its slowest frames:
// the first, the slowest after it, and the first under water, and the most processor time the game's own
// thread spent on a frame after the first (a hitch of the game's, a shader built or a scene spawned,
// shows there; a frame slow only in its wall time waited for the rasteriser, which a busy machine slows). The
// seventh is the render scale in hundredths (100 every pixel, 50 half each way), or 0 for AUTO, which first
// plays four seconds of frames with their measured times so that it settles where this machine holds it. The
// eighth (1 by default) folds the underwater chain's one-sample passes into one; 0 draws them pass by pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "content/data/GameData.h"
#include "content/scenes/Scenes.h"
#include "diver/PlayerController.h"
#include "fish/FishManager.h"
#include "platform/app/Systems.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/gl/Context.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/UiRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderScale.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A whole dive drawn frame by frame, from the scene's load until the diver lies on the floor.
// At AUTO the render system is told each frame's time, as the window's loop tells it.
void timeWholeDive(benchmark::State& state, Engine& engine, RenderSystem& render) {
    const auto timed = [](auto&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    // The processor time of this thread, in milliseconds.
    const auto threadMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    };
    for (auto _ : state) {
        double worst = 0.0, firstUnder = 0.0, worstAt = 0.0, worstThread = 0.0, worstThreadAt = 0.0;
        const double first = timed([&] {
            engine.loadSceneNow("Game");
            engine.frame(kStep);
        });
        bool under = false;
        while (PlayerController::ins && !PlayerController::ins->isGrounded() && engine.time() < 120.0) {
            const double threadBefore = threadMs();
            const double ms = timed([&] { engine.frame(kStep); });
            const double thread = threadMs() - threadBefore;
            render.frameMeasured(ms);
            if (thread > worstThread) {
                worstThread = thread;
                worstThreadAt = engine.time();
            }
            if (ms > worst) worstAt = engine.time();
            worst = std::max(worst, ms);
            if (!under && PlayerController::ins->isUnderWater()) {
                under = true;
                firstUnder = ms;
            }
        }
        state.counters["first_frame_ms"] = first;
        state.counters["worst_frame_after_ms"] = worst;
        state.counters["worst_frame_at_s"] = worstAt;
        state.counters["first_under_water_ms"] = firstUnder;
        state.counters["worst_thread_after_ms"] = worstThread;
        state.counters["worst_thread_at_s"] = worstThreadAt;
        state.counters["depth_m"] = PlayerController::ins ? PlayerController::ins->getPlayerDepth() : 0.0;
        state.counters["render_scale"] = graphics::renderScale();
    }
}

void DiveSceneUnderWater(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const int levelsPlayed = static_cast<int>(state.range(3));
    const bool fish = state.range(4) != 0;
    const int where = state.range(5);
    const int scaleArg = static_cast<int>(state.range(6));
    const bool folding = state.range(7) != 0;
    log::setStderrEnabled(false);
    const auto options = gl::ContextOptions::offscreen(width, height);
    std::string error;
    auto context = gl::Context::create(options, &error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    screen::setSize(width, height);
    ui::setScreenSize(Vec2(static_cast<float>(width), static_cast<float>(height)));

    content::LoadedData loaded = content::loadGameData(content::dataDirectory());
    if (state.range(2) == 0)
        for (content::LevelEntry& level : loaded.data.levels)
            level.schools.clear();
    int schoolFish = 0;  // at the first site, where the dive is
    for (const auto& school : loaded.data.levels.front().schools)
        schoolFish += school.numFish;
    const content::Content content(std::move(loaded.data));
    auto prefs = std::make_unique<MemoryPrefs>();
    prefs->setInt("LevelsPlayed", levelsPlayed);
    setPrefs(std::move(prefs));
    {
        Engine engine;
        app::HeadlessSystems systems(engine);
        if (scaleArg > 0) graphics::fixRenderScale(static_cast<float>(scaleArg) / 100.0f);
        content::registerScenes(engine.scenes(), content);
        // The dive seeds itself from the clock: a clock of the benchmark's own makes every run the same dive.
        application::setClock([] { return std::int64_t{1}; });
        // Dive, lift the view to the horizon on the way down, and sink to about three metres; or dive
        // looking straight down to the floor; or stay at the surface with the view on the horizon.
        const char* scripts[] = {
            "0.2 down 0 500 500\n0.3 move 0 500 560\n0.8 up 0 500 560\n",
            "0.2 click Canvas/DiveButton\n"
            "4.0 down 0 500 400\n4.1 move 0 500 550\n4.2 move 0 500 700\n6.5 up 0 500 700\n",
            "0.2 click Canvas/DiveButton\n"
            "1.0 down 0 500 700\n1.1 move 0 500 400\n1.2 move 0 500 100\n2.0 up 0 500 100\n"};
        app::InputScript::Parsed script = app::InputScript::parse(scripts[std::min(where, 2)]);
        systems.script().setScreenSize(Vec2(static_cast<float>(width), static_cast<float>(height)));
        systems.script().play(std::move(script.script));
        gl::Renderer renderer;
        // The interface as the player sees it, drawn last at the window's full pixels.
        gl::UiRenderer painter;
        renderer.setUiPainter(&painter);
        renderer.setOffscreen(true);
        renderer.setMeasuring(true);
        renderer.setFolding(folding);
        systems.render().setBackend(&renderer);
        if (where == 3) {
            timeWholeDive(state, engine, systems.render());
            state.SetLabel(context->renderer());
            systems.render().setBackend(nullptr);
        } else {
            engine.loadSceneNow("Game");
            // Headless until three metres down; the renderer joins for the last frames before timing.
            systems.render().setBackend(nullptr);
            if (where == 0) {
                while (engine.time() < 2.0)
                    engine.frame(kStep);
            } else if (where == 1) {
                while (PlayerController::ins && PlayerController::ins->getPlayerDepth() > -3.0f &&
                       engine.time() < 60.0)
                    engine.frame(kStep);
            } else {
                while (PlayerController::ins && !PlayerController::ins->isGrounded() && engine.time() < 120.0)
                    engine.frame(kStep);
                // Lift the view along the floor.
                const double now = engine.time();
                const std::string lift = std::to_string(now + 0.1) + " down 0 500 300\n" +
                                         std::to_string(now + 0.2) + " move 0 500 600\n" +
                                         std::to_string(now + 0.3) + " move 0 500 750\n" +
                                         std::to_string(now + 1.0) + " up 0 500 750\n";
                systems.script().play(app::InputScript::parse(lift).script);
                while (engine.time() < now + 1.5)
                    engine.frame(kStep);
            }
            if (!fish && FishManager::ins) FishManager::ins->clearFishes();
            systems.render().setBackend(&renderer);
            for (int i = 0; i < 10; ++i)
                engine.frame(kStep);
            if (scaleArg == 0) {
                // AUTO follows the frames as the window's loop does, from the screen's guess.
                const auto settleUntil = std::chrono::steady_clock::now() + std::chrono::seconds(4);
                auto last = std::chrono::steady_clock::now();
                while (std::chrono::steady_clock::now() < settleUntil) {
                    engine.frame(kStep);
                    const auto now = std::chrono::steady_clock::now();
                    systems.render().frameMeasured(
                        std::chrono::duration<double, std::milli>(now - last).count());
                    last = now;
                }
            }
            state.counters["school_fish"] = schoolFish;
            state.counters["depth_m"] = PlayerController::ins ? PlayerController::ins->getPlayerDepth() : 0.0;
            int inView = 0, spawned = 0;
            if (FishManager::ins && Camera::main()) {
                const Transform& eye = Camera::main()->transform();
                for (const auto& f : FishManager::ins->getAllFishes()) {
                    if (!f) continue;
                    ++spawned;
                    const Vec3 to = f->transform().position() - eye.position();
                    // Inside the picture's width (the view is 65 degrees high and wider than tall).
                    if (dot(normalized(to), eye.forward()) > std::cos(50.0f * kDeg2Rad)) ++inView;
                }
            }
            state.counters["fish"] = spawned;
            state.counters["fish_in_view"] = inView;

            double sim = 0.0, scene = 0.0, post = 0.0, ui = 0.0;
            for (auto _ : state) {
                const auto start = std::chrono::steady_clock::now();
                engine.frame(kStep);
                const double total =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count();
                const gl::RenderTimes& t = renderer.lastTimes();
                scene += t.sceneDraw;
                post += t.postProcessing;
                ui += t.ui;
                sim += total - t.sceneDraw - t.postProcessing - t.ui;
            }
            const double n = static_cast<double>(state.iterations());
            state.counters["simulation_ms"] = sim / n;
            state.counters["scene_draw_ms"] = scene / n;
            state.counters["post_processing_ms"] = post / n;
            state.counters["ui_ms"] = ui / n;
            state.counters["render_scale"] = graphics::renderScale();
            state.SetLabel(context->renderer());
            systems.render().setBackend(nullptr);
        }
    }
    graphics::fixRenderScale(std::nullopt);
    graphics::setQuality(GraphicsQuality::Sharp);
    application::setClock(nullptr);
    setPrefs(nullptr);
    screen::setSize(1920, 1080);
    ui::setScreenSize({1920, 1080});
}
// The render scales side by side, three metres down and on the floor, at both sizes: every pixel, three
// quarters, half, and AUTO.
void renderScales(benchmark::internal::Benchmark* b) {
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{2532, 1170}})
        for (int where : {1, 2})
            for (int scale : {100, 75, 50, 0})
                b->Args({width, height, 1, 5, 1, where, scale, 1});
}

BENCHMARK(DiveSceneUnderWater)
    ->ArgNames({"width", "height", "schools", "dives", "fish", "where", "scale", "fold"})
    ->Args({1280, 720, 0, 0, 0, 1, 100, 1})
    ->Args({1280, 720, 1, 0, 0, 1, 100, 1})
    ->Args({1280, 720, 1, 0, 1, 1, 100, 1})
    ->Args({1280, 720, 1, 5, 1, 0, 100, 1})
    ->Args({1280, 720, 1, 5, 1, 3, 100, 1})
    // A whole dive on the phone at AUTO: its slowest frames once the scale has followed the first ones.
    ->Args({2532, 1170, 1, 5, 1, 3, 0, 1})
    // Three metres down and on the floor at 1280x720 and at the phone the browser tests emulate (390x844
    // points at 3x, held across), at each render scale.
    ->Apply(renderScales)
    // The underwater chain pass by pass, beside the folded rows above.
    ->Args({1280, 720, 1, 5, 1, 1, 100, 0})
    ->Args({2532, 1170, 1, 5, 1, 1, 100, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!gl::displayAvailable()) {
        std::puts("bench_window: no display and no Xvfb; the window's benchmark needs one (xvfb-run -a)");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
