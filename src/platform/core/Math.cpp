#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Some unit vector perpendicular to a unit `v`. Prefers turning about up, so horizontal directions
// swing in the horizontal plane, and falls back to right for vertical ones.
Vec3 anyPerpendicular(Vec3 v) {
    Vec3 p = glm::cross(axis::up, v);
    if (glm::dot(p, p) < 1e-6f) p = glm::cross(axis::right, v);
    return glm::normalize(p);
}

// Angle between two unit quaternions in radians. atan2 of the relative rotation keeps precision for
// nearly equal rotations, where acos of the dot product would lose most of it.
float quatAngleRad(Quat a, Quat b) {
    const Quat r = glm::conjugate(a) * b;
    const float s = glm::length(Vec3(r.x, r.y, r.z));
    return 2.0f * std::atan2(s, std::abs(r.w));
}

float wrapDegrees360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // A tiny negative angle plus 360 can round to 360 itself.
    if (d >= 360.0f) d = 0.0f;
    return d;
}

}  // namespace

// ---- scalars ----

float clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

float clamp01(float v) {
    return clamp(v, 0.0f, 1.0f);
}

int clamp(int v, int lo, int hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

int addSaturated(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

float lerp(float a, float b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}

float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float inverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return clamp01((v - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

float repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = t - std::floor(t / length) * length;
    if (r < 0.0f) r = 0.0f;
    if (r >= length) r = 0.0f;
    return r;
}

float pingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float r = repeat(t, length * 2.0f);
    return length - std::abs(r - length);
}

float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    const float d = deltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return moveTowards(current, current + d, maxDelta);
}

float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return to * t + from * (1.0f - t);
}

bool approximately(float a, float b) {
    const float scale = std::max(std::abs(a), std::abs(b));
    return std::abs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
}

float sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

// ---- vectors ----

Vec3 normalized(Vec3 v) {
    const float len = glm::length(v);
    return len > kEpsilon ? v / len : axis::zero;
}

Vec2 normalized(Vec2 v) {
    const float len = glm::length(v);
    return len > kEpsilon ? v / len : Vec2(0.0f);
}

Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}

Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * clamp01(t);
}

Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDistanceDelta || len == 0.0f) return target;
    return current + d / len * maxDistanceDelta;
}

Vec2 moveTowards(Vec2 current, Vec2 target, float maxDistanceDelta) {
    const Vec2 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDistanceDelta || len == 0.0f) return target;
    return current + d / len * maxDistanceDelta;
}

Vec3 slerp(Vec3 a, Vec3 b, float t) {
    t = clamp01(t);
    const float la = glm::length(a);
    const float lb = glm::length(b);
    // Without a direction at one end there is nothing to turn; a straight line is the honest answer.
    if (la < kEpsilon || lb < kEpsilon) return lerpUnclamped(a, b, t);

    const Vec3 da = a / la;
    const Vec3 db = b / lb;
    const float len = la + (lb - la) * t;
    const float c = glm::dot(da, db);

    Vec3 side;  // unit, perpendicular to da, in the plane of the turn
    float total;
    const Vec3 ortho = db - da * c;
    const float orthoLen = glm::length(ortho);
    if (orthoLen > 1e-6f) {
        side = ortho / orthoLen;
        total = std::atan2(orthoLen, c);
    } else if (c > 0.0f) {
        return da * len;
    } else {
        // Opposite directions: every plane through them is as good; pick a stable one.
        side = anyPerpendicular(da);
        total = kPi;
    }
    const float theta = total * t;
    return (da * std::cos(theta) + side * std::sin(theta)) * len;
}

float angle(Vec3 from, Vec3 to) {
    const float denom = glm::length(from) * glm::length(to);
    if (denom < 1e-15f) return 0.0f;
    return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * kRad2Deg;
}

float signedAngle(Vec3 from, Vec3 to, Vec3 axisDir) {
    return angle(from, to) * sign(glm::dot(axisDir, glm::cross(from, to)));
}

