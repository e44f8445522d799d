// What the render system does headless every frame: building the frame record. Under water that is the
// diver camera's whole image chain (fisheye, wash, vortex, down-sample and the blur passes, each copy with
// a snapshot of its material) on a 1920×1080 screen; above water a single plain copy.
#include <benchmark/benchmark.h>

#include <memory>

#include "camera/UnderWaterEffect.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Blit.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

using namespace engine;

namespace {

struct UnderwaterCamera {
    RenderSystem render;
    Engine engine;
    UnderWaterEffect* effect = nullptr;

    UnderwaterCamera(bool underWater, float visibility) {
        log::setStderrEnabled(false);
        engine.addSystem(render);
        GameObject& eye = engine.scene().createObject("Camera");
        eye.setActive(false);
        eye.addComponent<Camera>();
        eye.addComponent<AudioSource>();
        auto& e = eye.addComponent<UnderWaterEffect>();
        e.detectionMode = UnderWaterEffect::WaterDetectionMode::HeightOfWaterSurface;
        e._start =
            underWater ? UnderWaterEffect::StartMode::inTheWater : UnderWaterEffect::StartMode::outOfTheWater;
        e.waters = {WaterClass{}};
        e.waters[0].waterHeight = underWater ? 100.0f : -100.0f;
        e.waters[0].visibility = visibility;
        e.SrBlur = std::make_shared<Shader>("Bench/Blur");
        e.SrEdge = std::make_shared<Shader>("Bench/Edge");
        e.SrFisheye = std::make_shared<Shader>("Bench/Fisheye");
        e.SrVortex = std::make_shared<Shader>("Bench/Vortex");
        e.SrQuad = std::make_shared<Shader>("Bench/Drops");
        eye.setActive(true);
        effect = &e;
        engine.frame(0.02f);  // the wobble and the materials are set up
    }
    ~UnderwaterCamera() { log::setStderrEnabled(true); }
};

void BM_UnderwaterChainRecord(benchmark::State& state) {
    UnderwaterCamera scene(true, static_cast<float>(state.range(0)));
    for (auto _ : state) {
        scene.render.render();
        benchmark::DoNotOptimize(frameRecord().commands.data());
    }
    state.counters["copies"] = static_cast<double>(frameRecord().copies().size());
}
// Visibility 7 (the default: 4 blur passes) and 15 (the clearest authored water: 1 pass).
BENCHMARK(BM_UnderwaterChainRecord)->Arg(7)->Arg(15);

void BM_AboveWaterRecord(benchmark::State& state) {
    UnderwaterCamera scene(false, 7.0f);
    for (auto _ : state) {
        scene.render.render();
        benchmark::DoNotOptimize(frameRecord().commands.data());
    }
    state.counters["copies"] = static_cast<double>(frameRecord().copies().size());
}
BENCHMARK(BM_AboveWaterRecord);

// A whole headless frame of that camera alone: the loop, the effect's tick (detection by height, the
// drops, the distortion) and the record.
void BM_UnderwaterFrame(benchmark::State& state) {
    UnderwaterCamera scene(true, 7.0f);
    for (auto _ : state)
        scene.engine.frame(1.0f / 60.0f);
}
BENCHMARK(BM_UnderwaterFrame);

}  // namespace

BENCHMARK_MAIN();
