#include "schools/GlobalFlock.h"

#include "flow/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Animator.h"
#include "schools/Fish.h"
#include "schools/Turn.h"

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
        } else if (!reported) {
            log::info("School fish template '" + fishTemplate.name + "' has no Fish component");
            reported = true;
        }
        allFish.emplace_back(&go);
        fish_.emplace_back(fish);
        transforms_.push_back(&go.transform());
        record_.add(go.transform().position(), 0.0f, fish != nullptr);
        headings_.push_back(go.transform().rotation());
        stamps_.push_back(0);
        posed_.push_back(0);
        steered_.push_back(0);
        turning_.push_back(0);
        plans_.push_back({});
    }
}

void GlobalFlock::join(int member, float speed) {
    steered_[member] = 1;
    if (schools::Fish* fish = fish_[member].get()) setSpeed(member, *fish, speed);
}

void GlobalFlock::leave(int member) {
    record_.setPresent(member, false);
    steered_[member] = 0;
}

void GlobalFlock::update() {
    readSchool();
    const float dt = deltaTime();
    const bool schooling = static_cast<bool>(target);
    const int n = record_.size();
    // First every member's choice, in school order (their draws come in that order), each reading the
    // school as it stood when the frame began; then every member's turn and swim. No member waits on
    // another's turn, so the turns of many fish run side by side in the processor.
    for (int j = 0; j < n; ++j) {
        plans_[j].steered = false;
        if (!steered_[j] || !record_.isPresent(j)) continue;
        schools::Fish* fish = fish_[j].get();
        if (fish && fish->isActiveAndEnabled()) plan(j, *fish, schooling, dt);
    }
    swim(dt);
}

void GlobalFlock::readSchool() {
    // Once a frame, before the members are steered, in case anything else moved the fish (or their
    // folder) or the target.
    const int n = record_.size();
    for (int j = 0; j < n; ++j) {
        if (!record_.isPresent(j)) continue;
        if (!fish_[j]) {
            record_.setPresent(j, false);
            continue;
        }
        const Transform& t = *transforms_[j];
        if (posed_[j] && t.changeStamp() == stamps_[j]) continue;
        record_.setPosition(j, t.position());
        headings_[j] = t.rotation();
        posed_[j] = 0;
    }
    goal_ = target ? water_.keepInside(target->position()) : transform().position();
    asFrameBegan_ = record_;
    const Transform* folder = fishSchool.get();
    const bool plain = folder && folder->rotation() == identityQuat() && folder->lossyScale() == axis::one;
    plainFolder_ = plain ? folder : nullptr;
    plainFolderAt_ = plain ? folder->position() : Vec3(0.0f);
    gridFiled_ = false;
    everyMemberSummed_ = false;
}

void GlobalFlock::plan(int j, schools::Fish& fish, bool schooling, float dt) {
    Plan& plan = plans_[j];
    plan.steered = true;
    plan.turns = false;
    if (!schooling) return;
    const Vec3 p = record_.position(j);
    const bool turning = distance(p, goal_) >= wanderSize;
    turning_[j] = turning;
    if (turning) {
        const Vec3 aim = goal_ + axis::up * static_cast<float>(Random::range(-2, 2));
        plan.direction = water_.keepInside(aim) - p;
        plan.fraction = Random::range(0.2f, 0.4f) * record_.speed(j) * dt;
        plan.turns = true;
        return;
    }
    if (Random::range(0, fish.performance + 1) != 0) return;

    // The flocking rules.
    setSpeed(j, fish, Random::range(0.5f, 1.5f) * fish.averageSpeed);
    const schools::NeighbourSums sums =
        sumNeighbours(j, p, schools::Fish::kNeighborDistance, schools::Fish::kAvoidDistance);
    if (sums.count == 0) return;
    setSpeed(j, fish, sums.speed / static_cast<float>(sums.count));
    const Vec3 centre = sums.centre / static_cast<float>(sums.count) + (goal_ - p);
    plan.direction = (centre + sums.avoid) - p;
    plan.fraction = Random::range(0.2f, 0.4f) * record_.speed(j) * dt;
    plan.turns = true;
}

