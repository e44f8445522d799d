#pragma once
// A school fish's turn towards a heading, a fraction of the way each frame.

#include <cmath>

#include "platform/core/Math.h"

namespace schools {

// engine::slerp to within a few millionths, without the library's arc cosine, sine and cosine: every
// member turns a little each frame, and those calls were a quarter of a school's cost. The angles stay
// within a quarter turn on the shortest path, where short series are that close.
inline engine::Quat turnedBy(engine::Quat a, engine::Quat b, float t) {
    t = engine::clamp01(t);
    float c = glm::dot(a, b);
    if (c < 0.0f) {
        b = -b;
        c = -c;
    }
    if (c > 0.9995f) return engine::normalized(a + (b - a) * t);
    // The angle between them as four-vectors, by Abramowitz and Stegun's 4.4.46 (within 2e-8); then
    // sin and cos of its fraction, in [0, pi/2], by their series to within 1e-7. Each polynomial is
    // summed in pairs of terms (Estrin's scheme) rather than term by term: every fish waits for its
    // turn before it moves, and the pairs halve the wait.
    const float c2 = c * c, c4 = c2 * c2;
    const float inverseSin = 1.0f / std::sqrt(1.0f - c2);  // worked out meanwhile
    const float theta =
        std::sqrt(1.0f - c) *
        (((1.5707963050f - 0.2145988016f * c) + c2 * (0.0889789874f - 0.0501743046f * c)) +
         c4 * ((0.0308918810f - 0.0170881256f * c) + c2 * (0.0066700901f - 0.0012624911f * c)));
    const float x = t * theta, x2 = x * x, x4 = x2 * x2, x8 = x4 * x4;
    const float sinX = x * (((1.0f - x2 * (1.0f / 6)) + x4 * (1.0f / 120 - x2 * (1.0f / 5040))) +
                            x8 * (1.0f / 362880 - x2 * (1.0f / 39916800)));
    const float cosX = ((1.0f - x2 * 0.5f) + x4 * (1.0f / 24 - x2 * (1.0f / 720))) +
                       x8 * ((1.0f / 40320 - x2 * (1.0f / 3628800)) + x4 * (1.0f / 479001600));
    const float wb = sinX * inverseSin;
    const float wa = cosX - c * wb;
    // Both ends are unit and the weights within 1e-7 of true, so one step of Newton's iteration for
    // 1 / length puts the result back on the unit sphere without a square root or a division.
    const engine::Quat q = a * wa + b * wb;
    return q * (1.5f - 0.5f * glm::dot(q, q));
}

}  // namespace schools
