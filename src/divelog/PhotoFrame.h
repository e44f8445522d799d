#pragma once
// Which species a picture shows: each fish's centre projected through the camera that took it. A fish
// is in frame when its centre falls inside the picture, in front of the lens and no farther than the
// water lets the eye see; the picture keeps each species once, at its nearest, nearest first.

#include <string>
#include <vector>

#include "divelog/DiveRecord.h"
#include "platform/core/Math.h"

namespace divelog {

struct Subject {
    std::string species;
    engine::Vec3 position{0.0f};
};

// `viewProjection` takes world points to the camera's clip space (projection × view); `eye` is the
// camera's position; `farthest` in metres.
std::vector<InFrame> inFrame(const engine::Mat4& viewProjection, engine::Vec3 eye,
                             const std::vector<Subject>& subjects, float farthest);

// How far the eye sees through exponential-squared fog of `density`: where a fish's own colour has faded
// to a twentieth. Without fog (density 0 or less), `clearWater`.
float visibleDistance(bool fog, float density, float clearWater);

}  // namespace divelog
