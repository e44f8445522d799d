/*
 * Turns anchors, pivots and offsets into pixel rectangles. Nothing is cached: each query walks up
 * the parents through chain, then lays the links out from the top down, every result being the
 * parent rectangle of the next. A changed field or reparented object therefore shows in the next
 * query, at a cost that grows with depth.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace engine::ui {
namespace {

Vec2 lerp2(Vec2 a, Vec2 b, Vec2 t) {
    return a + (b - a) * t;
}

// The outermost canvas above this element (it lays out everything inside it, nested canvases too), and
// the rect transforms from just below it down to `self`, top first.
const Canvas* chain(const RectTransform& self, std::vector<const RectTransform*>& out) {
    const Canvas* outer = nullptr;
    std::size_t below = 0;
    for (const Transform* t = &self.transform(); t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (const auto* canvas = go.getComponent<Canvas>()) {
            outer = canvas;
            // Taken before the canvas object's own RectTransform is pushed, so the cut below drops
            // that one as well: the canvas supplies the starting rectangle itself. With no canvas
            // found, every link up to the root stays.
            below = out.size();
        }
        if (const auto* rt = go.getComponent<RectTransform>()) out.push_back(rt);
    }
    if (outer) out.resize(below);
    std::reverse(out.begin(), out.end());
    return outer;
}

}  // namespace

Rect bleedOut(const Rect& r, const Rect& safe, const Rect& screen) {
    // Half a pixel: a stretched element meets the edge up to the rounding of its layout.
    constexpr float kNear = 0.5f;
    Rect out = r;
    // With safe.min.x 40 and screen.min.x 0, a left edge at 40.3 moves to 0 and one at 41 stays.
    // The min and max keep an edge that already lies beyond the screen.
    if (r.min.x <= safe.min.x + kNear) out.min.x = std::min(r.min.x, screen.min.x);
    if (r.min.y <= safe.min.y + kNear) out.min.y = std::min(r.min.y, screen.min.y);
    if (r.max.x >= safe.max.x - kNear) out.max.x = std::max(r.max.x, screen.max.x);
    if (r.max.y >= safe.max.y - kNear) out.max.y = std::max(r.max.y, screen.max.y);
    return out;
}

void RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    pivot = Vec2(0.5f);
    // Insets of 10 left and 30 right give a size delta of -40 and an offset of -10: in a parent
    // 100 wide at scale 1, the element is 60 wide about 40, from 10 to 70.
    sizeDelta = Vec2(-(left + right), -(bottom + top));
    anchoredPosition = Vec2((left - right) * 0.5f, (bottom - top) * 0.5f);
}

Rect RectTransform::layout(const Rect& parent, float scale) const {
    Vec2 lo = lerp2(parent.min, parent.max, anchorMin);
    Vec2 hi = lerp2(parent.min, parent.max, anchorMax);
    // The anchors' span is already in pixels; only values in reference units take the scale.
    Vec2 size = (hi - lo) + sizeDelta * scale;
    const Vec3 nudge = transform().localPosition();
    Vec2 at = lerp2(lo, hi, pivot) + (anchoredPosition + Vec2(nudge.x, nudge.y)) * scale;
    Rect r;
    r.min = at - size * pivot;
    r.max = r.min + size;
    return r;
}

float RectTransform::canvasScale() const {
    std::vector<const RectTransform*> links;
    const Canvas* canvas = chain(*this, links);
    return canvas ? canvas->scaleFactor() : 1.0f;
}

Rect RectTransform::screenRect() const {
    std::vector<const RectTransform*> links;
    const Canvas* canvas = chain(*this, links);
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    Rect r = canvas ? canvas->layoutRect() : Rect{Vec2(0.0f), screenSize()};
    for (const RectTransform* rt : links)
        r = rt->layout(r, scale);
    return r;
}

Rect RectTransform::drawnRect() const {
    const Rect r = screenRect();
    if (!bleed) return r;
    std::vector<const RectTransform*> links;
    const Canvas* canvas = chain(*this, links);
    return canvas ? bleedOut(r, canvas->layoutRect(), canvas->rect()) : r;
}

void RectTransform::placePivotAt(Vec2 screenPoint) {
    std::vector<const RectTransform*> links;
    const Canvas* canvas = chain(*this, links);
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    Rect parent = canvas ? canvas->layoutRect() : Rect{Vec2(0.0f), screenSize()};
    // Stops before the last link, this element itself, so parent ends as the rectangle it is laid
    // out in. Writing i + 1 keeps an empty list, as when the outermost canvas is on this very
    // object, from wrapping below zero.
    for (std::size_t i = 0; i + 1 < links.size(); ++i)
        parent = links[i]->layout(parent, scale);
    Vec2 lo = lerp2(parent.min, parent.max, anchorMin);
    Vec2 hi = lerp2(parent.min, parent.max, anchorMax);
    anchoredPosition = (screenPoint - lerp2(lo, hi, pivot)) / scale;
}

}  // namespace engine::ui
