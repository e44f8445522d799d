#pragma once
// A coloured rectangle or sprite, optionally with rounded corners and filled only in part: the oxygen and
// XP bars are rounded images whose fill amount follows the value.

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace engine::ui {

enum class FillMethod { None, Horizontal, Vertical, Radial };

// Where the fill starts. Horizontal: Left or Right; vertical: Bottom or Top; radial: the edge whose
// middle the sweep starts from (Bottom, Right, Top, Left).
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
public:
    GraphicKind kind() const override { return GraphicKind::Image; }
    Sprite sprite;
    // Draw the sprite at its own aspect, fitted inside the rect (the fish pictures), instead of stretched.
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::None;
    // The filled fraction. Game code may overshoot it while animating; it is read clamped to [0, 1].
    float fillAmount = 1.0f;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;  // radial only
    // Corner radius in reference units; the drawn radius never exceeds half the shorter side.
    float cornerRadius = 0.0f;

    float clampedFill() const;  // NaN reads as empty
    // The part of `rect` a horizontal or vertical fill covers; the whole rect for the other methods.
    // The renderer clips the (rounded) shape to it, so a bar's far end is cut straight.
    Rect filledRect(const Rect& rect) const;
    // Radial fill: the angle where the sweep starts (degrees, counter-clockwise from +x) and its signed
    // extent (negative clockwise); the renderer draws the pie slice from the rect's centre.
    float radialStartDegrees() const;
    float radialSweepDegrees() const;
    // The corner radius in pixels for a rectangle drawn at `scale` pixels per reference unit.
    float cornerRadiusPixels(const Rect& rect, float scale) const;
};

}  // namespace engine::ui
