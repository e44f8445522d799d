/*
 * Turns an image's fill and corner settings into plain numbers to draw with: a cut rectangle for
 * straight fills, a start angle and signed sweep for radial ones, and a pixel radius. Both kinds
 * of fill read the amount through clampedFill.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float Image::clampedFill() const {
    return std::isnan(fillAmount) ? 0.0f : clamp01(fillAmount);
}

Rect Image::filledRect(const Rect& rect) const {
    Rect r = rect;
    float t = clampedFill();
    if (fillMethod == FillMethod::Horizontal) {
        // Filling from the right moves min and keeps max: with x from 100 to 300 and t at 0.25,
        // min.x becomes 250.
        if (fillOrigin == FillOrigin::Right)
            r.min.x = rect.max.x - rect.width() * t;
        else
            r.max.x = rect.min.x + rect.width() * t;
    } else if (fillMethod == FillMethod::Vertical) {
        if (fillOrigin == FillOrigin::Top)
            r.min.y = rect.max.y - rect.height() * t;
        else
            r.max.y = rect.min.y + rect.height() * t;
    }
    return r;
}

float Image::radialStartDegrees() const {
    switch (fillOrigin) {
        case FillOrigin::Right:
            return 0.0f;
        case FillOrigin::Top:
            return 90.0f;
        case FillOrigin::Left:
            return 180.0f;
        case FillOrigin::Bottom:
            break;
    }
    return 270.0f;
}

float Image::radialSweepDegrees() const {
    float sweep = 360.0f * clampedFill();
    return fillClockwise ? -sweep : sweep;
}

float Image::cornerRadiusPixels(const Rect& rect, float scale) const {
    // fabs copes with a rectangle whose edges have crossed. A 200 by 40 one caps the radius at 20.
    float shorter = std::min(std::fabs(rect.width()), std::fabs(rect.height()));
    float radius = cornerRadius * scale;
    if (!(radius > 0.0f)) return 0.0f;  // NaN too
    return std::min(radius, shorter * 0.5f);
}

}  // namespace engine::ui
