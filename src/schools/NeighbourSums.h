#pragma once
// What the flocking rules take from a fish's neighbours: their positions summed, the school's goal
// added, their speeds summed, the pushes away from the ones too close, and how many there were.
//
// The sums run in eight lanes, member j adding into lane j % 8 in school order, and the lanes are
// added up at the end in one fixed order (sumLanes): checking every pair then runs over eight members
// at a time in a register, adding nothing (a zero) for those out of reach, and the grid adds its
// neighbours one by one into the same lanes, so both give the rules the same sums to the bit.

#include <vector>

#include "platform/core/Math.h"
#include "schools/Neighbours.h"

namespace schools {

struct NeighbourSums {
    engine::Vec3 centre{0.0f};  // the goal plus every neighbour's position; the goal itself if none
    engine::Vec3 avoid{0.0f};   // (p - neighbour) for every neighbour closer than the avoid radius
    float speed = 0.0f;
    int count = 0;
};

// Eight partial sums added up: ((l0 + l1) + (l2 + l3)) + ((l4 + l5) + (l6 + l7)).
inline float sumLanes(const float* l) {
    return ((l[0] + l[1]) + (l[2] + l[3])) + ((l[4] + l[5]) + (l[6] + l[7]));
}

// Over every present member but `self` within `radius` of `p`, checking every pair. Neighbours closer
// than `avoidRadius` push.
NeighbourSums sumNeighbours(const Members& members, int self, engine::Vec3 p, engine::Vec3 goal, float radius,
                            float avoidRadius);
// sumNeighbours(members, j, position j, goal, ...) for every member j at once, into `out` (absent
// members get a count of none), to the bit: each pair's distance is worked out once, for both of its
// members, and every member's lanes still take their neighbours in school order.
void sumEveryMembersNeighbours(const Members& members, engine::Vec3 goal, float radius, float avoidRadius,
                               std::vector<NeighbourSums>& out);
// The same over the neighbours the grid finds.
NeighbourSums sumNeighbours(NeighbourGrid& grid, const Members& members, int self, engine::Vec3 p,
                            engine::Vec3 goal, float radius, float avoidRadius);

namespace detail {
// Eight members to a register (AVX2) where the processor has them, else four: the sums are the same to
// the bit either way, so that a recording replays alike on any machine. For tests: sets it (on only where
// the processor can) and returns what it was.
bool useWideLanes(bool on);
}  // namespace detail

}  // namespace schools
