// The engine's per-frame costs: ticking many components and resuming many routines.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

using namespace engine;

namespace {

struct Drifter : Behaviour {
    Vec3 velocity{0.0f, -0.1f, 0.3f};
    void update() override {
        transform().setLocalPosition(transform().localPosition() + velocity * deltaTime());
    }
};

struct Waiter : Behaviour {
    long steps = 0;
    Routine loop() {
        for (;;) {
            ++steps;
            co_await nextFrame();
        }
    }
};

// One frame at 0.02 s: one physics step, update and late tick of every component.
void FrameTick10kComponents(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 10000; ++i)
        engine.scene().createObject("Fish").addComponent<Drifter>();
    engine.frame(0.02f);
    for (auto _ : state)
        engine.frame(0.02f);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(FrameTick10kComponents)->Unit(benchmark::kMicrosecond);

void Resume10kRoutines(benchmark::State& state) {
    Engine engine;
    auto& waiter = engine.scene().createObject("Waiter").addComponent<Waiter>();
    for (int i = 0; i < 10000; ++i)
        waiter.startRoutine(waiter.loop());
    for (auto _ : state)
        engine.frame(0.02f);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(Resume10kRoutines)->Unit(benchmark::kMicrosecond);

// Spawning and clearing a flock the way a dive does: a hundred objects made and destroyed a frame.
void SpawnAndDestroy100Objects(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 2000; ++i)
        engine.scene().createObject("Static").addComponent<Drifter>();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            destroy(&engine.scene().createObject("Fish").addComponent<Drifter>().gameObject());
        engine.frame(0.02f);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(SpawnAndDestroy100Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
