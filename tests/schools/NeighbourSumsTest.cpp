#include "schools/NeighbourSums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/core/Math.h"

using engine::Vec3;
using schools::Members;
using schools::NeighbourGrid;
using schools::NeighbourSums;

namespace {

constexpr float kRadius = 3.0f;
constexpr float kAvoid = 0.75f;

struct Member {
    Vec3 position;
    float speed;
};

// The sums as the rule reads: every other present member within the radius, in school order, into
// lane j % 8; the lanes added up, the goal added to the positions' sum; a push from each one closer
// than the avoid radius. With no neighbour, the goal itself.
NeighbourSums reference(const std::vector<Member>& list, const std::vector<std::uint8_t>& present, int self,
                        Vec3 p, Vec3 goal) {
    float lanes[7][8] = {};
    int count = 0;
    for (int j = 0; j < static_cast<int>(list.size()); ++j) {
        if (j == self || !present[j] || engine::distance(p, list[j].position) > kRadius) continue;
        const Vec3 q = list[j].position;
        const Vec3 push = engine::distance(p, q) < kAvoid ? p - q : Vec3(0.0f);
        const float values[7] = {q.x, q.y, q.z, list[j].speed, push.x, push.y, push.z};
        for (int k = 0; k < 7; ++k)
            lanes[k][j % 8] += values[k];
        ++count;
    }
    NeighbourSums s;
    s.centre = goal;
    s.count = count;
    if (count == 0) return s;
    const auto total = [&](int k) {
        const float* l = lanes[k];
        return ((l[0] + l[1]) + (l[2] + l[3])) + ((l[4] + l[5]) + (l[6] + l[7]));
    };
    s.centre += Vec3(total(0), total(1), total(2));
    s.speed = total(3);
    s.avoid = Vec3(total(4), total(5), total(6));
    return s;
}

// Comparing floats with == would let -0 pass for +0, so the patterns are compared instead. The
// count goes last, as an eighth entry.
std::vector<std::uint32_t> bits(const NeighbourSums& s) {
    const float values[] = {s.centre.x, s.centre.y, s.centre.z, s.avoid.x, s.avoid.y, s.avoid.z, s.speed};
    std::vector<std::uint32_t> out;
    for (float v : values) {
        std::uint32_t b;
        std::memcpy(&b, &v, sizeof b);
        out.push_back(b);
    }
    out.push_back(static_cast<std::uint32_t>(s.count));
    return out;
}

}  // namespace

// Eight members to a register and four: the same bits either way (on a processor without AVX2 both
// runs take four).
class NeighbourSumsAtWidth : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { was = schools::detail::useWideLanes(GetParam()); }
    void TearDown() override { schools::detail::useWideLanes(was); }
    bool was = false;
};
INSTANTIATE_TEST_SUITE_P(Lanes, NeighbourSumsAtWidth, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "EightARegister" : "FourARegister";
                         });

TEST_P(NeighbourSumsAtWidth, AddUpExactlyWhatTheRuleAddsWithEitherSearchAndAllAtOnceToTheBit) {
    std::mt19937 rng(8);
    std::uniform_real_distribution<float> u(-3.0f, 3.0f), speed(0.2f, 2.0f);
    // School sizes on and off the four-at-a-time step.
    for (int n : {1, 3, 4, 7, 33, 64, 130}) {
        std::vector<Member> list;
        for (int i = 0; i < n; ++i)
            list.push_back({Vec3(u(rng), u(rng), u(rng)), speed(rng)});
        // Members exactly at and a float step either side of both radii, and on signed zeros.
        if (n >= 7) {
            const Vec3 base = list[0].position;
            list[1].position = base + Vec3(kRadius, 0, 0);
            list[2].position = base + Vec3(0, std::nextafter(kRadius, 9.0f), 0);
            list[3].position = base + Vec3(0, 0, std::nextafter(kRadius, 0.0f));
            list[4].position = base + Vec3(kAvoid, 0, 0);
            list[5].position = base + Vec3(0, std::nextafter(kAvoid, 0.0f), 0);
            list[6].position = Vec3(-0.0f, 0.0f, -0.0f);
        }
        std::vector<std::uint8_t> present(n, 1);
        if (n >= 4) present[n / 2] = 0;
        schools::MemberRecord record;
        for (int j = 0; j < n; ++j)
            record.add(list[j].position, list[j].speed, present[j] != 0);
        const Members members = record.view();
        NeighbourGrid grid;
        grid.rebuild(members, 1.5f);

        // The goal on negative zeros: a fish with nobody in reach must get it back untouched.
        const Vec3 goal(-0.0f, -0.0f, -0.0f);
        std::vector<Vec3> askers;
        for (const Member& m : list)
            askers.push_back(m.position);
        askers.push_back(Vec3(100.0f, -0.0f, 0.0f));
        askers.push_back(Vec3(-0.0f, 0.0f, -0.0f));
        // Every member's at once, as a school steered from the frame's start asks.
        std::vector<NeighbourSums> everyMember;
        schools::sumEveryMembersNeighbours(members, goal, kRadius, kAvoid, everyMember);
        ASSERT_EQ(everyMember.size(), list.size());
        int withNeighbours = 0;
        for (int i = 0; i < static_cast<int>(askers.size()); ++i) {
            const int self = i < n ? i : -1;
            const Vec3 p = askers[i];
            const NeighbourSums expected = reference(list, present, self, p, goal);
            withNeighbours += expected.count > 0;
            const NeighbourSums allPairs = schools::sumNeighbours(members, self, p, goal, kRadius, kAvoid);
            const NeighbourSums fromGrid =
                schools::sumNeighbours(grid, members, self, p, goal, kRadius, kAvoid);
            ASSERT_EQ(bits(allPairs), bits(expected)) << n << " fish, asker " << i;
            ASSERT_EQ(bits(fromGrid), bits(expected)) << n << " fish, asker " << i;
            if (self >= 0 && present[self]) {
                ASSERT_EQ(bits(everyMember[self]), bits(expected)) << n << " fish, all at once, member " << i;
            }
        }
        if (n > 4) {
            EXPECT_GT(withNeighbours, n / 2) << n << " fish: too few had neighbours to show anything";
        }
        const NeighbourSums far =
            schools::sumNeighbours(members, -1, Vec3(100.0f, 0, 0), goal, kRadius, kAvoid);
        EXPECT_EQ(far.count, 0);
        EXPECT_TRUE(std::signbit(far.centre.x) && std::signbit(far.centre.y) && std::signbit(far.centre.z));
    }
}
