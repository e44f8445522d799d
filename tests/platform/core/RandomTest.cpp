/*
 * Checks the engine's shared random generator: replay from a seed or a saved state, the limits of
 * each kind of draw, and how evenly the draws spread. The draws come from static functions over
 * shared state, so each test holds its own GameGlobals and seeds before its first draw. Replay
 * tests compare whole sequences from drawMix, where one draw more or less would shift everything
 * after it. The spread tests count how many samples land in a region of known size, and their
 * fixed seeds make the counts repeat from run to run.
 */
#include "platform/core/Random.h"

#include "platform/core/Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>
#include "support/GameGlobals.h"

using namespace engine;

namespace {

// A mix of every kind of draw, so a replay check covers them all.
std::vector<float> drawMix(int n) {
    // Each turn appends seven floats, so drawMix(50) returns 350 values. Keeping one component of
    // each vector or rotation is enough, because a generator that has drifted also changes the
    // draws that follow.
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(static_cast<float>(Random::range(0, 1000)));
        out.push_back(Random::range(-5.0f, 5.0f));
        out.push_back(Random::value());
        out.push_back(Random::insideUnitSphere().x);
        out.push_back(Random::onUnitSphere().y);
        out.push_back(Random::insideUnitCircle().x);
        out.push_back(Random::rotation().w);
    }
    return out;
}

}  // namespace

TEST(Random, SameSeedGivesSameSequence) {
    const testing_support::GameGlobals globals;
    Random::initState(1234);
    const auto first = drawMix(50);
    Random::initState(1234);
    // Exact float equality is intended: a replay has to repeat the same values, not just close
    // ones.
    EXPECT_EQ(drawMix(50), first);
    Random::initState(1235);
    EXPECT_NE(drawMix(50), first);
}

TEST(Random, SeedsOneBitApartStartApart) {
    const testing_support::GameGlobals globals;
    for (std::int32_t seed : {0, 1 << 16, 1 << 30}) {
        for (int bit : {0, 8, 20, 31}) {
            Random::initState(seed);
            // A single round of seven draws, so the difference must show at the very start and not
            // after some warming up.
            const auto a = drawMix(1);
            // The flip is done on unsigned values because 1u << 31 does not fit a signed int. Seed
            // 0 with bit 8 becomes 256, and with bit 31 it becomes INT_MIN.
            Random::initState(static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) ^ (1u << bit)));
            EXPECT_NE(drawMix(1), a) << seed << " bit " << bit;
        }
    }
}

TEST(Random, EverySeedGivesALiveGenerator) {
    const testing_support::GameGlobals globals;
    for (std::int32_t seed : {0, 1, -1, INT_MIN, INT_MAX}) {
        Random::initState(seed);
        std::set<int> seen;
        for (int i = 0; i < 20; ++i)
            seen.insert(Random::range(0, 1 << 30));
        // Twenty draws from about a billion values hardly ever repeat, while a stuck generator
        // would leave a single value in the set. Asking for more than 15 leaves room for chance.
        EXPECT_GT(seen.size(), 15u) << seed;
    }
}

TEST(Random, SetStateReplaysAndSurvivesAnAllZeroState) {
    const testing_support::GameGlobals globals;
    Random::initState(99);
    // Moves the generator away from its freshly seeded state, so the saved state is one from the
    // middle of a sequence.
    drawMix(3);
    const Random::State saved = Random::state();
    const auto first = drawMix(40);
    Random::setState(saved);
    EXPECT_EQ(drawMix(40), first);

    // A generator made only of shifts and xors would stay at zero for ever from this state, so
    // setState or the draws have to cope with it.
    Random::setState(Random::State{{0, 0, 0, 0}});
    std::set<int> seen;
    for (int i = 0; i < 20; ++i)
        seen.insert(Random::range(0, 1 << 30));
    EXPECT_GT(seen.size(), 15u);
}

TEST(Random, IntRangeExcludesUpperBoundAndCoversTheRest) {
    const testing_support::GameGlobals globals;
    Random::initState(5);
    struct Case {
        // The pairs cover a start at zero, a span across zero, a single possible value and a
        // wholly negative span. For {-3, 2} the five allowed results are -3 to 1.
        int lo, hi;
    } cases[] = {{0, 5}, {-3, 2}, {10, 11}, {-7, -4}};
    for (const Case& c : cases) {
        std::set<int> seen;
        // With at most five values to hit, 2000 draws make a missed one practically impossible, so
        // the count below can be exact.
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.hi - c.lo)) << c.lo << ".." << c.hi;
    }
}

