#pragma once
// A school fish's turn towards a heading, a fraction of the way each frame.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/core/Math.h"

namespace schools {

// engine::slerp to within a few millionths, without an arc cosine, a sine, a square root or a division:
// every member turns a little each frame. For cos(theta) = c between the two (on the shortest path),
// slerp's weights are sin((1 - t) theta) / sin(theta) and sin(t theta) / sin(theta); with x = t theta,
//   wb = t * (theta / sin theta) * (sin x / x),   wa = cos x - c * wb,
// and theta / sin theta is smooth in s = 1 - c (1 at s = 0, pi / 2 at s = 1), so a polynomial in s gives
// it to within 1e-7, and x^2 = t^2 (theta / sin theta)^2 s (1 + c) needs no root. Each polynomial is
// summed in pairs of terms (Estrin's scheme) rather than term by term: the pairs halve the wait.
// Inlined into the school's one caller: a call would pass the quaternions through memory.
[[gnu::always_inline]] inline engine::Quat turnedBy(engine::Quat a, engine::Quat b, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);  // engine::clamp01, inline
    float c = glm::dot(a, b);
    if (c < 0.0f) {
        b = -b;
        c = -c;
    }
    c = c < 1.0f ? c : 1.0f;
    const float s = 1.0f - c, s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
    // theta / sin(theta), a Chebyshev fit of degree nine over s in [0, 1].
    const float ratio =
        ((1.0f + 0.33333536982536316f * s) + s2 * (0.13326656818389893f + 0.05797780305147171f * s)) +
        s4 * ((0.020163489505648613f + 0.030059175565838814f * s) +
              s2 * (-0.033552996814250946f + 0.05097575858235359f * s)) +
        s8 * (-0.03259168937802315f + 0.011162823997437954f * s);
    const float tr = t * ratio;
    const float u = tr * tr * (s * (1.0f + c));  // x^2, at most (pi / 2)^2
    const float u2 = u * u, u4 = u2 * u2;
    const float sinXOverX = ((1.0f - u * (1.0f / 6)) + u2 * (1.0f / 120 - u * (1.0f / 5040))) +
                            u4 * (1.0f / 362880 - u * (1.0f / 39916800));
    const float cosX = ((1.0f - u * 0.5f) + u2 * (1.0f / 24 - u * (1.0f / 720))) +
                       u4 * ((1.0f / 40320 - u * (1.0f / 3628800)) + u2 * (1.0f / 479001600));
    const float wb = tr * sinXOverX;
    const float wa = cosX - c * wb;
    // Both ends are unit and the weights within 1e-7 of true, so one step of Newton's iteration for
    // 1 / length puts the result back on the unit sphere without a square root or a division.
    const engine::Quat q = a * wa + b * wb;
    return q * (1.5f - 0.5f * glm::dot(q, q));
}

}  // namespace schools

