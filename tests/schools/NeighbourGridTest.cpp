#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "schools/Neighbours.h"

using engine::Vec3;
using schools::Members;
using schools::NeighbourGrid;

namespace {

constexpr float kRadius = 3.0f;

struct Cloud {
    std::vector<Vec3> positions;
    std::vector<std::uint8_t> present;
    // The members as a school keeps them, made afresh from the positions at each look.
    Members view() const {
        record.clear();
        for (std::size_t j = 0; j < positions.size(); ++j)
            record.add(positions[j], 0.0f, present[j] != 0);
        return record.view();
    }
    mutable schools::MemberRecord record;
};

// The rule as written: every other member, in order, whose distance is within the radius.
std::vector<int> reference(const Cloud& c, int self, Vec3 p, float radius = kRadius) {
    std::vector<int> out;
    for (int j = 0; j < static_cast<int>(c.positions.size()); ++j)
        if (j != self && c.present[j] && engine::distance(p, c.positions[j]) <= radius) out.push_back(j);
    return out;
}

std::vector<int> allPairs(const Cloud& c, int self, Vec3 p, float radius = kRadius) {
    std::vector<int> out;
    schools::allPairsNeighbours(c.view(), self, p, radius, out);
    return out;
}

std::vector<int> fromGrid(NeighbourGrid& grid, const Cloud& c, int self, Vec3 p, float radius = kRadius) {
    std::vector<int> out;
    grid.neighbours(c.view(), self, p, radius, out);
    return out;
}

// Every member asks, and so do points around and beyond the cloud; the grid and the check of every
// pair must each answer exactly as the rule reads.
void expectSameAnswers(NeighbourGrid& grid, const Cloud& c, std::mt19937& rng, const char* what) {
    std::size_t found = 0;
    for (int i = 0; i < static_cast<int>(c.positions.size()); ++i) {
        const auto expected = reference(c, i, c.positions[i]);
        found += expected.size();
        ASSERT_EQ(fromGrid(grid, c, i, c.positions[i]), expected) << what << ", member " << i;
        ASSERT_EQ(allPairs(c, i, c.positions[i]), expected) << what << ", member " << i;
    }
    std::uniform_real_distribution<float> far(-400.0f, 400.0f);
    for (int q = 0; q < 50; ++q) {
        const Vec3 p = c.positions[q % c.positions.size()] + Vec3(far(rng), far(rng), far(rng)) * 0.01f;
        ASSERT_EQ(fromGrid(grid, c, -1, p), reference(c, -1, p)) << what << ", point " << q;
        ASSERT_EQ(allPairs(c, -1, p), reference(c, -1, p)) << what << ", point " << q;
        const Vec3 outside(far(rng), far(rng), far(rng));
        ASSERT_EQ(fromGrid(grid, c, -1, outside), reference(c, -1, outside)) << what;
    }
    EXPECT_GT(found, 0u) << what << ": nobody had a neighbour, the comparison says nothing";
}

Cloud randomCloud(std::mt19937& rng, int n, float spread, Vec3 centre = Vec3(0.0f)) {
    std::uniform_real_distribution<float> u(-spread, spread);
    Cloud c;
    for (int i = 0; i < n; ++i) {
        c.positions.push_back(centre + Vec3(u(rng), u(rng), u(rng)));
        c.present.push_back(1);
    }
    return c;
}

}  // namespace

