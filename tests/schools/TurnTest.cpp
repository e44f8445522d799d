#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "schools/Turn.h"

using namespace engine;

namespace {

float gap(Quat a, Quat b) {
    // q and -q are the same rotation.
    const float same = glm::length(glm::vec4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w));
    const float opposite = glm::length(glm::vec4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w));
    return std::min(same, opposite);
}

}  // namespace

// The turn lands where engine::slerp would, from a hair's breadth to a half turn apart, for small
// fractions (a frame's turn) up to the whole way, and past either end held to it.
TEST(SchoolTurn, FollowsTheSphericalInterpolationToWithinAMillionth) {
    const Quat from = lookRotation({0.3f, -0.2f, 1.0f});
    const Vec3 towards[] = {{0.3001f, -0.2f, 1.0f}, {0.35f, -0.2f, 1.0f}, {1, 0, 0},  {0, 1, 0.01f},
                            {-1, 0.5f, 0.2f},       {-0.3f, 0.2f, -1.0f}, {0, -1, 0}, {-0.31f, 0.19f, -1.0f}};
    const float fractions[] = {-0.5f, 0.0f, 0.003f, 0.01f, 0.2f, 0.5f, 0.9f, 1.0f, 2.0f};
    for (const Vec3 d : towards) {
        const Quat to = lookRotation(d);
        for (const float t : fractions) {
            const Quat turned = schools::turnedBy(from, to, t);
            EXPECT_LT(gap(turned, slerp(from, to, t)), 1e-6f)
                << d.x << ", " << d.y << ", " << d.z << " by " << t;
            EXPECT_NEAR(glm::length(glm::vec4(turned.x, turned.y, turned.z, turned.w)), 1.0f, 1e-6f);
        }
    }
    // A rotation and its negation are the same: the turn takes the short way from either.
    const Quat to = lookRotation({1, 0, 0});
    EXPECT_LT(gap(schools::turnedBy(from, -to, 0.3f), slerp(from, to, 0.3f)), 1e-6f);
}

#if defined(__SSE2__)
// Four fish at a time turn and step to the same bits as one by one (lookRotation with the world's up,
// turnedBy, rotate and the step added, and the heading normalised as a transform keeps it), so a seeded dive
// plays the same either way: every branch of the look rotation (ahead, behind, straight up or down, no
// direction), both signs of the turn's cosine, fractions past either end, lanes that do not turn, and a
// spread of random fish.
TEST(SchoolTurn, FourFishAtATimeTurnAndStepToTheBitAsOneByOne) {
    struct Fish {
        Quat heading;
        bool turns;
        float fraction;
        Vec3 direction, position;
        float step;
    };
    std::vector<Fish> fish;
    const Quat h = lookRotation({0.3f, -0.2f, 1.0f});
    const Vec3 directions[] = {
        {0.3f, -0.2f, 1.0f}, {1, 0, -2}, {-1, 0.5f, -0.2f},    {0, 3, 0},     {0, -2, 0},
        {1e-6f, 0, 0},       {0, 0, 0},  {-0.2f, 0.1f, 1e-3f}, {1e-6f, 1, 0}, {-0.3f, 0.2f, -1.0f}};
    const float fractions[] = {-0.5f, 0.0f, 0.004f, 0.3f, 1.0f, 2.0f};
    for (const Vec3 d : directions)
        for (const float t : fractions)
            for (const bool turns : {true, false})
                fish.push_back({h, turns, t, d, {3.0f, -7.5f, 12.25f}, 0.031f});
    fish.push_back({-h, true, 0.2f, {1, 0, 0}, {0, 0, 0}, 0.02f});  // the short way from the negation
    fish.push_back(
        {Quat(1e-7f, 0, 0, 0), false, 0.1f, {1, 0, 0}, {1, 2, 3}, 0.01f});  // too short to normalise
    std::uint32_t state = 12345;
    const auto unit = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    };
    for (int i = 0; i < 400; ++i) {
        const Quat q = glm::normalize(Quat(unit(), unit(), unit(), unit()));
        fish.push_back({q, i % 5 != 0, 0.01f * (unit() + 1.0f), Vec3(unit(), unit(), unit()) * 20.0f,
                        Vec3(unit(), unit(), unit()) * 50.0f, 0.05f * (unit() + 1.0f)});
    }
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    for (std::size_t base = 0; base < fish.size(); base += 4) {
        schools::SwimLanes lanes{};
        const std::size_t n = std::min<std::size_t>(4, fish.size() - base);
        for (std::size_t k = 0; k < n; ++k) {
            const Fish& f = fish[base + k];
            lanes.qx[k] = f.heading.x, lanes.qy[k] = f.heading.y, lanes.qz[k] = f.heading.z;
            lanes.qw[k] = f.heading.w;
            lanes.turns[k] = f.turns ? -1 : 0;
            lanes.fraction[k] = f.fraction;
            lanes.dx[k] = f.direction.x, lanes.dy[k] = f.direction.y, lanes.dz[k] = f.direction.z;
            lanes.px[k] = f.position.x, lanes.py[k] = f.position.y, lanes.pz[k] = f.position.z;
            lanes.step[k] = f.step;
        }
        schools::turnAndStep(lanes);
        for (std::size_t k = 0; k < n; ++k) {
            const Fish& f = fish[base + k];
            const Quat q =
                f.turns ? schools::turnedBy(f.heading, lookRotation(f.direction), f.fraction) : f.heading;
            const Vec3 p = f.position + rotate(q, Vec3(0.0f, 0.0f, f.step));
            const std::string which = "fish " + std::to_string(base + k);
            EXPECT_EQ(bits(lanes.qx[k]), bits(q.x)) << which;
            EXPECT_EQ(bits(lanes.qy[k]), bits(q.y)) << which;
            EXPECT_EQ(bits(lanes.qz[k]), bits(q.z)) << which;
            EXPECT_EQ(bits(lanes.qw[k]), bits(q.w)) << which;
            EXPECT_EQ(bits(lanes.px[k]), bits(p.x)) << which;
            EXPECT_EQ(bits(lanes.py[k]), bits(p.y)) << which;
            EXPECT_EQ(bits(lanes.pz[k]), bits(p.z)) << which;
            const Quat unit = normalized(q);
            EXPECT_EQ(bits(lanes.nx[k]), bits(unit.x)) << which;
            EXPECT_EQ(bits(lanes.ny[k]), bits(unit.y)) << which;
            EXPECT_EQ(bits(lanes.nz[k]), bits(unit.z)) << which;
            EXPECT_EQ(bits(lanes.nw[k]), bits(unit.w)) << which;
        }
    }
}
#endif
