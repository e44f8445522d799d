// What the fish cost in the dive scene: one frame of one physics step (every fish's tick, the physics
// world with their bodies and contacts, then the frame's own ticks) with 0, 100 and 1,000 fish of the
// four shipped species in flocks of five. Near: around a diver lying on the floor of the first site, all
// within 50 m, so that every body takes part in contacts. Far: the diver 200 m off, so every body is
// kinematic and touches nothing, which leaves the fish's own thinking and the transforms. The run with no
// fish is the scene's own cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../tests/support/FishTemplates.h"
#include "content/data/GameData.h"
#include "content/scenes/Scenes.h"
#include "diver/PlayerController.h"
#include "fish/AIPath.h"
#include "fish/FishManager.h"
#include "flow/Game.h"
#include "platform/app/Systems.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr float kTick = 0.02f;

void FishPhysicsAndFrameTick(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool near = state.range(1) != 0;
    log::setStderrEnabled(false);
    content::LoadedData loaded = content::loadGameData(content::dataDirectory());
    const content::Content content(std::move(loaded.data));
    auto prefs = std::make_unique<MemoryPrefs>();
    prefs->setInt("LevelsPlayed", 5);
    setPrefs(std::move(prefs));
    {
        Engine engine;
        app::HeadlessSystems systems(engine);
        content::registerScenes(engine.scenes(), content);
        engine.loadSceneNow("Game");
        engine.frame(kTick);
        Random::initState(1);
        Game::ins->OnUnderWater();
        PlayerController::ins->transform().setPosition({0.0f, -8.0f, 0.0f});

        auto& manager = createObject("FishManager").addComponent<FishManager>();
        std::vector<Vec3> ring;
        for (int i = 0; i < 8; ++i) {
            const float a = 0.785398f * static_cast<float>(i);
            ring.push_back({20.0f * std::cos(a), -3.5f, 20.0f * std::sin(a)});
        }
        AIPath& path = fish::buildPath(engine.scene(), "Path", ring);
        for (int made = 0; made < count; made += 5) {
            const fish::FishTemplate& model = content.species[static_cast<std::size_t>(made / 5) % 4];
            FishAI& leader = testing_support::spawnFish(model, &path);
            manager.createFlock(&leader, model, &path, 4);
        }
        if (!near) PlayerController::ins->transform().setPosition({200.0f, -8.0f, 200.0f});
        // Past the five seconds after which the bodies join in.
        for (int i = 0; i < 300; ++i)
            engine.frame(kTick);

        for (auto _ : state)
            engine.frame(kTick);

        const std::vector<FishAI*> fish = findObjectsOfType<FishAI>();
        int dynamic = 0;
        for (FishAI* f : fish) {
            auto* body = f->getComponent<Rigidbody>();
            if (body && !body->isKinematic()) ++dynamic;
        }
        state.counters["fish"] = static_cast<double>(fish.size());
        state.counters["dynamic_bodies"] = dynamic;
    }
    setPrefs(nullptr);
}
BENCHMARK(FishPhysicsAndFrameTick)
    ->ArgNames({"fish", "near"})
    ->Args({0, 1})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Unit(benchmark::kMicrosecond);

// Building a species' path of N nodes: the objects, their numbering and the links between neighbours.
// Linking looks each neighbour up once: before, each looked among all the path's children by name.
void BuildPath(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<Vec3> points(count);
    for (std::size_t i = 0; i < count; ++i)
        points[i] = {static_cast<float>(i % 100), -5.0f, static_cast<float>(i / 100)};
    for (auto _ : state) {
        Engine engine;
        AIPath& path = fish::buildPath(engine.scene(), "Path", points);
        benchmark::DoNotOptimize(&path);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BuildPath)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