TEST(NeighbourGrid, FindsWhatCheckingEveryPairFindsInTheSameOrder) {
    std::mt19937 rng(1);
    struct Case {
        const char* what;
        int n;
        float spread;
        Vec3 centre;
        float cell;
    };
    const Case cases[] = {
        {"a packed school", 400, 6.0f, {0, -3, 0}, 1.5f},
        {"a loose school", 300, 25.0f, {40, -10, -70}, 1.5f},
        {"cells as wide as the radius", 300, 12.0f, {0, 0, 0}, 3.0f},
        {"cells far narrower than the radius", 200, 8.0f, {0, 0, 0}, 0.4f},
        {"a school strewn over a kilometre, which coarsens the grid", 300, 500.0f, {0, 0, 0}, 1.5f},
        {"far from the origin", 200, 10.0f, {5000, -20, -8000}, 1.5f},
        {"one fish", 1, 1.0f, {0, 0, 0}, 1.5f},
    };
    for (const Case& c : cases) {
        Cloud cloud = randomCloud(rng, c.n, c.spread, c.centre);
        // Near twins of the first fish, so that even the sparse clouds have neighbours to find.
        for (int i = 0; i < 8; ++i) {
            cloud.positions.push_back(cloud.positions[0] + Vec3(0.3f * i, -0.2f * i, 0.1f));
            cloud.present.push_back(1);
        }
        NeighbourGrid grid;
        grid.rebuild(cloud.view(), c.cell);
        expectSameAnswers(grid, cloud, rng, c.what);
    }
}

TEST(NeighbourGrid, PairsExactlyAtTheRadiusAndOnCellBordersAreFoundAsByTheDistance) {
    // A lattice at half the radius puts members exactly 3 apart along every axis, on every cell border,
    // and others a rounding error either side of 3 along the diagonals.
    Cloud lattice;
    for (int x = -4; x <= 4; ++x)
        for (int y = -3; y <= 3; ++y)
            for (int z = -4; z <= 4; ++z) {
                lattice.positions.push_back(Vec3(x, y, z) * 1.5f);
                lattice.present.push_back(1);
            }
    // And pairs straddling the radius by one float step.
    const float justOver = std::nextafter(3.0f, 10.0f);
    const float justUnder = std::nextafter(3.0f, 0.0f);
    float z = 0.0f;
    for (float d : {justUnder, 3.0f, justOver}) {
        lattice.positions.push_back({0.0f, 50.0f, z});
        lattice.positions.push_back({d, 50.0f, z});
        lattice.present.insert(lattice.present.end(), {1, 1});
        z += 10.0f;
    }
    std::mt19937 rng(2);
    for (float cell : {1.5f, 3.0f, 0.75f}) {
        NeighbourGrid grid;
        grid.rebuild(lattice.view(), cell);
        expectSameAnswers(grid, lattice, rng, "lattice");
    }
    // The straddling pairs themselves: in at 3 and just under, out just over.
    const std::size_t n = lattice.positions.size();
    ASSERT_GT(engine::distance(lattice.positions[n - 2], lattice.positions[n - 1]), 3.0f);
    EXPECT_EQ(reference(lattice, static_cast<int>(n - 6), lattice.positions[n - 6]).size(), 1u);
    EXPECT_EQ(reference(lattice, static_cast<int>(n - 4), lattice.positions[n - 4]).size(), 1u);
    EXPECT_EQ(reference(lattice, static_cast<int>(n - 2), lattice.positions[n - 2]).size(), 0u);
}

