#include "platform/ui/ScreenLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"

namespace engine::ui {
namespace {

float ratio = 1.0f;
Insets insets;

float sanitize(float v) {
    return std::isfinite(v) && v > 0.0f ? v : 0.0f;
}

// Insets that leave at least a tenth of `side` between them.
void keepRoom(float& a, float& b, float side) {
    const float most = side * 0.9f;
    if (a + b <= most || a + b <= 0.0f) return;
    const float k = most / (a + b);
    a *= k;
    b *= k;
}

}  // namespace

void setPixelRatio(float pixelsPerCssPixel) {
    ratio = std::isfinite(pixelsPerCssPixel) && pixelsPerCssPixel >= 0.1f ? pixelsPerCssPixel : 1.0f;
}

float pixelRatio() {
    return ratio;
}

void setSafeArea(Insets cssPixels) {
    insets = {sanitize(cssPixels.left), sanitize(cssPixels.top), sanitize(cssPixels.right),
              sanitize(cssPixels.bottom)};
}

Insets safeArea() {
    return insets;
}

Rect safeRect() {
    const Vec2 screen = screenSize();
    // Kept to the screen as it is now: insets meant for a larger screen never leave less than a tenth.
    Insets in{insets.left * ratio, insets.top * ratio, insets.right * ratio, insets.bottom * ratio};
    keepRoom(in.left, in.right, screen.x);
    keepRoom(in.bottom, in.top, screen.y);
    return {{in.left, in.bottom}, {screen.x - in.right, screen.y - in.top}};
}

float layoutScale(Vec2 reference) {
    if (!(reference.x > 0.0f && reference.y > 0.0f)) return 1.0f;
    auto fit = [&reference](Vec2 room) { return std::min(room.x / reference.x, room.y / reference.y); };
    const float inSafeArea = fit(safeRect().size());
    // The floor holds while the whole screen is at least the smallest phone; a smaller window (a test's,
    // a developer's) is fitted whole instead.
    const float floor = std::min(fit(layoutRule::kSmallestScreen * ratio), fit(screenSize()));
    return std::max(inSafeArea, floor);
}

}  // namespace engine::ui
