#pragma once
// The spear shaft every shot fires: a steel rod behind its point, a light body swept at the point that
// water brakes (SpearShaft), and the "LineConnection" point at its tail where the line is tied.

#include "platform/core/Prefab.h"

namespace content {

inline constexpr float kShaftLength = 1.2f;
// Light enough that the weakest gun still throws it to the end of its ten metres of line.
inline constexpr float kShaftMass = 0.125f;

engine::Prefab spearShaftTemplate();

}  // namespace content
