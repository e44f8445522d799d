#pragma once
// A school of ambient fish. At start it makes its fish around itself and lists them; from then on it
// keeps every member's position, heading and speed in columns of its own and steers the whole school
// each frame in passes over them, finding each member's neighbours by checking every pair or, in a big
// school, by the grid. A fish's transform is read only when something else has moved it, and written
// once a frame, for the renderer.
//
// Members read each other as the school stood when the frame began: where each was and how fast it
// swam then, whichever is steered first. Both searches read the same record, so they hand the rules
// the same neighbours with the same values.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "schools/NeighbourSums.h"
#include "schools/Neighbours.h"
#include "schools/WaterLimits.h"

namespace schools {
class Fish;
}

class GlobalFlock : public engine::Behaviour {
public:
    std::vector<engine::Prefab> fishTemplates;  // each carries a schools::Fish
    engine::Ref<engine::Transform> fishSchool;  // the fish are placed under it
    float wanderSize = 7.0f;                    // spawn radius and the school's boundary around the target
    engine::Ref<engine::Transform> target;      // the point the school swims around
    int numFish = 30;
    std::vector<engine::Ref<engine::GameObject>> allFish;  // filled at start

    schools::NeighbourSearch neighbourSearch = schools::NeighbourSearch::BySchoolSize;
    // From this many fish on, BySchoolSize files the school in the grid. A settled school packs half
    // of itself within reach of each fish, so the grid saves few checks, and checking every pair costs
    // a couple of instructions a member: in bench_schools every pair is quicker up to 480 fish in 5 m
    // and for 1,000 settled ones; the grid pays only for a big school spread thin.
    static constexpr int kGridFromFish = 1024;
    // From this many fish on, a school whose fish run the rules every frame sums every member's
    // neighbours at once, each pair's distance once for both; below, the rows' bookkeeping costs more
    // than the halved distances save (bench_schools' SchoolSize: even at about 100 fish, 1.2 times
    // quicker at 480).
    static constexpr int kEveryMemberAtOnceFromFish = 96;
    // The fish keep this far from the level's floor and surface.
    float floorClearance = 0.5f;
    float surfaceClearance = 0.5f;

    // The target's position as this frame's ticks see it, kept inside the water the fish may swim in.
    engine::Vec3 getGoal() const { return goal_; }
    const schools::WaterColumn& getWater() const { return water_; }

protected:
    void start() override;
    void update() override;

private:
    friend class schools::Fish;
    // A member's fish has started: from now on the school steers it, at `speed` to begin with.
    void join(int member, float speed);
    void leave(int member);
    float speedOf(int member) const { return record_.speed(member); }
    bool isTurning(int member) const { return turning_[member] != 0; }

    // The record brought up to date with whatever else moved the fish, and the goal read.
    void readSchool();
    // What a member does this frame: turn back to the target, or steer by its neighbours (a new speed
    // and a turn), or swim straight on; its draws from the game's generator, in school order.
    void plan(int member, schools::Fish& fish, bool schooling, float dt);
    // The steered members turn as planned and swim on.
    void swim(float dt);
    void setSpeed(int member, schools::Fish& fish, float speed);
    // `unit`, where known, is engine::normalized(rotation), worked out already.
    void setPose(int member, engine::Vec3 position, engine::Quat rotation, bool turned,
                 const engine::Quat* unit = nullptr);
    // What the rules sum over the members within `radius` of `p` but `member` itself, whichever the
    // search.
    schools::NeighbourSums sumNeighbours(int member, engine::Vec3 p, float radius, float avoidRadius);
    bool usesGrid() const;
    // The grid, with the members filed as the frame began.
    schools::NeighbourGrid& filedGrid();
    // The school as the frame began, which the rules read.
    schools::Members members() const { return asFrameBegan_.view(); }
    struct Plan {
        bool steered = false;
        bool turns = false;
        engine::Vec3 direction{0.0f};
        float fraction = 0.0f;
        // Worked out by swim, a pass over the school at a time.
        bool turned = false;
        engine::Quat heading = engine::identityQuat();  // the heading it turns towards, then the new one
        engine::Vec3 next{0.0f};
        bool unitKnown = false;
        engine::Quat unit = engine::identityQuat();  // engine::normalized(heading)
    };

    std::vector<engine::Ref<schools::Fish>> fish_;
    // Each member's transform, used only while its fish is present (its fish's, for the fish's life).
    std::vector<engine::Transform*> transforms_;
    schools::MemberRecord record_;        // positions and speeds, as they are now
    schools::MemberRecord asFrameBegan_;  // and as the frame began
    std::vector<Plan> plans_;
    std::vector<engine::Quat> headings_;  // world rotations, as the fish were last posed
    std::vector<std::uint64_t> stamps_;   // their transforms' stamps, as the school set them
    std::vector<std::uint8_t> posed_;     // whether the school set the pose it keeps
    std::vector<std::uint8_t> steered_;   // the fish has started
    std::vector<std::uint8_t> turning_;
    schools::NeighbourGrid grid_;
    bool gridFiled_ = false;
    bool everyMemberSummed_ = false;  // everyMembersSums_ holds this frame's
    std::vector<schools::NeighbourSums> everyMembersSums_;
    schools::WaterColumn water_;
    engine::Vec3 goal_{0.0f};
    // This frame: the fish folder, if it is only moved (never turned or scaled), and where it is.
    const engine::Transform* plainFolder_ = nullptr;
    engine::Vec3 plainFolderAt_{0.0f};
};
