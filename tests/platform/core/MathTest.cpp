/*
 * Pins down the conventions and edge cases of the math helpers: rotations first, then scalars,
 * vectors, matrices and colours. Most checks run a table of inputs with worked results, or random
 * rotations from a fixed seed that are sent through a conversion and back. Rotations are compared
 * by the angle between them, since q and -q are the same rotation, while a few tests demand
 * equality to the bit. The helpers at the top put both values into the failure message and reject
 * results that are not finite.
 */
#include "platform/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "support/GameGlobals.h"

using namespace engine;

namespace {

// Slack for float rounding in results of about unit size; looser or tighter checks pass their own.
constexpr float kTol = 1e-4f;

std::string str(Vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

::testing::AssertionResult near(Vec3 actual, Vec3 expected, float tol = kTol) {
    if (std::isfinite(actual.x) && std::isfinite(actual.y) && std::isfinite(actual.z) &&
        glm::length(actual - expected) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << str(actual) << ", expected " << str(expected);
}

bool finite(Quat q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

// Angles are compared on the circle, and must also lie in [0, 360) as read back.
::testing::AssertionResult anglesNear(Vec3 actual, Vec3 expected, float tol = 1e-2f) {
    // The two checks are separate because 360 is no distance from 0 on the circle yet is out of
    // range. The range test is written as a negation so that NaN, which fails both comparisons, is
    // reported too.
    for (int i = 0; i < 3; ++i) {
        if (!(actual[i] >= 0.0f && actual[i] < 360.0f) || std::abs(deltaAngle(actual[i], expected[i])) > tol)
            return ::testing::AssertionFailure() << "got " << str(actual) << ", expected " << str(expected);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

// ---- axis and euler conventions ----

TEST(MathEuler, RotatesAxesWhereTheGameExpects) {
    // A pitch of 10 degrees turns (0, 0, 1) into (0, -sin 10, cos 10), about (0, -0.174, 0.985).
    const float s10 = std::sin(10.0f * kDeg2Rad);
    const float c10 = std::cos(10.0f * kDeg2Rad);
    struct Case {
        const char* what;
        Vec3 degrees;
        Vec3 in;
        Vec3 out;
    } cases[] = {
        {"positive pitch tilts forward down", {10, 0, 0}, axis::forward, {0, -s10, c10}},
        {"pitch 90 looks straight down", {90, 0, 0}, axis::forward, axis::down},
        {"pitch 90 tips up forward", {90, 0, 0}, axis::up, axis::forward},
        {"positive yaw turns forward to the right", {0, 90, 0}, axis::forward, axis::right},
        {"yaw 90 turns right to back", {0, 90, 0}, axis::right, axis::back},
        {"yaw leaves up alone", {0, 90, 0}, axis::up, axis::up},
        {"positive roll lifts right to up", {0, 0, 90}, axis::right, axis::up},
        // The next three only come out right when roll is applied first, then pitch, then yaw.
        {"pitch before yaw", {90, 90, 0}, axis::forward, axis::down},
        {"roll before pitch", {90, 0, 90}, axis::right, axis::forward},
        {"roll before yaw", {0, 90, 90}, axis::right, axis::up},
    };
    // Each row goes through both overloads of euler() and both ways of applying a quaternion. For
    // "roll before pitch", right is rolled to up and then pitched to forward; pitching first would
    // leave right alone and the roll would end at up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(near(rotate(euler(c.degrees), c.in), c.out));
        EXPECT_TRUE(near(euler(c.degrees.x, c.degrees.y, c.degrees.z) * c.in, c.out));
    }
}

TEST(MathEuler, ReadsAnglesBackInZeroTo360) {
    // At pitch 90 only yaw minus roll matters, so 30 and 20 read back as yaw 10; at pitch -90 only
    // their sum does, giving 50. The quaternion scaled by 3 shows that the input need not have
    // unit length.
    struct Case {
        const char* what;
        Quat q;
        Vec3 expected;
    } cases[] = {
        {"identity", identityQuat(), {0, 0, 0}},
        {"negative pitch wraps", euler(-10, 0, 0), {350, 0, 0}},
        {"all three positive", euler(30, 45, 60), {30, 45, 60}},
        {"all three negative", euler(-30, -45, -60), {330, 315, 300}},
        {"beyond 360", euler(20, 400, 0), {20, 40, 0}},
        {"upside-down roll", euler(5, 10, 180), {5, 10, 180}},
        {"looking along +x", lookRotation(axis::right), {0, 90, 0}},
        {"looking along -x", lookRotation(axis::left), {0, 270, 0}},
        {"looking back", lookRotation(axis::back), {0, 180, 0}},
        {"a scaled quaternion", euler(30, 45, 60) * 3.0f, {30, 45, 60}},
        // Straight down or up, roll reads 0 and yaw carries the turn the two share.
        {"straight down", euler(90, 30, 20), {90, 10, 0}},
        {"straight up", euler(-90, 30, 20), {270, 50, 0}},
        {"looking straight down", lookRotation(axis::down), {90, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(anglesNear(eulerAngles(c.q), c.expected));
    }
    // Compared as a plain number and ten times tighter than in the table, so the wrap to 350 is
    // checked without the help of circular comparison.
    EXPECT_NEAR(eulerAngles(euler(-10, 0, 0)).x, 350.0f, 1e-3f);
}

// Floats just below 360 are about 3e-5 apart, so adding 360 to -1e-5 or anything smaller rounds to
// exactly 360, which lies outside the half-open range. Wrapping a negative angle by addition alone
// is therefore not enough.
TEST(MathEuler, TinyNegativeAngleNeverReadsAs360) {
    for (float tiny : {-1e-4f, -1e-5f, -1e-6f, -1e-7f}) {
        const Vec3 e = eulerAngles(euler(tiny, tiny, tiny));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f) << tiny;
            EXPECT_LT(e[i], 360.0f) << tiny;
        }
    }
}

TEST(MathEuler, RoundTripsTheRotationAcrossPitchesInsideNinety) {
    // Pitch stays at least a degree away from straight up and down, where yaw and roll merge and
    // could not be told apart.
    for (float x = -89.0f; x <= 89.0f; x += 8.9f) {
        for (float y = -180.0f; y <= 360.0f; y += 45.0f) {
            for (float z = -180.0f; z <= 180.0f; z += 60.0f) {
                const Quat q = euler(x, y, z);
                const Vec3 e = eulerAngles(q);
                // The rotation is checked first, then the angles, so a failure shows whether the
                // conversion lost the rotation or only described it with another triple.
                ASSERT_LT(angle(euler(e), q), 2e-3f) << x << " " << y << " " << z;
                // Inside +-90 the decomposition is unique, so the angles themselves come back.
                ASSERT_TRUE(anglesNear(e, {x, y, z})) << x << " " << y << " " << z;
            }
        }
    }
}

// eulerPitch() has to stay interchangeable with the x of eulerAngles(), so a change in the
// arithmetic of one must be made in the other as well.
TEST(MathEuler, ThePitchAloneIsTheFirstOfTheAnglesToTheBit) {
    const testing_support::GameGlobals globals;
    Random::initState(11);
    // Besides ordinary rotations these cover both poles, a pitch just short of one, a quaternion
    // that is not unit length and the zero quaternion.
    std::vector<Quat> rotations = {identityQuat(),
                                   euler(90, 0, 0),
                                   euler(-90, 30, 0),
                                   euler(89.999f, 200, 45),
                                   euler(-10, 0, 0),
                                   euler(50, 120, -30),
                                   Quat(2.0f, 0.0f, 1.0f, 0.0f),
                                   Quat(0.0f, 0.0f, 0.0f, 0.0f)};
    for (int i = 0; i < 500; ++i)
        rotations.push_back(Random::rotation());
    for (const Quat& q : rotations) {
        const float alone = eulerPitch(q), withTheOthers = eulerAngles(q).x;
        // Bytes are compared because == would accept 0 against -0 and would reject a NaN against
        // itself.
        ASSERT_EQ(std::memcmp(&alone, &withTheOthers, sizeof alone), 0)
            << q.w << " " << q.x << " " << q.y << " " << q.z << ": " << alone << " vs " << withTheOthers;
    }
}

TEST(MathEuler, RoundTripsArbitraryAndGimbalLockedRotations) {
    const testing_support::GameGlobals globals;
    Random::initState(7);
    for (int i = 0; i < 2000; ++i) {
        // Only the rotation is compared here, because near the poles many yaw and roll pairs
        // describe the same one.
        const Quat q = Random::rotation();
        ASSERT_LT(angle(euler(eulerAngles(q)), q), 2e-3f) << i;
    }
    // Straight up or down the yaw and roll axes coincide; the rotation must still survive.
    for (float x : {90.0f, -90.0f, 89.999f, -89.999f, 89.99f}) {
        for (float y : {0.0f, 30.0f, 200.0f}) {
            for (float z : {0.0f, 45.0f, -120.0f}) {
                const Quat q = euler(x, y, z);
                const Vec3 e = eulerAngles(q);
                EXPECT_LT(angle(euler(e), q), 2e-3f) << x << " " << y << " " << z << " -> " << str(e);
            }
        }
    }
}

// ---- lookRotation and fromToRotation ----

TEST(MathLookRotation, PointsForwardWithUpAsCloseAsPossible) {
    // When forward runs along up, or up is zero, the requested up says nothing about roll. These
    // rows then ask only for a finite unit rotation that points the right way.
    struct Case {
        const char* what;
        Vec3 forward;
        Vec3 up;
    } cases[] = {
        {"along +x", axis::right, axis::up},
        {"along -z", axis::back, axis::up},
        {"diagonal, unnormalised", {3, -2, 5}, axis::up},
        {"tilted up vector", {0, 0, 1}, {1, 1, 0}},
        {"straight down", axis::down, axis::up},
        {"straight up", axis::up, axis::up},
        {"forward along a custom up", {1, 1, 1}, {2, 2, 2}},
        {"zero up", {1, 0, 1}, axis::zero},
        {"zero up, straight down", axis::down, axis::zero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Quat q = lookRotation(c.forward, c.up);
        ASSERT_TRUE(finite(q));
        EXPECT_NEAR(glm::length(q), 1.0f, kTol);
        EXPECT_TRUE(near(q * axis::forward, glm::normalize(c.forward)));
        // A right axis perpendicular to the requested up puts that up in the forward/up plane, and
        // the sign of the last dot product rules out the upside-down solution. With forward
        // straight down and up (0, 1, 0) that product is 0, which is why a little below zero is
        // accepted.
        const Vec3 up = q * axis::up;
        const Vec3 right = q * axis::right;
        EXPECT_NEAR(glm::dot(up, q * axis::forward), 0.0f, kTol);
        // The requested up lies in the forward/up plane, on the up side.
        EXPECT_NEAR(glm::dot(right, c.up), 0.0f, kTol);
        EXPECT_GE(glm::dot(up, c.up), -kTol);
    }
}

// Fixes the roll that the table above leaves open for vertical headings: looking down is a pitch
// of 90 with no yaw or roll.
TEST(MathLookRotation, StraightDownOrUpIsAPurePitch) {
    EXPECT_LT(angle(lookRotation(axis::down), euler(90, 0, 0)), 0.01f);
    EXPECT_LT(angle(lookRotation(axis::up), euler(-90, 0, 0)), 0.01f);
}

TEST(MathLookRotation, UpAlongForwardFallsBackToWorldUp) {
    // The cross product of parallel vectors is zero and gives no right axis. An up of twice f and
    // one of -f must both end in the same rotation as the default up.
    for (Vec3 f : {Vec3(1, 1, 1), Vec3(0, 0, 1), Vec3(-2, 0.5f, 0)}) {
        EXPECT_LT(angle(lookRotation(f, f * 2.0f), lookRotation(f)), 1e-3f) << str(f);
        EXPECT_LT(angle(lookRotation(f, -f), lookRotation(f)), 1e-3f) << str(f);
    }
}

TEST(MathLookRotation, RebuildsARotationFromItsOwnAxes) {
    const testing_support::GameGlobals globals;
    Random::initState(11);
    for (int i = 0; i < 200; ++i) {
        const Quat q = Random::rotation();
        // Forward and up together leave no freedom, so the exact rotation has to come back; a
        // swapped or mirrored axis would show here.
        ASSERT_LT(angle(lookRotation(q * axis::forward, q * axis::up), q), 2e-3f) << i;
    }
}

TEST(MathLookRotation, WithTheWorldsUpItIsTheRotationOfTheBasisForEveryHeading) {
    // The world's up takes a short way round; any other up, even the same direction scaled, builds the
    // basis. The two must be one rotation, behind, beside and straight above or below alike.
    const testing_support::GameGlobals globals;
    Random::initState(5);
    // The near-vertical and near-backward headings are off by as little as 1e-7, where the
    // direction of the small sideways part decides the yaw. Lengths vary too, since forward need
    // not be normalised.
    std::vector<Vec3> headings = {axis::forward,  axis::back,      axis::left,      axis::right,
                                  axis::up,       axis::down,      {0, -1e-6f, -1}, {1e-4f, 1, 0},
                                  {0, -1, 1e-4f}, {-1e-7f, 0, -1}, {3, -2, 5},      {-3, 0.5f, -8}};
    for (int i = 0; i < 500; ++i)
        headings.push_back(Random::insideUnitSphere() * 10.0f);
    for (Vec3 f : headings) {
        const Quat q = lookRotation(f);
        ASSERT_TRUE(finite(q)) << str(f);
        EXPECT_NEAR(glm::length(q), 1.0f, kTol) << str(f);
        // Doubling the up vector keeps its direction but makes it differ from the world's up,
        // which is what selects the other way of building the rotation.
        EXPECT_LT(angle(q, lookRotation(f, axis::up * 2.0f)), 2e-3f) << str(f);
    }
}

TEST(MathLookRotation, ZeroForwardIsIdentity) {
    // There is no direction to look in, so the answer must be exactly the identity, not merely
    // close to it.
    EXPECT_EQ(angle(lookRotation(axis::zero), identityQuat()), 0.0f);
}

TEST(MathFromTo, TurnsFromOntoTo) {
    // For opposite directions any perpendicular axis gives a valid half turn, so the checks ask
    // only where the vector lands and how far it turned, never about which axis.
    struct Case {
        const char* what;
        Vec3 from, to;
    } cases[] = {
        {"perpendicular", axis::right, axis::up},     {"unnormalised", {2, 0, 0}, {0, 0, 5}},
        {"same direction", {1, 2, 3}, {2, 4, 6}},     {"opposite, horizontal", axis::right, axis::left},
        {"opposite, vertical", axis::up, axis::down}, {"nearly opposite", {1, 0, 0}, {-1, 1e-4f, 0}},
        {"oblique", {1, 2, 3}, {-3, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Quat q = fromToRotation(c.from, c.to);
        ASSERT_TRUE(finite(q));
        EXPECT_TRUE(near(q * glm::normalize(c.from), glm::normalize(c.to), 1e-3f));
        // The shortest turn: no more than the angle between the two.
        EXPECT_NEAR(angle(identityQuat(), q), angle(c.from, c.to), 0.05f);
    }
}

// ---- quaternion interpolation ----

TEST(MathQuat, AngleIsTheRotationBetweenInZeroTo180) {
    // A yaw of 270 is 90 the other way. The 0.05 degree row guards precision: the cosine of half
    // that angle is only about 1e-7 below 1, hardly more than one float step, so an arccosine of a
    // float dot product would miss the 2e-3 tolerance.
    struct Case {
        Quat a, b;
        float degrees;
    } cases[] = {
        {identityQuat(), euler(0, 90, 0), 90},
        {identityQuat(), euler(0, 270, 0), 90},
        {identityQuat(), euler(0, 180, 0), 180},
        {euler(0, 90, 0), -euler(0, 90, 0), 0},  // q and -q are the same rotation
        {euler(10, 20, 30), euler(10, 20, 30) * angleAxis(0.05f, {1, 2, 3}), 0.05f},
        {euler(0, 0, 30), euler(0, 0, -30), 60},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(angle(c.a, c.b), c.degrees, 2e-3f);
        // The angle has no direction, so swapping the arguments must not change it.
        EXPECT_NEAR(angle(c.b, c.a), c.degrees, 2e-3f);
    }
}

TEST(MathQuat, SlerpAndNlerpTakeTheShortPathAndClampT) {
    const Quat a = identityQuat();
    const Quat b = euler(0, 90, 0);
    using Interp = Quat (*)(Quat, Quat, float);
    // The function pointer type picks the quaternion overloads, since slerp also exists for
    // vectors.
    const Interp interps[] = {&slerp, &nlerp};
    for (Interp interp : interps) {
        EXPECT_LT(angle(interp(a, b, 0.5f), euler(0, 45, 0)), 0.01f);
        // -b is b; going the long way would pass through 135 degrees instead.
        EXPECT_LT(angle(interp(a, -b, 0.5f), euler(0, 45, 0)), 0.01f);
        EXPECT_LT(angle(interp(a, b, 2.0f), b), 0.01f);
        EXPECT_LT(angle(interp(a, b, -1.0f), a), 0.01f);
        // Away from the middle and the ends nlerp does not keep slerp's pace, so at 0.3 only the
        // unit length is asked of both.
        EXPECT_NEAR(glm::length(interp(a, b, 0.3f)), 1.0f, kTol);
    }
}

TEST(MathQuat, SlerpTurnsAtAConstantRate) {
    const Quat a = euler(10, 20, 30);
    const Quat b = euler(-40, 120, 5);
    const float total = angle(a, b);
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        const Quat m = slerp(a, b, t);
        // Both remainders are checked: together they show that m lies on the arc between a and b
        // and not merely at the right distance from a.
        EXPECT_NEAR(angle(a, m), total * t, 0.02f) << t;
        EXPECT_NEAR(angle(m, b), total * (1.0f - t), 0.02f) << t;
    }
}

TEST(MathQuat, SlerpIsTheGreatArcToFloatPrecision) {
    // Against the textbook weights sin((1 - t) theta) / sin(theta) and sin(t theta) / sin(theta) in
    // double precision, from turns just past the straight-line cut-off to a half turn, and for the
    // small steps a school fish takes as for whole turns.
    const testing_support::GameGlobals globals;
    Random::initState(9);
    for (int i = 0; i < 2000; ++i) {
        const Quat a = Random::rotation();
        // Every fourth pair is a small turn, growing from about 3 degrees to about 23, because
        // random pairs seldom come that close.
        const Quat b = i % 4 == 0 ? normalized(a * euler(0.0f, 3.0f + 0.01f * i, 1.0f)) : Random::rotation();
        const float t = i % 3 == 0 ? 0.004f : Random::value();
        double c = glm::dot(glm::dquat(a), glm::dquat(b));
        // Flipping b's weight when the dot product is negative takes the shorter arc. The result
        // is compared component by component below, so slerp must also return this sign and not
        // the equivalent -q.
        const double sign = c < 0.0 ? -1.0 : 1.0;
        c *= sign;
        // The dot product is the cosine of half the turn, so this leaves out turns under about 3.6
        // degrees.
        if (c > 0.9995) continue;
        const double theta = std::acos(c);
        const glm::dquat expected =
            glm::normalize(glm::dquat(a) * (std::sin((1.0 - t) * theta) / std::sin(theta)) +
                           glm::dquat(b) * (sign * std::sin(t * theta) / std::sin(theta)));
        const Quat m = slerp(a, b, t);
        for (int k = 0; k < 4; ++k)
            ASSERT_NEAR(m[k], expected[k], 2e-6) << i << " t " << t;
    }
}

TEST(MathQuat, RotateTowardsStepsWithoutOvershooting) {
    const Quat from = identityQuat();
    const Quat to = euler(0, 90, 0);
    const Quat step = rotateTowards(from, to, 30.0f);
    EXPECT_NEAR(angle(from, step), 30.0f, 0.01f);
    EXPECT_NEAR(angle(step, to), 60.0f, 0.01f);
    // A step limit larger than the 90 degrees left must land on the target, and with no angle left
    // the rotation must stay put rather than divide by zero.
    EXPECT_LT(angle(rotateTowards(from, to, 200.0f), to), 0.01f);
    EXPECT_LT(angle(rotateTowards(to, to, 5.0f), to), 0.01f);
}

TEST(MathQuat, InverseUndoesAndNormalizedSurvivesZero) {
    const Quat q = euler(33, -71, 12);
    // Turning (1, 2, 3) by q and then by its inverse must restore it, which also depends on the
    // inverse standing on the left.
    EXPECT_TRUE(near(inverse(q) * (q * Vec3(1, 2, 3)), {1, 2, 3}));
    EXPECT_NEAR(glm::length(normalized(q * 4.0f)), 1.0f, kTol);
    EXPECT_TRUE(finite(normalized(Quat(0, 0, 0, 0))));
}

TEST(MathQuat, ProductInverseAndNormalisingMatchGlmToTheBit) {
    // Comparing raw bits tells 0 from -0 and lets identical NaNs match, neither of which float
    // comparison does.
    auto bits = [](Quat q) {
        std::vector<std::uint32_t> out;
        for (float f : {q.w, q.x, q.y, q.z}) {
            std::uint32_t b;
            std::memcpy(&b, &f, sizeof b);
            out.push_back(b);
        }
        return out;
    };
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    // The awkward values are signed zeros, 1e-30, whose square underflows to zero, and -3e38,
    // whose square overflows to infinity; the results must still match bit for bit.
    std::vector<Quat> qs = {identityQuat(), Quat(-0.0f, 0.0f, -0.0f, 0.0f), Quat(1.0f, -0.0f, -0.0f, -0.0f),
                            euler(33, -71, 12), Quat(0.0f, 1e-30f, -3e38f, 7.0f)};
    for (int i = 0; i < 200; ++i) {
        const Quat q(u(rng), u(rng), u(rng), u(rng));
        // Kept both raw and normalised, so the products cover unit and non-unit factors.
        qs.push_back(q);
        qs.push_back(glm::normalize(q));
    }
    for (const Quat& p : qs) {
        const float len = glm::length(p);
        // The expected rule spelled out: below kEpsilon the result is the identity, otherwise a
        // division by the length. Multiplying by a reciprocal instead could round differently and
        // fail.
        const Quat unit = len < kEpsilon ? identityQuat() : p / len;
        ASSERT_EQ(bits(normalized(p)), bits(unit));
        // The all-zero entry is skipped because GLM's inverse divides by this dot product.
        if (glm::dot(p, p) != 0.0f) {
            ASSERT_EQ(bits(inverse(p)), bits(glm::inverse(p)));
        }
        // Each ordered pair is tried, since p * q and q * p are different products.
        for (const Quat& q : qs)
            ASSERT_EQ(bits(multiply(p, q)), bits(p * q));
    }
}

TEST(MathQuat, AngleAxisTurnsAboutAnUnnormalisedAxis) {
    // An axis of length 5 must be normalised first, or the quaternion would not be a pure
    // rotation.
    EXPECT_TRUE(near(angleAxis(90, {0, 5, 0}) * axis::forward, axis::right));
}

// ---- scalars ----

TEST(MathScalar, LerpClampsAndLerpUnclampedDoesNot) {
    struct Case {
        float t, clamped, unclamped;
    } cases[] = {{-1, 10, 0}, {0, 10, 10}, {0.25f, 12.5f, 12.5f}, {1, 20, 20}, {2, 20, 30}};
    for (const Case& c : cases) {
        // At t = 2 the clamped form stops at 20 while the other runs on to 10 + 2 * 10 = 30; at t
        // = -1 they give 10 and 0.
        EXPECT_FLOAT_EQ(lerp(10.0f, 20.0f, c.t), c.clamped) << c.t;
        EXPECT_FLOAT_EQ(lerpUnclamped(10.0f, 20.0f, c.t), c.unclamped) << c.t;
        EXPECT_TRUE(near(lerp(Vec3(10, 0, -10), Vec3(20, 0, -20), c.t), {c.clamped, 0, -c.clamped})) << c.t;
        EXPECT_TRUE(near(lerpUnclamped(Vec3(10), Vec3(20), c.t), Vec3(c.unclamped))) << c.t;
        const Vec2 v2 = lerp(Vec2(10, 0), Vec2(20, 0), c.t);
        EXPECT_FLOAT_EQ(v2.x, c.clamped) << c.t;
    }
}

TEST(MathScalar, InverseLerp) {
    EXPECT_FLOAT_EQ(inverseLerp(10, 20, 15), 0.5f);
    // A descending range works the same way: (12 - 20) / (10 - 20) = 0.8.
    EXPECT_FLOAT_EQ(inverseLerp(20, 10, 12), 0.8f);
    EXPECT_FLOAT_EQ(inverseLerp(10, 20, 40), 1.0f);
    EXPECT_FLOAT_EQ(inverseLerp(10, 20, -5), 0.0f);
    // Equal ends would divide by zero, so the answer is 0 wherever the value lies.
    EXPECT_FLOAT_EQ(inverseLerp(5, 5, 7), 0.0f);
}

TEST(MathScalar, MoveTowardsNeverOvershoots) {
    // The limit is a distance, not a signed step: from -2 towards -3 by 0.25 goes down to -2.25,
    // and from 0 towards 1 by 3 stops at 1.
    struct Case {
        float current, target, maxDelta, expected;
    } cases[] = {
        {0, 10, 3, 3}, {0, 1, 3, 1}, {10, 0, 4, 6}, {5, 5, 1, 5}, {-2, -3, 0.25f, -2.25f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(moveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << "->" << c.target;
}

TEST(MathScalar, RepeatAndPingPong) {
    // repeat(-10, 360) is 350, where a plain remainder would keep the minus sign. pingPong(370,
    // 360) has gone 10 past the end and come back to 350. At t equal to length, repeat has already
    // restarted at 0 while pingPong is at its peak.
    struct Case {
        float t, length, repeated, pingPonged;
    } cases[] = {
        {370, 360, 10, 350}, {-10, 360, 350, 10}, {3, 2, 1, 1}, {5, 2, 1, 1},
        {-1, 2, 1, 1},       {4, 2, 0, 0},        {2, 2, 0, 2}, {0.5f, 2, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(repeat(c.t, c.length), c.repeated, 1e-4f) << c.t << " " << c.length;
        EXPECT_NEAR(pingPong(c.t, c.length), c.pingPonged, 1e-4f) << c.t << " " << c.length;
    }
    // The sum 360 - 1e-6 rounds to 360 in float, so the upper bound needs its own protection.
    EXPECT_LT(repeat(-1e-6f, 360.0f), 360.0f);
}

TEST(MathScalar, DeltaAngleIsTheShortSignedWayRound) {
    // Results lie in (-180, 180]: a half turn reads +180 whichever way it is asked, and 0 to 190
    // becomes -170.
    struct Case {
        float current, target, expected;
    } cases[] = {
        {350, 10, 20}, {10, 350, -20}, {0, 180, 180},  {180, 0, 180},    {0, -180, 180},
        {0, 540, 180}, {720, 30, 30},  {0, 190, -170}, {-170, 170, -20}, {45, 45, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(deltaAngle(c.current, c.target), c.expected, 1e-4f) << c.current << "->" << c.target;
}

TEST(MathScalar, AngleInterpolationGoesTheShortWay) {
    // Measured on the circle because halfway from 350 to 10 may be written as 0 or as 360.
    EXPECT_NEAR(deltaAngle(lerpAngle(350, 10, 0.5f), 0), 0.0f, 1e-4f);
    EXPECT_NEAR(deltaAngle(lerpAngle(350, 10, 3.0f), 10), 0.0f, 1e-4f);
    // The short way from 10 to 350 is -20, a quarter of which gives 10 - 5 = 5.
    EXPECT_NEAR(lerpAngle(10, 350, 0.25f), 5.0f, 1e-4f);
    EXPECT_NEAR(deltaAngle(moveTowardsAngle(350, 10, 5), 355), 0.0f, 1e-4f);
    // Within reach the target itself is returned, so the result is 10 and not 370.
    EXPECT_NEAR(moveTowardsAngle(350, 10, 30), 10.0f, 1e-4f);
    EXPECT_NEAR(moveTowardsAngle(10, 350, 5), 5.0f, 1e-4f);
}

TEST(MathScalar, SmoothStepEasesAndClamps) {
    // The curve is 3t^2 - 2t^3: at 0.25 it is 0.1875 - 0.03125 = 0.15625, which over 0 to 10 gives
    // 1.5625.
    struct Case {
        float t, expected;
    } cases[] = {{-1, 0}, {0, 0}, {0.25f, 1.5625f}, {0.5f, 5}, {0.75f, 8.4375f}, {1, 10}, {3, 10}};
    for (const Case& c : cases)
        EXPECT_NEAR(smoothStep(0, 10, c.t), c.expected, 1e-4f) << c.t;
}

TEST(MathScalar, ClampSignApproximately) {
    EXPECT_FLOAT_EQ(clamp(5.0f, 0.0f, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(clamp(-5.0f, 0.0f, 2.0f), 0.0f);
    EXPECT_FLOAT_EQ(clamp01(0.3f), 0.3f);
    EXPECT_FLOAT_EQ(clamp01(1.3f), 1.0f);
    EXPECT_EQ(clamp(7, 0, 3), 3);
    EXPECT_EQ(clamp(-7, 0, 3), 0);
    EXPECT_EQ(clamp(2, 0, 3), 2);
    // Zero counts as positive, so sign() never yields 0 here.
    EXPECT_EQ(sign(0.0f), 1.0f);
    EXPECT_EQ(sign(-0.5f), -1.0f);
    EXPECT_TRUE(approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with the values: 0.5 in a million passes, while 0.001 at 1 does not.
    EXPECT_TRUE(approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(approximately(1.0f, 1.001f));
}

// ---- vectors ----

TEST(MathVector, NormalizedOfZeroOrTinyIsZero) {
    EXPECT_EQ(normalized(Vec3(0)), Vec3(0));
    // Too short to give a reliable direction, so the result is exactly zero instead of a unit
    // vector made of rounding error.
    EXPECT_EQ(normalized(Vec3(1e-7f, 0, 0)), Vec3(0));
    EXPECT_EQ(normalized(Vec2(0)), Vec2(0));
    EXPECT_TRUE(near(normalized(Vec3(0, 3, 4)), {0, 0.6f, 0.8f}));
    const Vec2 n2 = normalized(Vec2(-3, 4));
    EXPECT_NEAR(n2.x, -0.6f, kTol);
    EXPECT_NEAR(n2.y, 0.8f, kTol);
}

TEST(MathVector, MoveTowardsNeverOvershoots) {
    EXPECT_TRUE(near(moveTowards(Vec3(0), Vec3(3, 4, 0), 1), {0.6f, 0.8f, 0}));
    // On arrival the target is returned unchanged, which makes exact comparison valid. Starting on
    // the target is the case where dividing by the distance would give NaN.
    EXPECT_EQ(moveTowards(Vec3(0), Vec3(3, 4, 0), 10), Vec3(3, 4, 0));
    EXPECT_EQ(moveTowards(Vec3(3, 4, 0), Vec3(3, 4, 0), 1), Vec3(3, 4, 0));
    EXPECT_EQ(moveTowards(Vec2(1, 1), Vec2(1, 2), 5), Vec2(1, 2));
    const Vec2 step = moveTowards(Vec2(0), Vec2(0, -10), 2);
    EXPECT_NEAR(step.y, -2.0f, kTol);
    EXPECT_NEAR(step.x, 0.0f, kTol);
}

TEST(MathVector, SlerpTurnsDirectionAndLerpsLength) {
    const float h = std::sqrt(0.5f);
    // Direction and length move separately: between lengths 2 and 4 the midpoint has length 3, on
    // the diagonal. A third of a right angle is 0.5236 radians. A zero vector has no direction to
    // turn from, so only the length grows.
    struct Case {
        const char* what;
        Vec3 a, b;
        float t;
        Vec3 expected;
    } cases[] = {
        {"perpendicular halfway", axis::right, axis::forward, 0.5f, {h, 0, h}},
        {"a third of a right angle",
         axis::right,
         axis::up,
         1.0f / 3.0f,
         {std::cos(0.5236f), std::sin(0.5236f), 0}},
        {"lengths interpolate", axis::right * 2.0f, axis::forward * 4.0f, 0.5f, Vec3(h, 0, h) * 3.0f},
        {"parallel", axis::right, axis::right * 2.0f, 0.5f, axis::right * 1.5f},
        {"t clamped high", axis::right, axis::up, 5.0f, axis::up},
        {"t clamped low", axis::right, axis::up, -5.0f, axis::right},
        {"from zero", axis::zero, axis::up * 2.0f, 0.5f, axis::up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(near(slerp(c.a, c.b, c.t), c.expected, 1e-3f));
    }
}

TEST(MathVector, SlerpBetweenOppositeDirectionsStaysFiniteAndTurns) {
    // The sine of 180 degrees is zero, so the usual weights cannot be formed, and the plane of the
    // turn is arbitrary. Only unit length and steady progress are checked: 45, 90 and 135 degrees
    // from the start.
    for (Vec3 a : {axis::right, axis::up, Vec3(1, 2, 3)}) {
        SCOPED_TRACE(str(a));
        const Vec3 n = glm::normalize(a);
        for (float t : {0.25f, 0.5f, 0.75f}) {
            const Vec3 m = slerp(n, -n, t);
            EXPECT_NEAR(glm::length(m), 1.0f, kTol) << t;
            EXPECT_NEAR(angle(n, m), 180.0f * t, 0.01f) << t;
        }
    }
}

TEST(MathVector, AnglesProjectionsAndReflection) {
    EXPECT_NEAR(angle(axis::right, axis::up), 90.0f, kTol);
    EXPECT_NEAR(angle(axis::right, Vec3(-3, 0, 0)), 180.0f, kTol);
    // The cosine of so small an angle rounds to 1 in float and its arccosine would be 0, so the
    // angle has to be found in a way that keeps small values.
    EXPECT_NEAR(angle(Vec3(1, 0, 0), Vec3(1, 1e-4f, 0)), 1e-4f * kRad2Deg, 1e-5f);
    EXPECT_EQ(angle(axis::zero, axis::up), 0.0f);
    // signedAngle's sign is the direction angleAxis turns about the same axis.
    const Vec3 pairs[][3] = {{axis::right, axis::forward, axis::up},
                             {axis::forward, axis::right, axis::up},
                             {axis::up, {1, 1, 0}, axis::back}};
    for (const auto& p : pairs) {
        const float a = signedAngle(p[0], p[1], p[2]);
        EXPECT_NEAR(std::abs(a), angle(p[0], p[1]), kTol);
        // Turning by the signed angle must land on the second vector; with the wrong sign it would
        // end up on the other side.
        EXPECT_TRUE(near(angleAxis(a, p[2]) * glm::normalize(p[0]), glm::normalize(p[1])));
    }
    EXPECT_TRUE(near(project(Vec3(3, 4, 5), Vec3(0, 2, 0)), {0, 4, 0}));
    EXPECT_TRUE(near(project(Vec3(3, 4, 5), axis::zero), axis::zero));
    EXPECT_TRUE(near(projectOnPlane(Vec3(3, 4, 5), Vec3(0, 2, 0)), {3, 0, 5}));
    EXPECT_TRUE(near(reflect(Vec3(1, -1, 0), axis::up), {1, 1, 0}));
    // The vector has length 5, so a limit of 2.5 halves it, while the limit of 10 below leaves it
    // alone.
    EXPECT_TRUE(near(clampMagnitude(Vec3(0, 3, 4), 2.5f), {0, 1.5f, 2}));
    EXPECT_TRUE(near(clampMagnitude(Vec3(0, 3, 4), 10), {0, 3, 4}));
    EXPECT_TRUE(near(scale(Vec3(1, 2, 3), Vec3(4, 5, 6)), {4, 10, 18}));
    EXPECT_NEAR(distance(Vec3(1, 1, 1), Vec3(1, 4, 5)), 5.0f, kTol);
    EXPECT_NEAR(distance(Vec2(1, 1), Vec2(4, 5)), 5.0f, kTol);
    EXPECT_NEAR(magnitude(Vec3(0, 3, 4)), 5.0f, kTol);
    EXPECT_NEAR(sqrMagnitude(Vec3(0, 3, 4)), 25.0f, kTol);
}

// ---- matrices and colour ----

TEST(MathTrs, ScalesThenRotatesThenTranslates) {
    const Vec3 p(10, 20, 30);
    const Quat q = euler(0, 90, 0);
    // Unequal scales and a quarter turn make the order visible: (1, 0, 0) scales to (2, 0, 0),
    // turns to (0, 0, -2) and moves to (10, 20, 28).
    const Vec3 s(2, 3, 4);
    const Mat4 m = trs(p, q, s);
    for (Vec3 v : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(1, -2, 3)}) {
        const Vec4 out = m * Vec4(v, 1.0f);
        EXPECT_TRUE(near(Vec3(out), p + q * (s * v))) << str(v);
        // w must stay 1, as it does for a matrix that only scales, rotates and moves.
        EXPECT_FLOAT_EQ(out.w, 1.0f);
    }
}

TEST(MathColor, LerpClampsAndOperatorsActOnEveryChannel) {
    const Color a(0.0f, 0.2f, 0.4f, 0.0f);
    const Color b(1.0f, 0.6f, 0.0f, 1.0f);
    struct Case {
        float t;
        Color expected;
    } cases[] = {{-1, a}, {0, a}, {0.5f, {0.5f, 0.4f, 0.2f, 0.5f}}, {1, b}, {4, b}};
    for (const Case& c : cases) {
        // Compared as four components, so alpha has to be interpolated and clamped along with the
        // colour channels.
        const Vec4 got = lerp(a, b, c.t).toVec4();
        EXPECT_LT(glm::length(got - c.expected.toVec4()), 1e-5f) << c.t;
    }
    // The blue channel reaches 2, so the operators do not clamp. The inputs here and below are
    // exact in binary, which allows exact comparison.
    EXPECT_EQ(Color(0.5f, 0.25f, 1.0f, 0.5f) * 2.0f, Color(1.0f, 0.5f, 2.0f, 1.0f));
    EXPECT_EQ(Color(0.5f, 0.25f, 1.0f, 0.5f) * Color(0.5f, 2.0f, 0.0f, 0.5f),
              Color(0.25f, 0.5f, 0.0f, 0.25f));
    EXPECT_EQ(Color(0.5f, 0.25f, 1.0f, 0.5f) + Color(0.25f, 0.25f, 0.0f, 0.25f),
              Color(0.75f, 0.5f, 1.0f, 0.75f));
}
