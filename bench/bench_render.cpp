// What the render system does headless every frame: building the frame record. Under water that is the
// diver camera's whole image chain (fisheye, wash, vortex, down-sample and the blur passes, each copy with
// a snapshot of its material) on a 1920×1080 screen; above water a single plain copy.
//
// The crowd benchmarks put 2,000 fish-sized mesh renderers in that scene, in schools of 20 fish of two
// parts each: the record should not notice them, and finding what the window's renderer draws (the
// cameras, then per camera the meshes, projectors, lines, particles and the sun) is timed both ways in
// one run: walking the scene as a search does (how the renderer found them before the live lists) and
// reading the scene's live lists.
#include <benchmark/benchmark.h>

#include <memory>

#include "camera/UnderWaterEffect.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Blit.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Projector.h"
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

constexpr int kCrowd = 2000;

// Schools of fish under the scene's roots, each fish a body and a tail, a few centimetres long.
void addCrowd(Scene& scene) {
    auto mesh = Mesh::quad();
    auto material = std::make_shared<Material>("Standard");
    GameObject& sun = scene.createObject("Sun");
    sun.addComponent<Light>();
    for (int school = 0; school < kCrowd / 40; ++school) {
        GameObject& group = scene.createObject("School" + std::to_string(school));
        group.transform().setPosition({static_cast<float>(school), -5.0f, 10.0f});
        for (int i = 0; i < 20; ++i) {
            GameObject& fish = scene.createObject("Fish", &group.transform());
            fish.transform().setLocalPosition({0.1f * static_cast<float>(i), 0.0f, 0.0f});
            fish.transform().setLocalScale(Vec3(0.15f));
            fish.addComponent<MeshRenderer>(mesh, material);
            GameObject& tail = scene.createObject("Tail", &fish.transform());
            tail.transform().setLocalPosition({0.0f, 0.0f, -0.5f});
            tail.addComponent<MeshRenderer>(mesh, material);
        }
    }
}

struct CrowdScene : UnderwaterCamera {
    CrowdScene() : UnderwaterCamera(true, 7.0f) {
        addCrowd(engine.scene());
        engine.frame(0.02f);
    }
};

// The record of the frame: the cameras and the underwater chain, with the crowd in the scene.
void BM_CrowdFrameRecord(benchmark::State& state) {
    CrowdScene scene;
    for (auto _ : state) {
        scene.render.render();
        benchmark::DoNotOptimize(frameRecord().commands.data());
    }
    state.counters["objects"] = static_cast<double>(scene.engine.scene().objectCount());
}
BENCHMARK(BM_CrowdFrameRecord)->Unit(benchmark::kMicrosecond);

// Walking the scene as a search does, testing every component for its type on the way: how the
// renderer found what it draws before the live lists.
struct Walked {
    template <class T>
    static std::vector<T*> find(const Scene& s) {
        std::vector<T*> out;
        for (T* t : s.findObjectsOfType<T>())
            if (t->isActiveAndEnabled()) out.push_back(t);
        return out;
    }
};
// The scene's live lists, as the renderer and the render system read them now.
struct Listed {
    template <class T>
    static std::vector<T*> find(const Scene& s) {
        return s.live<T>();
    }
};

// What the window's renderer looks for in a frame: the cameras, then per camera the five kinds it draws.
template <class How>
void BM_CrowdFinding(benchmark::State& state) {
    CrowdScene scene;
    const Scene& s = scene.engine.scene();
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (Camera* camera : How::template find<Camera>(s)) {
            benchmark::DoNotOptimize(camera);
            found += How::template find<Light>(s).size();
            found += How::template find<MeshRenderer>(s).size();
            found += How::template find<Projector>(s).size();
            found += How::template find<ParticleSystem>(s).size();
            found += How::template find<LineRenderer>(s).size();
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK_TEMPLATE(BM_CrowdFinding, Walked)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_CrowdFinding, Listed)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