Vec3 project(Vec3 v, Vec3 onNormal) {
    const float n2 = glm::dot(onNormal, onNormal);
    if (n2 < 1e-15f) return axis::zero;
    return onNormal * (glm::dot(v, onNormal) / n2);
}

Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) {
    return v - project(v, planeNormal);
}

Vec3 reflect(Vec3 direction, Vec3 normal) {
    return direction - 2.0f * glm::dot(direction, normal) * normal;
}

Vec3 clampMagnitude(Vec3 v, float maxLength) {
    maxLength = std::max(maxLength, 0.0f);
    const float len2 = glm::dot(v, v);
    if (len2 <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(len2));
}

Vec3 scale(Vec3 a, Vec3 b) {
    return a * b;
}

// ---- rotations ----

Quat euler(float x, float y, float z) {
    return angleAxis(y, axis::up) * angleAxis(x, axis::right) * angleAxis(z, axis::forward);
}

Quat euler(Vec3 degrees) {
    return euler(degrees.x, degrees.y, degrees.z);
}

namespace {

// What eulerAngles reads the angles from; the pitch comes from the first four alone.
struct HalfAngles {
    float a0, a1, b0, b1;  // (w + x, y - z) and (w - x, y + z) of the normalised quaternion
    float ra, rb;          // their lengths
    float pitch;           // radians
};

HalfAngles halfAngles(Quat q) {
    // The same angles as pitch = asin(-f.y), yaw = atan2(f.x, f.z), roll = atan2(right.y, up.y), read
    // from the quaternion's half angles instead. For yaw * pitch * roll,
    //   (w + x, y - z) = (cos p/2 + sin p/2) * (cos, sin) of (yaw - roll) / 2
    //   (w - x, y + z) = (cos p/2 - sin p/2) * (cos, sin) of (yaw + roll) / 2
    // Near straight down or up one of these shrinks to nothing, and yaw and roll read from vectors
    // each pick up an error that grows like 1 / cos(pitch). Here the well-defined combination stays
    // exact and the noisy one only matters in proportion to how little it weighs.
    q = normalized(q);
    HalfAngles h;
    h.a0 = q.w + q.x;
    h.a1 = q.y - q.z;
    h.b0 = q.w - q.x;
    h.b1 = q.y + q.z;
    const float aa = h.a0 * h.a0 + h.a1 * h.a1;  // 1 + sin(pitch)
    const float bb = h.b0 * h.b0 + h.b1 * h.b1;  // 1 - sin(pitch)
    h.ra = std::sqrt(aa);
    h.rb = std::sqrt(bb);
    h.pitch = std::atan2(aa - bb, 2.0f * h.ra * h.rb);
    return h;
}

}  // namespace

Vec3 eulerAngles(Quat q) {
    const HalfAngles h = halfAngles(q);
    const float halfDiff = std::atan2(h.a1, h.a0);
    const float halfSum = std::atan2(h.b1, h.b0);
    float yaw;
    float roll;
    // Straight down or up, yaw and roll turn about the same axis: roll reads 0 and yaw takes it all.
    if (h.rb < 2e-6f) {
        yaw = 2.0f * halfDiff;
        roll = 0.0f;
    } else if (h.ra < 2e-6f) {
        yaw = 2.0f * halfSum;
        roll = 0.0f;
    } else {
        yaw = halfSum + halfDiff;
        roll = halfSum - halfDiff;
    }
    return {wrapDegrees360(h.pitch * kRad2Deg), wrapDegrees360(yaw * kRad2Deg),
            wrapDegrees360(roll * kRad2Deg)};
}

float eulerPitch(Quat q) {
    return wrapDegrees360(halfAngles(q).pitch * kRad2Deg);
}

Quat angleAxis(float degrees, Vec3 axisDir) {
    const Vec3 n = normalized(axisDir);
    if (n == axis::zero) return identityQuat();
    return glm::angleAxis(degrees * kDeg2Rad, n);
}

