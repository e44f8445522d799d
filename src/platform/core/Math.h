#pragma once
// The engine's math: GLM types with the engine's conventions.
//
// Axes: x right, y up, z forward (left-handed, as seen by the player). Euler angles are degrees;
// euler(x, y, z) applies roll z about forward, then pitch x about right, then yaw y about up, so the
// quaternion is yaw * pitch * roll. Positive pitch tilts the forward axis down. eulerAngles() reads each
// angle back in [0, 360).

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;
constexpr float kEpsilon = 1e-5f;

// Direction constants in the engine's axes.
namespace axis {
inline constexpr Vec3 zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 one{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 left{-1.0f, 0.0f, 0.0f};
inline constexpr Vec3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 down{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 back{0.0f, 0.0f, -1.0f};
}  // namespace axis

inline Quat identityQuat() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// ---- scalars ----
float clamp(float v, float lo, float hi);
float clamp01(float v);
int clamp(int v, int lo, int hi);
// a + b held to the int range instead of overflowing: counters and totals stop at the top.
int addSaturated(int a, int b);
float lerp(float a, float b, float t);  // t clamped to [0, 1]
float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float v);  // clamped to [0, 1]; 0 when a == b
float moveTowards(float current, float target, float maxDelta);
float repeat(float t, float length);  // t wrapped into [0, length)
float pingPong(float t, float length);
float deltaAngle(float current, float target);  // shortest signed difference in degrees, (-180, 180]
float lerpAngle(float a, float b, float t);
float moveTowardsAngle(float current, float target, float maxDelta);
float smoothStep(float from, float to, float t);
bool approximately(float a, float b);
float sign(float v);  // 1 for v >= 0, else -1

// ---- vectors ----
// The few that every moving thing calls each frame are inline.
inline float magnitude(Vec3 v) {
    return glm::length(v);
}
inline float sqrMagnitude(Vec3 v) {
    return glm::dot(v, v);
}
inline float distance(Vec3 a, Vec3 b) {
    return glm::length(b - a);
}
inline float distance(Vec2 a, Vec2 b) {
    return glm::length(b - a);
}
Vec3 normalized(Vec3 v);  // zero (or tiny) vectors come back as zero instead of NaN
Vec2 normalized(Vec2 v);
Vec3 lerp(Vec3 a, Vec3 b, float t);  // t clamped to [0, 1]
Vec2 lerp(Vec2 a, Vec2 b, float t);
Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);
Vec2 moveTowards(Vec2 current, Vec2 target, float maxDistanceDelta);
// Spherical interpolation of directions: the direction turns at a constant rate and the length is
// interpolated linearly. t clamped to [0, 1].
Vec3 slerp(Vec3 a, Vec3 b, float t);
float angle(Vec3 from, Vec3 to);  // unsigned angle in degrees, [0, 180]
float signedAngle(Vec3 from, Vec3 to, Vec3 axis);
Vec3 project(Vec3 v, Vec3 onNormal);
Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal);
Vec3 reflect(Vec3 direction, Vec3 normal);
Vec3 clampMagnitude(Vec3 v, float maxLength);
Vec3 scale(Vec3 a, Vec3 b);  // component-wise

// ---- rotations ----
Quat euler(float x, float y, float z);
Quat euler(Vec3 degrees);
Vec3 eulerAngles(Quat q);  // each in [0, 360)
float eulerPitch(Quat q);  // eulerAngles(q).x to the bit, for a fraction of the cost
Quat angleAxis(float degrees, Vec3 axis);
// The rotation whose forward is `forward` and whose up is as close to `up` as it can be. A zero
// forward gives identity; a forward parallel to up picks a stable perpendicular instead of NaN.
Quat lookRotation(Vec3 forward, Vec3 up = axis::up);
Quat fromToRotation(Vec3 from, Vec3 to);
Quat slerp(Quat a, Quat b, float t);  // shortest path, t clamped to [0, 1]
Quat nlerp(Quat a, Quat b, float t);  // normalised linear, shortest path, t clamped to [0, 1]
Quat rotateTowards(Quat from, Quat to, float maxDegreesDelta);
float angle(Quat a, Quat b);  // degrees between two rotations, [0, 180]
namespace detail {
// A quaternion's w, x, y and z side by side, for the few operations every transform makes, each worked
// out to the bit as glm works it out.
using QuatLanes = float __attribute__((vector_size(16)));
inline QuatLanes lanes(Quat q) {
    return QuatLanes{q.w, q.x, q.y, q.z};
}
inline Quat quat(QuatLanes v) {
    return Quat(v[0], v[1], v[2], v[3]);
}
// dot(q, q) in glm's order: (w w + x x) + (y y + z z).
inline float squaredLength(QuatLanes v) {
    const QuatLanes s = v * v;
    return (s[0] + s[1]) + (s[2] + s[3]);
}
}  // namespace detail

inline Quat inverse(Quat q) {
    const detail::QuatLanes v = detail::lanes(q);
    return detail::quat(detail::QuatLanes{v[0], -v[1], -v[2], -v[3]} / detail::squaredLength(v));
}
inline Quat normalized(Quat q) {
    const detail::QuatLanes v = detail::lanes(q);
    const float len = std::sqrt(detail::squaredLength(v));
    if (len < kEpsilon) return identityQuat();
    return detail::quat(v / len);
}
// p * q, each lane the same products added in the same order as glm's, so to the bit.
inline Quat multiply(Quat p, Quat q) {
    using detail::QuatLanes;
    const QuatLanes a = QuatLanes{p.w, p.w, p.w, p.w} * QuatLanes{q.w, q.x, q.y, q.z};
    const QuatLanes b = QuatLanes{p.x, p.x, p.y, p.z} * QuatLanes{q.x, q.w, q.w, q.w};
    const QuatLanes c = QuatLanes{p.y, p.y, p.z, p.x} * QuatLanes{q.y, q.z, q.x, q.y};
    const QuatLanes d = QuatLanes{p.z, p.z, p.x, p.y} * QuatLanes{q.z, q.y, q.z, q.x};
    // Adding a negated product is subtracting it.
    const QuatLanes sign = {-1.0f, 1.0f, 1.0f, 1.0f};
    return detail::quat(((a + b * sign) + c * sign) - d);
}
inline Vec3 rotate(Quat q, Vec3 v) {
    return q * v;
}

// Translation, rotation and scale in one matrix (column vectors: M * p).
Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);

// ---- colour ----
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    // 8-bit channels, as designers write them.
    static constexpr Color rgba8(int r8, int g8, int b8, int a8 = 255) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }

    Vec4 toVec4() const { return {r, g, b, a}; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

Color lerp(Color a, Color b, float t);  // t clamped to [0, 1]
Color operator*(Color c, float k);
Color operator*(Color a, Color b);
Color operator+(Color a, Color b);

}  // namespace engine
