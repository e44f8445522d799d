#pragma once
// A school fish's turn towards a heading, a fraction of the way each frame.

#include <cmath>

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