TEST(Random, IntRangeReversedStaysInsideHiExclusiveLoInclusive) {
    const testing_support::GameGlobals globals;
    Random::initState(6);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The first argument stays inclusive and the second exclusive even when they are reversed,
        // so 5 can come up and 2 cannot.
        const int v = Random::range(5, 2);
        ASSERT_GT(v, 2);
        ASSERT_LE(v, 5);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
}

TEST(Random, EqualBoundsGiveTheBound) {
    const testing_support::GameGlobals globals;
    Random::initState(7);
    for (int i = 0; i < 50; ++i) {
        // An exclusive upper bound would leave no value to return here, and a remainder by the
        // zero width would fault. Equal bounds therefore yield the bound itself.
        EXPECT_EQ(Random::range(4, 4), 4);
        EXPECT_EQ(Random::range(INT_MIN, INT_MIN), INT_MIN);
        EXPECT_EQ(Random::range(2.5f, 2.5f), 2.5f);
    }
}

TEST(Random, ExtremeBoundsDoNotOverflow) {
    const testing_support::GameGlobals globals;
    Random::initState(8);
    int negatives = 0;
    int positives = 0;
    for (int i = 0; i < 1000; ++i) {
        // The width of this span is 2^32 - 1, which does not fit an int, so it has to be worked
        // out in a wider or unsigned type.
        const int v = Random::range(INT_MIN, INT_MAX);
        ASSERT_NE(v, INT_MAX);
        // The comparison adds 0 or 1. About 500 of the 1000 draws should fall on each side of
        // zero, with a standard deviation near 16, so the limit of 400 is far from chance.
        negatives += v < 0;
        positives += v > 0;
        const int r = Random::range(INT_MAX, INT_MIN);
        ASSERT_NE(r, INT_MIN);
        // The bounds lie 6.0e38 apart, beyond the largest float of about 3.4e38. Computing hi - lo
        // in float would give infinity.
        const float f = Random::range(-3.0e38f, 3.0e38f);
        ASSERT_TRUE(std::isfinite(f));
        ASSERT_LE(std::abs(f), 3.0e38f);
    }
    // The whole span is used, not a wrapped or truncated slice of it.
    EXPECT_GT(negatives, 400);
    EXPECT_GT(positives, 400);
}

TEST(Random, FloatRangeIncludesBoundsAndHandlesReversal) {
    const testing_support::GameGlobals globals;
    Random::initState(9);
    struct Case {
        float lo, hi;
    } cases[] = {{-2.0f, 3.0f}, {0.1f, 0.7f}, {3.0f, -2.0f}};
    for (const Case& c : cases) {
        const float lo = std::min(c.lo, c.hi);
        const float hi = std::max(c.lo, c.hi);
        // Each tracker starts at the opposite end, so the first draw replaces it.
        float seenMin = hi;
        float seenMax = lo;
        for (int i = 0; i < 20000; ++i) {
            const float v = Random::range(c.lo, c.hi);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seenMin = std::min(seenMin, v);
            seenMax = std::max(seenMax, v);
        }
        // The extremes must come within one percent of each end, not hit it exactly. For -2 to 3
        // that means a draw below -1.95 and one above 2.95.
        EXPECT_LT(seenMin, lo + (hi - lo) * 0.01f) << c.lo << ".." << c.hi;
        EXPECT_GT(seenMax, hi - (hi - lo) * 0.01f) << c.lo << ".." << c.hi;
    }
}

TEST(Random, ValueStaysInUnitIntervalAndReachesBothEnds) {
    const testing_support::GameGlobals globals;
    Random::initState(10);
    float lo = 1.0f;
    float hi = 0.0f;
    // Summed in double, since adding 100000 floats in single precision would build up rounding
    // error.
    double sum = 0.0;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
    }
    EXPECT_LT(lo, 1e-3f);
    EXPECT_GT(hi, 1.0f - 1e-3f);
    // The mean of this many uniform draws strays by about 0.001, so 0.01 catches a real bias and
    // not noise.
    EXPECT_NEAR(sum / n, 0.5, 0.01);
}

