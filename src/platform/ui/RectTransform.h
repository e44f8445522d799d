#pragma once
// Where a user-interface element sits: a rectangle laid out inside its parent's rectangle by anchors, a
// pivot, an anchored position and a size delta, in the canvas's reference units (a 1920×1080 layout).
//
// Screen coordinates are pixels with the origin at the bottom-left corner of the window and y up, the
// same way up as the world. The input layer turns the window's top-left touch positions into these.
//
// User-interface elements are placed by their anchored position. The object's Transform local position
// (x and y, in reference units) nudges the element on top of that, so a component that slides an object
// by its transform (a tutorial hand) moves it on screen too; the Transform's rotation and scale are not
// used. An object under a canvas without a RectTransform takes its parent's rectangle.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine::ui {

// An axis-aligned rectangle; points on the min edges are inside, points on the max edges are not, so two
// buttons that touch never both take a press.
struct Rect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// `r` grown to the edges of `screen` on each side where it reaches the edge of `safe`.
Rect bleedOut(const Rect& r, const Rect& safe, const Rect& screen);

class RectTransform final : public Component {
public:
    // Fractions of the parent's rectangle. Equal min and max anchor the element at a point; apart, the
    // element stretches with its parent.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // The point of the element (fractions of its own size) that the anchored position places.
    Vec2 pivot{0.5f, 0.5f};
    // Offset of the pivot from the anchors' reference point, in reference units.
    Vec2 anchoredPosition{0.0f};
    // The size beyond the anchors' span, in reference units: the size itself for point anchors.
    Vec2 sizeDelta{100.0f, 100.0f};
    // Laid out inside the safe area like everything else, but drawn and hit out to the screen's edge on
    // every side where it meets the safe area's edge: the backdrops, dimmers and shades behind the
    // controls, so that a notch's strip shows the picture instead of a bare edge. Children are laid out
    // in the element's own rectangle, inside the safe area.
    bool bleed = false;

    // Point anchors at `anchor` with the pivot there too, and this size: the common way to place a widget.
    void place(Vec2 anchor, Vec2 position, Vec2 size);
    // Fills the parent with these insets (reference units) on each side.
    void stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);

    // This rectangle inside `parent` (screen pixels) at `scale` pixels per reference unit.
    Rect layout(const Rect& parent, float scale) const;
    // This element's rectangle on screen, through its parents up to the canvas (laid out in its safe
    // area); relative to the whole screen at scale 1 when no canvas is above it.
    Rect screenRect() const;
    // The rectangle it is drawn and hit in: screenRect(), out to the screen's edges when it bleeds.
    Rect drawnRect() const;
    // Pixels per reference unit of the canvas above, 1 without one.
    float canvasScale() const;
    // Sets the anchored position that puts the pivot on this screen point, the rest of the layout kept.
    void placePivotAt(Vec2 screenPoint);
};

}  // namespace engine::ui
