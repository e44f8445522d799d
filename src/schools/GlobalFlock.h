#pragma once
// A school of ambient fish. At start it makes its fish around itself and lists them; from then on it
// keeps what their flocking rules read of one another (each member's position and speed, as the member
// last left them) and finds each member's neighbours, by checking every pair or, in a big school, by the
// grid.
//
// Members read each other as they stand at the moment of asking: a fish that ticked earlier in the
// frame is seen where it has just moved to, with the speed it has just taken. Both searches read the
// same record, so they hand the rules the same neighbours with the same values.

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
    // The fish keep this far from the level's floor and surface.
    float floorClearance = 0.5f;
    float surfaceClearance = 0.5f;

    // The target's position as this frame's ticks see it, kept inside the water the fish may swim in.
    engine::Vec3 getGoal() const { return goal_; }
    const schools::WaterColumn& getWater() const { return water_; }

protected:
    void start() override;

private:
    friend class schools::Fish;
    // A member's tick begins; its position as it stands. The first in a frame brings every member's
    // kept pose up to date.
    engine::Vec3 beginTick(int member);
    void setSpeed(int member, float speed);
    void setPosition(int member, engine::Vec3 position);
    void leave(int member);
    // What the rules sum over the members within `radius` of `p` but `member` itself, whichever the
    // search.
    schools::NeighbourSums sumNeighbours(int member, engine::Vec3 p, float radius, float avoidRadius);
    bool usesGrid() const;
    // The grid, with the members filed as read in this frame.
    schools::NeighbourGrid& filedGrid();
    schools::Members members() const { return {record_, present_}; }

    std::vector<engine::Ref<schools::Fish>> fish_;
    std::vector<schools::Member> record_;
    std::vector<std::uint8_t> present_;
    schools::NeighbourGrid grid_;
    std::uint64_t readFrame_ = ~std::uint64_t{0};
    std::uint64_t gridFrame_ = ~std::uint64_t{0};  // the grid files the members as read in this frame
    schools::WaterColumn water_;
    engine::Vec3 goal_{0.0f};
};
