#pragma once
// A dive's profile as a freediving computer draws it: depth against time, the surface along the top and
// the site's floor as a line, the water above the curve shaded, the descent, bottom and ascent parted,
// the shot and a blackout marked, and the breath left as the curve's colour. It fills the objects
// content's buildDiveChart made under its own object.

#include "divelog/DiveRecord.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace divelog {

namespace chartColors {
inline constexpr engine::Color plate{0.01f, 0.07f, 0.12f, 0.92f};
inline constexpr engine::Color grid{0.55f, 0.72f, 0.85f, 0.22f};
inline constexpr engine::Color muted{0.66f, 0.78f, 0.87f, 1.0f};
inline constexpr engine::Color text{0.95f, 0.97f, 1.0f, 1.0f};
inline constexpr engine::Color water{0.16f, 0.55f, 0.8f, 0.28f};
inline constexpr engine::Color surface{0.45f, 0.85f, 1.0f, 0.9f};
inline constexpr engine::Color floor{0.86f, 0.74f, 0.5f, 1.0f};
inline constexpr engine::Color shot{1.0f, 0.84f, 0.25f, 1.0f};
inline constexpr engine::Color blackout{1.0f, 0.3f, 0.25f, 1.0f};
}  // namespace chartColors

// The curve's colour for the breath left: green when full, yellow at half, red when empty.
engine::Color breathColor(float breath);

// The span a chart shows: its width in seconds and its depth in metres, rounded up to whole grid steps.
struct ChartScale {
    float seconds = 1.0f;
    float metres = 5.0f;
    float timeStep = 10.0f;
    float depthStep = 1.0f;
    // A moment of the dive in the plot, as fractions of it: the surface at the top (y 1).
    engine::Vec2 at(float time, float depth) const { return {time / seconds, 1.0f - depth / metres}; }
};
// At most `depthSteps` and `timeSteps` grid steps, so that a small chart's labels keep apart.
ChartScale chartScale(const DiveRecord& dive, int depthSteps = 6, int timeSteps = 6);
// The sample's time in the dive.
inline float sampleTime(const DiveRecord& dive, std::size_t i) {
    return static_cast<float>(i) * dive.sampleInterval;
}

class DiveChart : public engine::Behaviour {
public:
    void show(const DiveRecord& dive);
    // No dive to show: the plot hides and a note says so.
    void showNothing(const std::string& note);
};

}  // namespace divelog
