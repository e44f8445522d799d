#include "schools/GlobalFlock.h"

#include "flow/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "schools/Fish.h"

using namespace engine;

namespace {

// Wider cells mean fewer to visit and more fish in each; half the neighbour distance measured best.
constexpr float kCellsPerNeighbourDistance = 2.0f;

}  // namespace

void GlobalFlock::start() {
    water_ = schools::waterColumn(findObjectOfType<Level>(), floorClearance, surfaceClearance);
    if (!target) log::info("School '" + gameObject().name() + "' has no target to swim around");
    if (fishTemplates.empty()) {
        log::info("School '" + gameObject().name() + "' has no fish templates");
        return;
    }
    bool reported = false;
    for (int i = 0; i < numFish; ++i) {
        const Prefab& fishTemplate = fishTemplates[Random::range(0, static_cast<int>(fishTemplates.size()))];
        const Vec3 spawn = transform().position() + Random::insideUnitSphere() * wanderSize;
        GameObject& go = instantiate(fishTemplate, water_.keepInside(spawn), identityQuat());
        if (fishSchool) go.transform().setParent(fishSchool.get(), true);
        go.transform().setLocalScale(axis::one * (0.9f + 0.2f * Random::value()));

        auto* fish = go.getComponent<schools::Fish>();
        if (fish) {
            fish->flock = this;
            fish->member_ = static_cast<int>(fish_.size());
            fish->self_ = &go.transform();  // read by beginTick, awake or not
        } else if (!reported) {
            log::info("School fish template '" + fishTemplate.name + "' has no Fish component");
            reported = true;
        }
        allFish.emplace_back(&go);
        fish_.emplace_back(fish);
        record_.push_back({go.transform().position(), 0.0f});
        present_.push_back(fish != nullptr);
    }
}

Vec3 GlobalFlock::beginTick(int member) {
    // Once a frame, at the first member's tick, the record is read afresh from the fish and the
    // target, in case anything else moved them. Members tick one after another with nothing between
    // them that moves fish or targets, so what is read here is what each would read at its own tick.
    if (readFrame_ != engine::frameCount()) {
        readFrame_ = engine::frameCount();
        for (std::size_t j = 0; j < fish_.size(); ++j) {
            schools::Fish* fish = fish_[j].get();
            present_[j] = fish != nullptr && present_[j];
            if (present_[j]) record_[j].position = fish->currentPose().position;
        }
        goal_ = target ? water_.keepInside(target->position()) : transform().position();
    }
    return record_[member].position;
}

void GlobalFlock::setSpeed(int member, float speed) {
    record_[member].speed = speed;
}

void GlobalFlock::setPosition(int member, Vec3 position) {
    if (record_[member].position == position) return;
    record_[member].position = position;
    if (gridFrame_ == readFrame_) grid_.moved(member, position);
}

void GlobalFlock::leave(int member) {
    present_[member] = 0;
}

schools::NeighbourSums GlobalFlock::sumNeighbours(int member, Vec3 p, float radius, float avoidRadius) {
    const Vec3 goal = goal_;
    if (usesGrid())
        return schools::sumNeighbours(filedGrid(), members(), member, p, goal, radius, avoidRadius);
    return schools::sumNeighbours(members(), member, p, goal, radius, avoidRadius);
}

bool GlobalFlock::usesGrid() const {
    switch (neighbourSearch) {
        case schools::NeighbourSearch::Grid:
            return true;
        case schools::NeighbourSearch::AllPairs:
            return false;
        case schools::NeighbourSearch::BySchoolSize:
            break;
    }
    return static_cast<int>(fish_.size()) >= kGridFromFish;
}

schools::NeighbourGrid& GlobalFlock::filedGrid() {
    if (gridFrame_ != readFrame_) {
        gridFrame_ = readFrame_;
        grid_.rebuild(members(), schools::Fish::kNeighborDistance / kCellsPerNeighbourDistance);
    }
    return grid_;
}