TEST(NeighbourGrid, MembersThatMoveAfterTheRebuildAreStillFoundWhereTheyAreNow) {
    std::mt19937 rng(3);
    Cloud cloud = randomCloud(rng, 300, 8.0f);
    NeighbourGrid grid;
    grid.rebuild(cloud.view(), 1.5f);
    std::uniform_int_distribution<int> who(0, 299);
    std::uniform_real_distribution<float> step(-0.05f, 0.05f);
    // A frame's worth of small moves, one fish at a time, with the searches in between.
    for (int round = 0; round < 300; ++round) {
        const int j = who(rng);
        cloud.positions[j] += Vec3(step(rng), step(rng), step(rng)) * static_cast<float>(1 + round / 30);
        grid.moved(j, cloud.positions[j]);
        const int asker = who(rng);
        ASSERT_EQ(fromGrid(grid, cloud, asker, cloud.positions[asker]),
                  reference(cloud, asker, cloud.positions[asker]))
            << "round " << round;
    }
    EXPECT_GT(grid.slack(), 0.0f);
    expectSameAnswers(grid, cloud, rng, "after small moves");

    // Jumps of many cells, and a fish that is no longer a number at all.
    cloud.positions[5] = cloud.positions[200] + Vec3(0.5f, 0.0f, 0.0f);
    grid.moved(5, cloud.positions[5]);
    cloud.positions[6] = Vec3(1000.0f, 0.0f, 0.0f);
    grid.moved(6, cloud.positions[6]);
    cloud.positions[7] = Vec3(std::numeric_limits<float>::quiet_NaN());
    grid.moved(7, cloud.positions[7]);
    EXPECT_LT(grid.slack(), grid.cellSize() * 1.0001f) << "a jump widens no search";
    expectSameAnswers(grid, cloud, rng, "after jumps");
    const auto aroundTheJump = fromGrid(grid, cloud, 200, cloud.positions[200]);
    EXPECT_NE(std::find(aroundTheJump.begin(), aroundTheJump.end(), 5), aroundTheJump.end());
}

TEST(NeighbourGrid, AbsentMembersAndUnusablePositionsAreNeverNeighbours) {
    Cloud cloud;
    cloud.positions = {
        {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, Vec3(std::numeric_limits<float>::infinity())};
    cloud.present = {1, 0, 1, 1, 1};
    NeighbourGrid grid;
    grid.rebuild(cloud.view(), 1.5f);
    EXPECT_EQ(fromGrid(grid, cloud, 0, cloud.positions[0]), (std::vector<int>{2, 3}));
    EXPECT_EQ(reference(cloud, 0, cloud.positions[0]), (std::vector<int>{2, 3}));
    // A member leaving after the rebuild is left out at once.
    cloud.present[3] = 0;
    EXPECT_EQ(fromGrid(grid, cloud, 0, cloud.positions[0]), (std::vector<int>{2}));
    // Nothing is near a point that is not a number, and nothing within a negative radius.
    const Vec3 nan(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(fromGrid(grid, cloud, -1, nan).empty());
    EXPECT_TRUE(allPairs(cloud, -1, nan).empty());
    EXPECT_TRUE(fromGrid(grid, cloud, -1, {0, 0, 0}, -1.0f).empty());
    EXPECT_TRUE(allPairs(cloud, -1, {0, 0, 0}, -1.0f).empty());
    EXPECT_EQ(allPairs(cloud, 0, cloud.positions[0]), (std::vector<int>{2}));

    Cloud nobody;
    nobody.positions = {{0, 0, 0}};
    nobody.present = {0};
    grid.rebuild(nobody.view(), 1.5f);
    EXPECT_TRUE(fromGrid(grid, nobody, -1, {0, 0, 0}).empty());
}

TEST(NeighbourGrid, TheDistanceTestAgreesWithTheEnginesDistanceAtTheEdge) {
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    int edge = 0;
    for (int i = 0; i < 200000; ++i) {
        const Vec3 a(u(rng) * 50, u(rng) * 50, u(rng) * 50);
        Vec3 dir = engine::normalized(Vec3(u(rng), u(rng), u(rng)));
        if (dir == engine::axis::zero) continue;
        // Within a few float steps of the radius, where a squared comparison alone would go wrong.
        const float r = i % 2 ? 3.0f : 0.75f;
        const Vec3 b = a + dir * (r + u(rng) * 4e-6f);
        const bool expected = engine::distance(a, b) <= r;
        ASSERT_EQ(schools::withinDistance(a, b, r), expected) << i;
        ASSERT_EQ(schools::Reach(r).holds(a, b), expected) << i;
        ASSERT_EQ(schools::closerThan(a, b, r), engine::distance(a, b) < r) << i;
        edge += expected;
    }
    EXPECT_GT(edge, 1000);
    EXPECT_LT(edge, 199000);
}