TEST(Random, InsideUnitSphereIsUniformByVolume) {
    const testing_support::GameGlobals globals;
    Random::initState(11);
    const int n = 20000;
    int inner = 0;
    glm::dvec3 mean(0.0);
    for (int i = 0; i < n; ++i) {
        const Vec3 p = Random::insideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        // Picking the radius evenly would put half the points in here instead of an eighth,
        // crowding them around the centre.
        inner += glm::length(p) < 0.5f;
        mean += glm::dvec3(p) / double(n);
    }
    // A ball of half the radius holds an eighth of the volume.
    EXPECT_NEAR(double(inner) / n, 0.125, 0.02);
    // An even spread has its mean at the origin. This catches a lean to one side, which the radius
    // count cannot see.
    EXPECT_LT(glm::length(mean), 0.03);
}

TEST(Random, InsideUnitCircleIsUniformByArea) {
    const testing_support::GameGlobals globals;
    Random::initState(12);
    const int n = 20000;
    int inner = 0;
    glm::dvec2 mean(0.0);
    for (int i = 0; i < n; ++i) {
        const Vec2 p = Random::insideUnitCircle();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        // Half the radius encloses a quarter of the disc's area, while an evenly picked radius
        // would put half the points here.
        inner += glm::length(p) < 0.5f;
        mean += glm::dvec2(p) / double(n);
    }
    EXPECT_NEAR(double(inner) / n, 0.25, 0.02);
    EXPECT_LT(glm::length(mean), 0.03);
}

TEST(Random, OnUnitSphereIsUniformOverTheSurface) {
    const testing_support::GameGlobals globals;
    Random::initState(13);
    const int n = 20000;
    // One counter per axis, so points bunched around the poles of a single axis show up.
    int cap[3] = {0, 0, 0};
    glm::dvec3 mean(0.0);
    for (int i = 0; i < n; ++i) {
        const Vec3 p = Random::onUnitSphere();
        ASSERT_NEAR(glm::length(p), 1.0f, 1e-5f);
        for (int k = 0; k < 3; ++k)
            cap[k] += p[k] > 0.5f;
        mean += glm::dvec3(p) / double(n);
    }
    // A cap of height 0.5 is a quarter of the sphere's area, about any axis.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(double(cap[k]) / n, 0.25, 0.02) << k;
    EXPECT_LT(glm::length(mean), 0.03);
}

TEST(Random, RotationIsUniform) {
    const testing_support::GameGlobals globals;
    Random::initState(14);
    const int n = 20000;
    int small = 0;
    int forwardCap = 0;
    for (int i = 0; i < n; ++i) {
        const Quat q = Random::rotation();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
        // The expected share is (1.5708 - 1) / 3.1416, about 0.18. Picking the turn angle evenly
        // between 0 and 180 degrees would give 0.5.
        small += angle(identityQuat(), q) < 90.0f;
        // A fixed direction turned by uniform rotations must be uniform over the sphere, so a
        // quarter land in this cap. The angle count alone would miss badly spread rotation axes.
        forwardCap += (q * axis::forward).z > 0.5f;
    }
    // Uniform rotations turn by less than theta with probability (theta - sin theta) / pi.
    EXPECT_NEAR(double(small) / n, (std::numbers::pi / 2 - 1) / std::numbers::pi, 0.02);
    EXPECT_NEAR(double(forwardCap) / n, 0.25, 0.02);
}

TEST(Random, SeedingFromTheLocalTimeUsesTheLowThirtyTwoBitsOfTheTicks) {
    const testing_support::GameGlobals globals;
    // The low 32 bits of this tick count are 0x12345678, the seed used for comparison below. The
    // upper half is non-zero, so mixing it into the seed would make the sequences differ.
    application::setClock([] { return std::int64_t{0x7ABCDEF012345678LL}; });
    Random::initFromLocalTime();
    std::vector<float> fromClock = drawMix(20);
    application::setClock(nullptr);
    Random::initState(0x12345678);
    EXPECT_EQ(fromClock, drawMix(20));
}