void GlobalFlock::swim(float dt) {
    // In passes over the school, each member's part of a pass independent of every other's, so the
    // processor has many fish's turns in flight at once; fish by fish, each waited on its own turn's long
    // chain of sums. The same operations on the same values as fish by fish, in the same order for each.
    const int n = record_.size();
#if defined(__SSE2__)
    // Four members at a time (schools::turnAndStep, the same to the bit as lookRotation, turnedBy and
    // rotate fish by fish).
    schools::SwimLanes lanes{};
    int at[4];
    int filled = 0;
    const auto run = [&] {
        schools::turnAndStep(lanes);
        for (int k = 0; k < filled; ++k) {
            Plan& plan = plans_[at[k]];
            plan.heading = Quat(lanes.qw[k], lanes.qx[k], lanes.qy[k], lanes.qz[k]);
            plan.unit = Quat(lanes.nw[k], lanes.nx[k], lanes.ny[k], lanes.nz[k]);
            plan.unitKnown = true;
            plan.next = Vec3(lanes.px[k], lanes.py[k], lanes.pz[k]);
        }
        filled = 0;
    };
    for (int j = 0; j < n; ++j) {
        Plan& plan = plans_[j];
        if (!plan.steered) continue;
        plan.turned = plan.turns && sqrMagnitude(plan.direction) >= 1e-10f;
        const int k = filled++;
        at[k] = j;
        const Quat q = headings_[j];
        const Vec3 p = record_.position(j);
        lanes.qx[k] = q.x, lanes.qy[k] = q.y, lanes.qz[k] = q.z, lanes.qw[k] = q.w;
        lanes.turns[k] = plan.turned ? -1 : 0;
        lanes.fraction[k] = plan.fraction;
        lanes.dx[k] = plan.direction.x, lanes.dy[k] = plan.direction.y, lanes.dz[k] = plan.direction.z;
        lanes.px[k] = p.x, lanes.py[k] = p.y, lanes.pz[k] = p.z;
        lanes.step[k] = dt * record_.speed(j);
        if (filled == 4) run();
    }
    if (filled > 0) {
        for (int k = filled; k < 4; ++k) {  // lanes left over from an earlier four: worked, not read
            lanes.turns[k] = 0;
        }
        run();
    }
#else
    // Where each turning member heads; no direction, no turn.
    for (int j = 0; j < n; ++j) {
        Plan& plan = plans_[j];
        if (!plan.steered) continue;
        plan.turned = plan.turns && sqrMagnitude(plan.direction) >= 1e-10f;
        if (plan.turned) plan.heading = lookRotation(plan.direction);
    }
    // A fraction of the way towards it, and a step ahead.
    for (int j = 0; j < n; ++j) {
        Plan& plan = plans_[j];
        if (!plan.steered) continue;
        const Quat heading =
            plan.turned ? schools::turnedBy(headings_[j], plan.heading, plan.fraction) : headings_[j];
        plan.heading = heading;
        plan.next = record_.position(j) + rotate(heading, Vec3(0.0f, 0.0f, dt * record_.speed(j)));
    }
#endif
    for (int j = 0; j < n; ++j) {
        Plan& plan = plans_[j];
        if (!plan.steered) continue;
        Vec3 next = plan.next;
        Quat heading = plan.heading;
        bool turned = plan.turned;
        const Quat* unit = plan.unitKnown ? &plan.unit : nullptr;
        if (!water_.contains(next.y)) {
            // At the floor or the surface: swim along it, and the school's pull brings the fish back in.
            next = water_.keepInside(next);
            Vec3 level = rotate(heading, axis::forward);
            level.y = 0.0f;
            if (sqrMagnitude(level) >= 1e-10f) {
                heading = lookRotation(level);
                turned = true;
                unit = nullptr;
            }
        }
        setPose(j, next, heading, turned, unit);
        record_.setPosition(j, next);
    }
}

void GlobalFlock::setSpeed(int j, schools::Fish& fish, float speed) {
    record_.setSpeed(j, speed);
    // Faster fish beat their tails faster, and the school does not beat in step.
    if (fish.averageSpeed > 0.0f)
        if (Animator* wave = fish.animator_.get()) wave->speed = speed / fish.averageSpeed;
}

void GlobalFlock::setPose(int j, Vec3 position, Quat rotation, bool turned, const Quat* unit) {
    Transform& t = *transforms_[j];
    const auto setLocalRotation = [&] {
        if (unit) {
            t.setNormalizedLocalRotation(*unit);
        } else {
            t.setLocalRotation(rotation);
        }
    };
    const Transform* parent = t.parent();
    // Under a school folder that is only moved, never turned or scaled, the local pose is the world
    // pose less the folder's position: no matrix to invert, no quaternion to undo. The school's own
    // folder is looked at once a frame; nothing the fish do moves it.
    if (parent && parent == plainFolder_) {
        t.setLocalPosition(position - plainFolderAt_);
        if (turned) setLocalRotation();
    } else if (parent && parent->rotation() == identityQuat() && parent->lossyScale() == axis::one) {
        t.setLocalPosition(position - parent->position());
        if (turned) setLocalRotation();
    } else if (turned) {
        t.setPositionAndRotation(position, rotation);
    } else {
        t.setPosition(position);
    }
    stamps_[j] = t.changeStamp();
    headings_[j] = rotation;
    posed_[j] = 1;
}

schools::NeighbourSums GlobalFlock::sumNeighbours(int member, Vec3 p, float radius, float avoidRadius) {
    const Vec3 goal = goal_;
    if (usesGrid())
        return schools::sumNeighbours(filedGrid(), members(), member, p, goal, radius, avoidRadius);
    // Every member reads the school as the frame began, so where most of them run the rules every
    // frame, the sums of all are worked out at once, each pair's distance once for both.
    const schools::Fish* fish = fish_[member].get();
    if (fish && fish->performance == 0 && static_cast<int>(fish_.size()) >= kEveryMemberAtOnceFromFish) {
        if (!everyMemberSummed_) {
            schools::sumEveryMembersNeighbours(members(), goal, radius, avoidRadius, everyMembersSums_);
            everyMemberSummed_ = true;
        }
        return everyMembersSums_[member];
    }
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
    if (!gridFiled_) {
        gridFiled_ = true;
        grid_.rebuild(members(), schools::Fish::kNeighborDistance / kCellsPerNeighbourDistance);
    }
    return grid_;
}
