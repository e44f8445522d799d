#pragma once
// A line through points, and optionally the area between it and a level: the charts' curves. Points are
// fractions of the graphic's rectangle (0,0 its bottom-left, 1,1 its top-right), so a chart laid out once
// stays sharp at every window size: the batch places them in screen pixels each frame.
//
// The line is drawn as one rounded capsule a segment, so joints are round and every edge is smoothed
// the way rounded images are. The area is one quad a segment, from the line straight down (or up) to
// `fillLevel`.

#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

class Polyline : public Graphic {
public:
    GraphicKind kind() const override { return GraphicKind::Polyline; }

    std::vector<Vec2> points;
    // A colour per point, blended along each segment and multiplied by `color`; when there are fewer
    // colours than points the line takes `color` alone.
    std::vector<Color> pointColors;
    float thickness = 4.0f;  // reference units; 0 draws no line
    bool fill = false;
    float fillLevel = 0.0f;  // a fraction of the height, like the points' y
    Color fillColor = Color::clear();

    // The point's own colour, white when the points have none.
    Color colorAt(std::size_t i) const {
        return pointColors.size() >= points.size() && i < pointColors.size() ? pointColors[i]
                                                                             : Color::white();
    }
    // A point in screen pixels inside `rect`.
    static Vec2 place(const Rect& rect, Vec2 point) { return rect.min + point * rect.size(); }
};

}  // namespace engine::ui