namespace {

// lookRotation with the world's up: a yaw, then a pitch, each built from its half angle, with no
// matrix in between. (cos a/2, sin a/2) lies along (1 + cos a, sin a), and along (sin a, 1 - cos a)
// where the first would cancel.
Quat headingRotation(Vec3 forward) {
    const float h2 = forward.x * forward.x + forward.z * forward.z;
    const float l2 = h2 + forward.y * forward.y;
    const float l = std::sqrt(l2);
    if (!(l > kEpsilon)) return identityQuat();
    const float h = std::sqrt(h2);
    float cy = 1.0f, sy = 0.0f;
    // Straight up or down: a pure pitch, as the basis would give.
    if (h2 >= 1e-10f * l2) {
        if (forward.z >= 0.0f) {
            cy = h + forward.z;
            sy = forward.x;
        } else {
            const float sign = forward.x < 0.0f ? -1.0f : 1.0f;
            cy = forward.x * sign;
            sy = (h - forward.z) * sign;
        }
        const float inv = 1.0f / std::sqrt(cy * cy + sy * sy);
        cy *= inv;
        sy *= inv;
    }
    float cp = l + h, sp = -forward.y;
    const float inv = 1.0f / std::sqrt(cp * cp + sp * sp);
    cp *= inv;
    sp *= inv;
    return Quat(cy * cp, cy * sp, sy * cp, -sy * sp);
}

}  // namespace

Quat lookRotation(Vec3 forward, Vec3 up) {
    if (up == axis::up) return headingRotation(forward);
    const Vec3 f = normalized(forward);
    if (f == axis::zero) return identityQuat();

    Vec3 right = glm::cross(up, f);
    if (glm::dot(right, right) < 1e-10f) right = glm::cross(axis::up, f);
    // Straight up or down with no usable up: keep the world's right, as a pure pitch would.
    if (glm::dot(right, right) < 1e-10f) right = axis::right - f * glm::dot(axis::right, f);
    right = glm::normalize(right);
    const Vec3 upOrtho = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, upOrtho, f)));
}

Quat fromToRotation(Vec3 from, Vec3 to) {
    const Vec3 a = normalized(from);
    const Vec3 b = normalized(to);
    if (a == axis::zero || b == axis::zero) return identityQuat();
    const float c = glm::dot(a, b);
    if (c >= 1.0f - 1e-6f) return identityQuat();
    if (c <= -1.0f + 1e-6f) {
        const Vec3 n = anyPerpendicular(a);
        return Quat(0.0f, n.x, n.y, n.z);
    }
    // Half-angle form: the quaternion (1 + cos, axis * sin) normalised.
    const Vec3 n = glm::cross(a, b);
    return glm::normalize(Quat(1.0f + c, n.x, n.y, n.z));
}

Quat slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    float c = glm::dot(a, b);
    if (c < 0.0f) {
        b = -b;
        c = -c;
    }
    if (c > 0.9995f) return glm::normalize(a + (b - a) * t);
    // sin(theta) from its cosine, and sin((1 - t) theta) = sin(theta) cos(t theta) - cos(theta) sin(t theta):
    // one arc cosine and one sine and cosine in all.
    const float theta = std::acos(c);
    const float wb = std::sin(t * theta) / std::sqrt(1.0f - c * c);
    const float wa = std::cos(t * theta) - c * wb;
    return glm::normalize(a * wa + b * wb);
}

Quat nlerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    if (glm::dot(a, b) < 0.0f) b = -b;
    return normalized(a + (b - a) * t);
}

Quat rotateTowards(Quat from, Quat to, float maxDegreesDelta) {
    const float deg = angle(from, to);
    if (deg <= 0.0f) return to;
    return slerp(from, to, std::min(1.0f, maxDegreesDelta / deg));
}

float angle(Quat a, Quat b) {
    return quatAngleRad(normalized(a), normalized(b)) * kRad2Deg;
}

Mat4 trs(Vec3 position, Quat rotation, Vec3 scaleBy) {
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.0f), scaleBy);
}

// ---- colour ----

Color lerp(Color a, Color b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color operator*(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}

Color operator*(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color operator+(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

}  // namespace engine
