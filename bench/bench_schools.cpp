// A 1,000-fish ambient school, its neighbours found by the grid and by checking every pair, side by
// side. The two reach the same school bit for bit, so with the same seed and the same number of
// frames each pair of runs swims through exactly the same states.
//
// SchoolFrame times whole engine frames: every fish's tick (its transform reads and writes, the turn,
// the rules) and its tail's wave. SchoolSearch times only what the grid changes: one frame's neighbour
// searches, every member asking once, the grid's filing included.
//
// The school is taken in three states: just spawned and spread as thinly as an authored 30-fish school
// (22 m); just spawned in the authored 7 m; and settled, twenty seconds on, when the rules have drawn
// it into a ball where each fish has a third of the school within reach.
//
// SchoolSize times the frame of schools of 30 to 480 fish, authored-like (5 m, settled for ten
// seconds), both ways: GlobalFlock's choice by size files a school in the grid only from a size the
// grid would pay at.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "schools/Fish.h"
#include "schools/GlobalFlock.h"
#include "schools/Neighbours.h"
#include "schools/School.h"

using namespace engine;

namespace {

constexpr int kFish = 1000;
constexpr int kTimedFrames = 120;

// A school of `fish` in its own engine, `settle` frames after it was made.
struct SwumSchool {
    Engine engine;
    GlobalFlock* flock = nullptr;

    SwumSchool(float radius, long settle, int fish = kFish) {
        Random::initState(1);
        auto mesh = std::make_shared<Mesh>();
        mesh->positions = {{0, 0, 1}, {0.1f, 0, 0}, {-0.1f, 0, 0}};
        mesh->indices = {0, 1, 2};
        schools::SchoolSettings s;
        s.numFish = fish;
        s.wanderSize = radius;
        s.mover = schools::SchoolMover::None;
        flock =
            &schools::buildSchool(engine.scene().createObject("Schools").transform(), s, mesh, Material());
        // The grid gets there sooner, and to the same place.
        for (long i = 0; i < settle + 1; ++i)
            engine.frame(1.0f / 60.0f);
    }
    std::vector<Vec3> positions() const {
        std::vector<Vec3> out;
        for (const auto& go : flock->allFish)
            out.push_back(go->transform().position());
        return out;
    }
};

double neighboursPerFish(const std::vector<Vec3>& p) {
    long pairs = 0;
    for (std::size_t i = 0; i < p.size(); ++i)
        for (std::size_t j = i + 1; j < p.size(); ++j)
            pairs += schools::withinDistance(p[i], p[j], schools::Fish::kNeighborDistance);
    return 2.0 * static_cast<double>(pairs) / static_cast<double>(p.size());
}

// Times whole frames of `school` of `fish`, its neighbours found by the grid if range(0) is 1, else by
// checking every pair.
void timeFrames(benchmark::State& state, SwumSchool& school, int fish) {
    school.flock->neighbourSearch =
        state.range(0) ? schools::NeighbourSearch::Grid : schools::NeighbourSearch::AllPairs;
    for (auto _ : state)
        school.engine.frame(1.0f / 60.0f);
    state.counters["neighbours"] = neighboursPerFish(school.positions());
    state.SetItemsProcessed(state.iterations() * fish);
}

// range(1): the school's radius in metres; range(2): frames swum before the timed ones.
void SchoolFrame(benchmark::State& state) {
    SwumSchool school(static_cast<float>(state.range(1)), state.range(2));
    timeFrames(state, school, kFish);
}

// range(1): fish in the school.
void SchoolSize(benchmark::State& state) {
    const int fish = static_cast<int>(state.range(1));
    SwumSchool school(5.0f, 600, fish);
    timeFrames(state, school, fish);
}

// The school's positions at each state, swum once and shared by both searches.
const std::vector<Vec3>& snapshot(long radius, long settle) {
    static std::map<std::pair<long, long>, std::vector<Vec3>> made;
    auto [it, fresh] = made.try_emplace({radius, settle});
    if (fresh) it->second = SwumSchool(static_cast<float>(radius), settle).positions();
    return it->second;
}

void SchoolSearch(benchmark::State& state) {
    const std::vector<Vec3>& positions = snapshot(state.range(1), state.range(2));
    schools::MemberRecord record;
    for (Vec3 p : positions)
        record.add(p, 1.0f, true);
    const schools::Members members = record.view();
    const bool grid = state.range(0) != 0;
    schools::NeighbourGrid cells;
    std::vector<int> found;
    long total = 0;
    for (auto _ : state) {
        if (grid) cells.rebuild(members, schools::Fish::kNeighborDistance / 2.0f);
        for (int i = 0; i < kFish; ++i) {
            if (grid)
                cells.neighbours(members, i, positions[i], schools::Fish::kNeighborDistance, found);
            else
                schools::allPairsNeighbours(members, i, positions[i], schools::Fish::kNeighborDistance,
                                            found);
            total += static_cast<long>(found.size());
        }
    }
    benchmark::DoNotOptimize(total);
    state.counters["neighbours"] =
        static_cast<double>(total) / static_cast<double>(state.iterations() * kFish);
    state.SetItemsProcessed(state.iterations() * kFish);
}

void states(benchmark::internal::Benchmark* b) {
    b->ArgNames({"grid", "radius", "settle"});
    for (auto [radius, settle] : {std::tuple{22, 0}, std::tuple{7, 0}, std::tuple{22, 1200}})
        for (int grid : {0, 1})
            b->Args({grid, radius, settle});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(SchoolFrame)->Apply(states)->Iterations(kTimedFrames);
BENCHMARK(SchoolSearch)->Apply(states);
BENCHMARK(SchoolSize)
    ->ArgNames({"grid", "fish"})
    ->ArgsProduct({{0, 1}, {30, 60, 120, 240, 480}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
