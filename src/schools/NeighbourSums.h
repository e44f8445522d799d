#pragma once
// What the flocking rules take from a fish's neighbours: their positions summed from the school's goal
// on, their speeds summed, the pushes away from the ones too close, and how many there were. Both
// searches add the same members in school order with the same adds, four floats at a time, so the
// rules get the same sums from either to the bit. Checking every pair makes no list: it marks the
// members in reach as bits and adds them in the bits' order.

#include "platform/core/Math.h"
#include "schools/Neighbours.h"

namespace schools {

struct NeighbourSums {
    engine::Vec3 centre{0.0f};  // the goal plus every neighbour's position
    engine::Vec3 avoid{0.0f};   // (p - neighbour) for every neighbour closer than the avoid radius
    float speed = 0.0f;
    int count = 0;
};

// Over every present member but `self` within `radius` of `p`, checking every pair. Neighbours closer
// than `avoidRadius` push.
NeighbourSums sumNeighbours(const Members& members, int self, engine::Vec3 p, engine::Vec3 goal, float radius,
                            float avoidRadius);
// The same over the neighbours the grid finds.
NeighbourSums sumNeighbours(NeighbourGrid& grid, const Members& members, int self, engine::Vec3 p,
                            engine::Vec3 goal, float radius, float avoidRadius);

}  // namespace schools
