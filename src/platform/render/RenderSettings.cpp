/*
 * Works out the colour of water at a height and the eye's answer to it, from the settings passed
 * in. Heights above the surface count as depth zero, where nothing is absorbed.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
RenderSettings settings;
}

RenderSettings& renderSettings() {
    return settings;
}

void resetRenderSettings() {
    settings = RenderSettings{};
}

Color waterColorAt(const RenderSettings& s, float height) {
    const float depth = std::max(s.waterLevel - height, 0.0f);
    const Vec3 keep{std::exp(-s.waterAbsorption.x * depth), std::exp(-s.waterAbsorption.y * depth),
                    std::exp(-s.waterAbsorption.z * depth)};
    return {s.fogColor.r * keep.x, s.fogColor.g * keep.y, s.fogColor.b * keep.z, s.fogColor.a};
}

float eyeAdaptation(const RenderSettings& s, float height) {
    const float depth = std::max(s.waterLevel - height, 0.0f);
    const Vec3 a = s.waterAbsorption * depth;
    // The weights add up to 1, so at depth zero the result is 1; once less than a quarter of the
    // light is left, the limit of four holds.
    const float left = 0.2126f * std::exp(-a.x) + 0.7152f * std::exp(-a.y) + 0.0722f * std::exp(-a.z);
    // All of it back, up to four times: deep floors still darken, but what lies on them still reads.
    return std::min(1.0f / std::max(left, 1e-4f), 4.0f);
}

Color waterColorSeenAt(const RenderSettings& s, float height) {
    const Color c = waterColorAt(s, height);
    const float k = eyeAdaptation(s, height);
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
}

Vec3 absorptionFor(Color color, float strength) {
    auto lost = [strength](float c) {
        // A channel of 0.5 at strength 1 loses about 0.69 per metre; the floor of 0.01 keeps the
        // logarithm finite for black.
        return -std::log(std::clamp(c, 0.01f, 1.0f)) * std::max(strength, 0.0f);
    };
    return {lost(color.r), lost(color.g), lost(color.b)};
}

}  // namespace engine
