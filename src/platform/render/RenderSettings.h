#pragma once
// The scene's global look: fog, ambient light and the water that absorbs the light. Every scene load
// starts from the defaults.

#include "platform/core/Math.h"

namespace engine {

struct RenderSettings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;  // exponential-squared fog: visibility falls as exp(-(density * d)^2)
    Color ambientLight{0.2f, 0.22f, 0.25f, 1.0f};
    // Water takes the light away colour by colour, reds first: the share of each channel lost per metre
    // (zero: no water). Sunlight is taken by the depth it has come down below waterLevel, and, under
    // water, what the eye sees by the distance it has come; the fog's colour is the water's near the
    // surface, and deeper down it darkens the same way.
    Vec3 waterAbsorption{0.0f};
    float waterLevel = 0.0f;
};

// The water's own colour (the fog's) at that height: its light absorbed by the depth below the surface.
// Above the surface, or without absorption, the fog's colour.
Color waterColorAt(const RenderSettings& settings, float height);
// How much an eye at that height brightens what it sees, having got used to the light there: it makes
// up for the light the depth took, to at most four times (1 at the surface); deeper still the view darkens.
float eyeAdaptation(const RenderSettings& settings, float height);
// The water's colour as that eye sees it: waterColorAt brightened by eyeAdaptation.
Color waterColorSeenAt(const RenderSettings& settings, float height);
// Absorption per metre for water whose colour near the surface is `color`: the darker a channel of it,
// the faster that light goes; `strength` scales the whole.
Vec3 absorptionFor(Color color, float strength);

RenderSettings& renderSettings();
void resetRenderSettings();

}  // namespace engine
