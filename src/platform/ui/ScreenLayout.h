#pragma once
// The one layout rule of the interface: how a canvas's reference layout meets a real screen. The screen
// is described by its size in pixels (Canvas.h, setScreenSize), how many pixels make one CSS pixel (the
// browser's device pixel ratio; 1 on the desktop, where window pixels stand for CSS pixels) and its safe
// area: the insets, in CSS pixels, that a notch, rounded corners or a gesture bar take from each side.
//
// The rule: the reference layout (1920×1080) is fitted whole into the safe area, so nothing is cut off
// on a 4:3 tablet and the extra room of a wide phone goes to the edge-anchored controls; but a notch
// never shrinks it below the scale of the smallest phone the game is made for (640×360 CSS px, a third
// of a CSS pixel a unit; a window smaller than that phone is fitted whole). At that scale a control of 144
// units is 48 CSS px, the least a thumb wants, and a label of 36 units is 12 CSS px, the least an eye reads;
// the layouts keep to those sizes, so every screen at least that large gets them. The sea and the full-screen
// backdrops are drawn to the screen's edges (RectTransform::bleed); everything else stays inside the safe
// area.

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

// CSS pixels from each side of the screen.
struct Insets {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    friend bool operator==(const Insets&, const Insets&) = default;
};

namespace layoutRule {
inline constexpr Vec2 kReference{1920.0f, 1080.0f};
// The smallest screen laid out for, in CSS pixels.
inline constexpr Vec2 kSmallestScreen{640.0f, 360.0f};
// A finger's least control and an eye's least text, in CSS pixels.
inline constexpr float kThumb = 48.0f;
inline constexpr float kSmallestText = 12.0f;
// The same in reference units: what the layouts keep to.
inline constexpr float kThumbUnits = kThumb * kReference.y / kSmallestScreen.y;                // 144
inline constexpr float kSmallestTextUnits = kSmallestText * kReference.y / kSmallestScreen.y;  // 36
}  // namespace layoutRule

// Pixels per CSS pixel; values below a tenth (or not numbers) become 1.
void setPixelRatio(float pixelsPerCssPixel);
float pixelRatio();

// The safe area's insets in CSS pixels; negative or non-number insets become 0, and insets that would
// leave less than a tenth of the screen are scaled back so that a tenth stays.
void setSafeArea(Insets cssPixels);
Insets safeArea();

// The safe area on screen, in pixels (origin bottom-left, y up).
Rect safeRect();

// Pixels per reference unit of a layout of `reference` units on the current screen, by the rule above.
float layoutScale(Vec2 reference = layoutRule::kReference);

// Screen pixels to CSS pixels.
inline float cssPixels(float pixels) {
    return pixels / pixelRatio();
}

}  // namespace engine::ui
