// The physics step's cost: a crowd of dynamic bodies in a closed box, a school of kinematic bodies moved
// by their transforms every step (in the open and inside a big trigger volume), and the casts the diver
// and the camera make.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

using namespace engine;

namespace {

constexpr int kBodies = 1000;

void walls(Scene& scene, float half) {
    struct Wall {
        Vec3 at, size;
    };
    const float h = 2.0f * half;
    for (Wall w : {Wall{{0, -0.5f, 0}, {h, 1, h}}, Wall{{0, h + 0.5f, 0}, {h, 1, h}},
                   Wall{{-half - 0.5f, half, 0}, {1, h, h}}, Wall{{half + 0.5f, half, 0}, {1, h, h}},
                   Wall{{0, half, -half - 0.5f}, {h, h, 1}}, Wall{{0, half, half + 0.5f}, {h, h, 1}}}) {
        GameObject& go = scene.createObject("Wall");
        go.transform().setPosition(w.at);
        go.addComponent<BoxCollider>(w.size);
    }
}

// Balls on a grid, so that they fall into a heap and jostle.
std::vector<Rigidbody*> crowd(Scene& scene) {
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < kBodies; ++i) {
        GameObject& go = scene.createObject("Ball");
        go.addComponent<SphereCollider>(0.2f);
        bodies.push_back(&go.addComponent<Rigidbody>());
    }
    return bodies;
}

// Every drop starts the same: the same places, the same small drift.
void scatter(const std::vector<Rigidbody*>& bodies, float half) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> drift(-1.0f, 1.0f);
    const float spacing = 0.55f * half / 3.0f;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        int x = static_cast<int>(i % 10), z = static_cast<int>((i / 10) % 10), y = static_cast<int>(i / 100);
        bodies[i]->transform().setPosition({-half + 0.5f + static_cast<float>(x) * spacing,
                                            0.5f + static_cast<float>(y) * 0.6f,
                                            -half + 0.5f + static_cast<float>(z) * spacing});
        bodies[i]->setVelocity({drift(rng), 0, drift(rng)});
        bodies[i]->setAngularVelocity(Vec3(0.0f));
    }
}

// One iteration is a whole drop: the crowd is thrown up and falls for 150 steps of 0.02 s (each one
// physics step with its events) into a jostling heap. "step" is the mean time of one of them.
void Step1000DynamicBodiesInABox(benchmark::State& state) {
    constexpr int kSteps = 150;
    Engine engine;
    Physics physics(engine);
    const float half = 3.0f;
    walls(engine.scene(), half);
    auto bodies = crowd(engine.scene());
    for (auto _ : state) {
        state.PauseTiming();
        scatter(bodies, half);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
            engine.frame(Engine::kFixedDeltaTime);
    }
    state.counters["step"] = benchmark::Counter(static_cast<double>(state.iterations() * kSteps),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * kSteps * kBodies);
}
BENCHMARK(Step1000DynamicBodiesInABox)->Unit(benchmark::kMillisecond);

// Fish far from the diver: kinematic, swum by their transforms in their physics tick, touching nothing.
struct Swimmer : Behaviour {
    float phase = 0.0f;
    void fixedUpdate() override {
        phase += 0.05f;
        transform().setPosition(transform().position() +
                                Vec3(std::sin(phase), 0.0f, std::cos(phase)) * 0.02f);
        transform().rotate({0, 1, 0});
    }
};

void Step1000KinematicBodiesMovedEveryStep(benchmark::State& state) {
    Engine engine;
    Physics physics(engine);
    walls(engine.scene(), 30.0f);
    for (int i = 0; i < kBodies; ++i) {
        GameObject& go = engine.scene().createObject("Fish");
        go.transform().setPosition({static_cast<float>(i % 32) * 1.5f - 24.0f,
                                    2.0f + static_cast<float>(i / 100),
                                    static_cast<float>((i / 32) % 32) * 1.5f - 24.0f});
        go.addComponent<CapsuleCollider>(0.15f, 0.8f, CapsuleCollider::Z);
        auto& rb = go.addComponent<Rigidbody>();
        rb.setKinematic(true);
        rb.setDetectCollisions(i % 2 == 0);
        go.addComponent<Swimmer>().phase = static_cast<float>(i);
    }
    engine.frame(Engine::kFixedDeltaTime);
    for (auto _ : state)
        engine.frame(Engine::kFixedDeltaTime);
    state.SetItemsProcessed(state.iterations() * kBodies);
}
BENCHMARK(Step1000KinematicBodiesMovedEveryStep)->Unit(benchmark::kMicrosecond);

// That school inside a big site's water: a trigger box 1,800 m across and 15 m deep around every one of
// them, whose overlaps are tested afresh each step.
void Step1000KinematicBodiesInABigWaterVolume(benchmark::State& state) {
    Engine engine;
    Physics physics(engine);
    GameObject& water = engine.scene().createObject("Water");
    water.transform().setPosition({0, -7.5f, 0});
    water.addComponent<BoxCollider>(Vec3(1800, 15, 1800)).setTrigger(true);
    for (int i = 0; i < kBodies; ++i) {
        GameObject& go = engine.scene().createObject("Fish");
        go.transform().setPosition({static_cast<float>(i % 32) * 1.5f - 24.0f,
                                    -2.0f - static_cast<float>(i / 100),
                                    static_cast<float>((i / 32) % 32) * 1.5f - 24.0f});
        go.addComponent<SphereCollider>(0.3f);
        go.addComponent<Rigidbody>().setKinematic(true);
        go.addComponent<Swimmer>().phase = static_cast<float>(i);
    }
    engine.frame(Engine::kFixedDeltaTime);
    for (auto _ : state)
        engine.frame(Engine::kFixedDeltaTime);
    state.SetItemsProcessed(state.iterations() * kBodies);
}
BENCHMARK(Step1000KinematicBodiesInABigWaterVolume)->Unit(benchmark::kMicrosecond);

// The ground check and the camera's water test among that school: a cast sees transforms as they are.
void LinecastAmong1000MovingBodies(benchmark::State& state) {
    Engine engine;
    Physics physics(engine);
    walls(engine.scene(), 30.0f);
    std::vector<Transform*> fish;
    for (int i = 0; i < kBodies; ++i) {
        GameObject& go = engine.scene().createObject("Fish");
        go.transform().setPosition({static_cast<float>(i % 32) * 1.5f - 24.0f,
                                    2.0f + static_cast<float>(i / 100),
                                    static_cast<float>((i / 32) % 32) * 1.5f - 24.0f});
        go.addComponent<SphereCollider>(0.3f);
        go.addComponent<Rigidbody>().setKinematic(true);
        fish.push_back(&go.transform());
    }
    engine.frame(Engine::kFixedDeltaTime);
    std::size_t i = 0;
    for (auto _ : state) {
        fish[i++ % fish.size()]->translate({0.01f, 0, 0});
        benchmark::DoNotOptimize(physics::linecast({0.3f, 20, 0.2f}, {0.3f, -1, 0.2f}));
    }
}
BENCHMARK(LinecastAmong1000MovingBodies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
