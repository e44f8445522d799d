// What drawing the user interface costs: the dive's heads-up display turned into triangles for one frame
// (the draw list, then the batch with its text layout), the same painted into a window when a display is
// there (under Xvfb this is Mesa's software renderer) at 1280×720 and at a phone's 2532×1170, as is the
// home screen of the menu, each with the painter's programs cut to what a run needs (cut 1) and with
// the whole program for every run (cut 0); a cold glyph atlas filled with what the display's labels use,
// and painting every procedural texture.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "content/assets/Textures.h"
#include "content/data/GameData.h"
#include "content/scenes/Scenes.h"
#include "content/ui/DiveCanvas.h"
#include "platform/app/Systems.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Transform.h"
#include "platform/gl/Context.h"
#include "platform/gl/UiRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiBatch.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The dive's canvas at 1280×720 mid-dive: the top panel with both bars part full and the bottom time,
// the crosshair, the joystick held, FIRE and UP shown, a feedback line in rich text.
struct DiveDisplay {
    Engine engine;
    GameObject* canvas = nullptr;

    explicit DiveDisplay(Vec2 screen = {1280, 720}) {
        log::setStderrEnabled(false);
        setScreenSize(screen);
        canvas = &content::buildDiveCanvas(engine.scene());
        engine.frame(1.0f / 60.0f);
        for (const char* path : {"Crosshair", "TopPanel/XPBar", "TopPanel/TimeBar", "FireButton", "UpButton",
                                 "JoystickArea/Background", "FeedbackText"})
            find(path).setActive(true);
        find("DiveButton").setActive(false);
        find("TopPanel/OxygenBar/Fill").getComponent<Image>()->fillAmount = 0.62f;
        find("TopPanel/XPBar/Fill").getComponent<Image>()->fillAmount = 0.3f;
        find("FeedbackText").getComponent<RichText>()->text =
            "<b>SPINE SHOT!</b>\n<color=#FFD700>+0.1 XP</color>";
    }
    ~DiveDisplay() { setScreenSize({1920, 1080}); }
    GameObject& find(const char* path) { return canvas->transform().find(path)->gameObject(); }
};

void DiveDisplayDrawList(benchmark::State& state) {
    DiveDisplay ui;
    std::vector<DrawItem> items;
    for (auto _ : state) {
        buildDrawList(ui.engine.scene(), items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(DiveDisplayDrawList)->Unit(benchmark::kMicrosecond);

// The CPU half of a painted frame: the draw list, then every quad with its text laid out (glyphs already
// in the atlas, as on every frame after the first).
void DiveDisplayBatch(benchmark::State& state) {
    DiveDisplay ui;
    std::vector<DrawItem> items;
    UiBatch batch;
    for (auto _ : state) {
        buildDrawList(ui.engine.scene(), items);
        batch.build(items, glyphAtlas());
        benchmark::DoNotOptimize(batch.vertices().data());
    }
    state.counters["quads"] = static_cast<double>(batch.quadCount());
    state.counters["draws"] = static_cast<double>(batch.commands().size());
}
BENCHMARK(DiveDisplayBatch)->Unit(benchmark::kMicrosecond);

// The whole paint into a hidden window, waited for with glFinish so the GPU's (or Mesa's) work counts.
void paintTimed(benchmark::State& state, Scene& scene, int width, int height, bool cut,
                gl::Context& context) {
    gl::UiRenderer renderer;
    renderer.setCutPrograms(cut);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.paint(scene, {static_cast<float>(width), static_cast<float>(height)});
        glFinish();
    }
    state.SetLabel(context.renderer());
    state.counters["drawCalls"] = renderer.drawCalls();
    state.counters["quads"] = static_cast<double>(renderer.batch().quadCount());
}

std::unique_ptr<gl::Context> paintWindow(benchmark::State& state, int width, int height) {
    if (!gl::displayAvailable()) {
        state.SkipWithError("no display: run it under scripts/with-display");
        return nullptr;
    }
    std::string error;
    auto context = gl::Context::create(gl::ContextOptions::offscreen(width, height), &error);
    if (!context) state.SkipWithError(error.c_str());
    return context;
}

void DiveDisplayPaintGL(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    auto context = paintWindow(state, width, height);
    if (!context) return;
    DiveDisplay ui({static_cast<float>(width), static_cast<float>(height)});
    paintTimed(state, ui.engine.scene(), width, height, state.range(2) != 0, *context);
}

// The menu's home screen as a player first sees it, from the shipped data.
void MenuPaintGL(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    auto context = paintWindow(state, width, height);
    if (!context) return;
    log::setStderrEnabled(false);
    setScreenSize({static_cast<float>(width), static_cast<float>(height)});
    content::LoadedData loaded = content::loadGameData(content::dataDirectory());
    if (loaded.error) {
        state.SkipWithError("the shipped data did not load");
        return;
    }
    const content::Content content(std::move(loaded.data));
    setPrefs(std::make_unique<MemoryPrefs>());
    {
        Engine engine;
        app::HeadlessSystems systems(engine);
        content::registerScenes(engine.scenes(), content);
        engine.loadSceneNow("Main");
        for (int i = 0; i < 3; ++i)
            engine.frame(1.0f / 60.0f);
        paintTimed(state, engine.scene(), width, height, state.range(2) != 0, *context);
    }
    setPrefs(nullptr);
    setScreenSize({1920, 1080});
}

void paintSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"width", "height", "cut"});
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{2532, 1170}})
        for (int cut : {1, 0})
            b->Args({width, height, cut});
    b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(DiveDisplayPaintGL)->Apply(paintSizes);
BENCHMARK(MenuPaintGL)->Apply(paintSizes);

// A cold atlas: both faces opened, then the display's characters rasterised at the sizes its labels
// take at 720p.
void GlyphAtlasColdFill(benchmark::State& state) {
    const std::string characters =
        "0123456789.,:/ mftO2XPLDIVEUPFIRERESTARTSPINESHOT!+abcdeghijklnopqrsuvwxyz";
    const int sizes[] = {19, 21, 24, 29, 32, 36, 43};
    std::size_t glyphs = 0;
    for (auto _ : state) {
        GlyphAtlas atlas;
        for (int px : sizes)
            for (char c : characters) {
                benchmark::DoNotOptimize(atlas.glyph(FontFace::Regular, px, static_cast<unsigned char>(c)));
                benchmark::DoNotOptimize(atlas.glyph(FontFace::Bold, px, static_cast<unsigned char>(c)));
            }
        glyphs = atlas.glyphCount();
    }
    state.counters["glyphs"] = static_cast<double>(glyphs);
}
BENCHMARK(GlyphAtlasColdFill)->Unit(benchmark::kMillisecond);

void PaintTexture(benchmark::State& state) {
    const content::textures::Painter& painter =
        content::textures::painters()[static_cast<std::size_t>(state.range(0))];
    // Pictures paint on their first pixel read, so the read is what is timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(painter.paint()->pixels().data());
    state.SetLabel(painter.name);
}
BENCHMARK(PaintTexture)
    ->DenseRange(0, static_cast<int>(content::textures::painters().size()) - 1)
    ->Unit(benchmark::kMillisecond);

// What start-up pays for the pictures: every one painted.
void PaintAllTextures(benchmark::State& state) {
    for (auto _ : state)
        for (const content::textures::Painter& painter : content::textures::painters())
            benchmark::DoNotOptimize(painter.paint()->pixels().data());
}
BENCHMARK(PaintAllTextures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
