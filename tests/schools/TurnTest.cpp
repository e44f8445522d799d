#include <gtest/gtest.h>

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
