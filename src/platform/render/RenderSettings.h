#pragma once
// The scene's global look: fog and ambient light. Every scene load starts from the defaults.

#include "platform/core/Math.h"

namespace engine {

struct RenderSettings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;  // exponential-squared fog: visibility falls as exp(-(density * d)^2)
    Color ambientLight{0.2f, 0.22f, 0.25f, 1.0f};
};

RenderSettings& renderSettings();
void resetRenderSettings();

}  // namespace engine