namespace schools {

// Four members' turns and steps at once, lane by lane the same operations on the same values as
// engine::lookRotation (with the world's up), turnedBy and engine::rotate, so each lane's result is the
// one fish by fish to the bit: the processor's four-wide square roots and divisions round as its single
// ones do, and a branch becomes both sides and a choice between them.
struct SwimLanes {
    // In: where the members head (x, y, z, w), whether and how far each turns, the direction it turns
    // towards, where it is and how far it swims ahead.
    float qx[4], qy[4], qz[4], qw[4];
    std::int32_t turns[4];  // all ones or zero
    float fraction[4], dx[4], dy[4], dz[4];
    float px[4], py[4], pz[4], step[4];
    // Out: the new heading and position (q and p again), and the heading as engine::normalized gives it.
    float nx[4], ny[4], nz[4], nw[4];
};

#if defined(__SSE2__)
namespace detail {
using F4 = float __attribute__((vector_size(16)));
using I4 = std::int32_t __attribute__((vector_size(16)));

[[gnu::always_inline]] inline F4 load(const float* p) {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
[[gnu::always_inline]] inline void store(float* p, F4 v) {
    std::memcpy(p, &v, sizeof v);
}
}  // namespace detail

// Turns and steps the four lanes of `s` in place.
[[gnu::always_inline]] inline void turnAndStep(SwimLanes& s) {
    using detail::F4;
    using detail::I4;
    using detail::load;
    const F4 zero = F4{}, one = zero + 1.0f;
    // lookRotation(direction): a yaw, then a pitch, from their half angles.
    const F4 fx = load(s.dx), fy = load(s.dy), fz = load(s.dz);
    const F4 h2 = fx * fx + fz * fz;
    const F4 l2 = h2 + fy * fy;
    const F4 l = __builtin_ia32_sqrtps(l2);
    const I4 none = ~(l > zero + engine::kEpsilon);
    const F4 h = __builtin_ia32_sqrtps(h2);
    const I4 upright = h2 >= (zero + 1e-10f) * l2;
    const I4 ahead = fz >= zero;
    const F4 sign = fx < zero ? zero - 1.0f : one;
    F4 cy = ahead ? h + fz : fx * sign;
    F4 sy = ahead ? fx : (h - fz) * sign;
    const F4 invY = one / __builtin_ia32_sqrtps(cy * cy + sy * sy);
    cy = upright ? cy * invY : one;
    sy = upright ? sy * invY : zero;
    F4 cp = l + h, sp = -fy;
    const F4 invP = one / __builtin_ia32_sqrtps(cp * cp + sp * sp);
    cp *= invP;
    sp *= invP;
    F4 bw = none ? one : cy * cp, bx = none ? zero : cy * sp, by = none ? zero : sy * cp,
       bz = none ? zero : -sy * sp;

    // turnedBy(heading, that, fraction).
    const F4 aw = load(s.qw), ax = load(s.qx), ay = load(s.qy), az = load(s.qz);
    F4 t = load(s.fraction);
    t = t < zero ? zero : (t > one ? one : t);
    F4 c = (aw * bw + ax * bx) + (ay * by + az * bz);
    const I4 flip = c < zero;
    bw = flip ? -bw : bw;
    bx = flip ? -bx : bx;
    by = flip ? -by : by;
    bz = flip ? -bz : bz;
    c = flip ? -c : c;
    c = c < one ? c : one;
    const F4 e = one - c, e2 = e * e, e4 = e2 * e2, e8 = e4 * e4;
    const F4 ratio =
        ((one + 0.33333536982536316f * e) + e2 * (0.13326656818389893f + 0.05797780305147171f * e)) +
        e4 * ((0.020163489505648613f + 0.030059175565838814f * e) +
              e2 * (-0.033552996814250946f + 0.05097575858235359f * e)) +
        e8 * (-0.03259168937802315f + 0.011162823997437954f * e);
    const F4 tr = t * ratio;
    const F4 u = tr * tr * (e * (one + c));
    const F4 u2 = u * u, u4 = u2 * u2;
    const F4 sinXOverX = ((one - u * (1.0f / 6)) + u2 * (1.0f / 120 - u * (1.0f / 5040))) +
                         u4 * (1.0f / 362880 - u * (1.0f / 39916800));
    const F4 cosX = ((one - u * 0.5f) + u2 * (1.0f / 24 - u * (1.0f / 720))) +
                    u4 * ((1.0f / 40320 - u * (1.0f / 3628800)) + u2 * (1.0f / 479001600));
    const F4 wb = tr * sinXOverX;
    const F4 wa = cosX - c * wb;
    F4 qw = aw * wa + bw * wb, qx = ax * wa + bx * wb, qy = ay * wa + by * wb, qz = az * wa + bz * wb;
    const F4 fix = 1.5f - 0.5f * ((qw * qw + qx * qx) + (qy * qy + qz * qz));
    I4 turns;
    std::memcpy(&turns, s.turns, sizeof turns);
    turns = turns != 0;
    qw = turns ? qw * fix : aw;
    qx = turns ? qx * fix : ax;
    qy = turns ? qy * fix : ay;
    qz = turns ? qz * fix : az;

    // rotate(heading, (0, 0, step)), as glm's quaternion times vector.
    const F4 vx = zero, vy = zero, vz = load(s.step);
    const F4 uvx = qy * vz - vy * qz, uvy = qz * vx - vz * qx, uvz = qx * vy - vx * qy;
    const F4 uuvx = qy * uvz - uvy * qz, uuvy = qz * uvx - uvz * qx, uuvz = qx * uvy - uvx * qy;
    const F4 two = zero + 2.0f;
    detail::store(s.px, load(s.px) + (vx + ((uvx * qw) + uuvx) * two));
    detail::store(s.py, load(s.py) + (vy + ((uvy * qw) + uuvy) * two));
    detail::store(s.pz, load(s.pz) + (vz + ((uvz * qw) + uuvz) * two));
    detail::store(s.qw, qw);
    detail::store(s.qx, qx);
    detail::store(s.qy, qy);
    detail::store(s.qz, qz);

    // engine::normalized(heading): over its length, or no turn at all when it has next to none.
    const F4 len = __builtin_ia32_sqrtps((qw * qw + qx * qx) + (qy * qy + qz * qz));
    const I4 tiny = len < zero + engine::kEpsilon;
    detail::store(s.nw, tiny ? one : qw / len);
    detail::store(s.nx, tiny ? zero : qx / len);
    detail::store(s.ny, tiny ? zero : qy / len);
    detail::store(s.nz, tiny ? zero : qz / len);
}
#endif

}  // namespace schools
