#pragma once
// What the user interface draws, in order, and what a touch hits.
//
// Drawing follows the hierarchy: canvases by sort order, and inside a canvas each object before its
// children and children in their order, so later siblings draw over earlier ones. A hidden object (not
// active in the hierarchy) is neither drawn nor hit, nor is anything below it; a disabled graphic is
// skipped on its own. The topmost hit is the last drawn graphic that catches touches and contains the
// point.

#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {
class Scene;
}

namespace engine::ui {

struct DrawItem {
    GraphicKind kind = GraphicKind::Other;
    // Valid while the scene does not change; the renderer casts it by kind for the details.
    const Graphic* graphic = nullptr;
    Rect rect;           // screen pixels
    Color color;         // colour × tint
    float scale = 1.0f;  // pixels per reference unit, for font sizes and corner radii
};

// Fills `out` (cleared first, its storage reused) with the scene's draw list.
void buildDrawList(const Scene& scene, std::vector<DrawItem>& out);
std::vector<DrawItem> drawList(const Scene& scene);

// The topmost touch-catching graphic under a screen point, or null.
Graphic* raycast(const Scene& scene, Vec2 screenPoint);

}  // namespace engine::ui
