#include "platform/ui/DrawList.h"

#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"

namespace engine::ui {
namespace {

// Most components of a user-interface object are its Transform and its RectTransform; telling them
// apart by exact type is far cheaper than a failed cast, and this runs for every object every frame.
bool isLayout(const Component& c) {
    const std::type_info& type = typeid(c);
    return type == typeid(Transform) || type == typeid(RectTransform);
}

// A canvas's screen and safe area, for the elements that bleed to the edges.
struct Frame {
    Rect screen, safe;
};

// Walks the shown graphics with their rectangles, in drawing order or (reversed) topmost first, until
// `visit` returns false. One walk serves both, so what is hit is always what is drawn.
template <bool Reversed, class Visit>
bool walk(const GameObject& go, const Rect& parentRect, float scale, const Frame& frame, Visit& visit,
          bool isCanvas = false) {
    if (!go.activeInHierarchy()) return true;
    const auto& components = go.components();
    Rect rect = parentRect, drawn = parentRect;
    if (isCanvas)
        drawn = frame.screen;
    else {
        for (const auto& c : components) {
            if (const Component& component = *c; typeid(component) == typeid(RectTransform)) {
                const auto& rt = static_cast<const RectTransform&>(*c);
                rect = drawn = rt.layout(parentRect, scale);
                if (rt.bleed) drawn = bleedOut(rect, frame.safe, frame.screen);
                break;
            }
        }
    }

    auto visitGraphics = [&] {
        for (std::size_t k = 0; k < components.size(); ++k) {
            const Component& c = *components[Reversed ? components.size() - 1 - k : k];
            if (isLayout(c)) continue;
            auto* g = dynamic_cast<Graphic*>(const_cast<Component*>(&c));
            if (g && g->isActiveAndEnabled() && !visit(*g, drawn, scale)) return false;
        }
        return true;
    };
    if (!Reversed && !visitGraphics()) return false;
    const auto& children = go.transform().children();
    for (std::size_t k = 0; k < children.size(); ++k) {
        const Transform* child = children[Reversed ? children.size() - 1 - k : k];
        if (!walk<Reversed>(child->gameObject(), rect, scale, frame, visit)) return false;
    }
    if (Reversed && !visitGraphics()) return false;
    return true;
}

template <bool Reversed, class Visit>
void walkScene(const Scene& scene, Visit visit) {
    std::vector<Canvas*> canvases = Canvas::roots(scene);
    for (std::size_t k = 0; k < canvases.size(); ++k) {
        const Canvas* canvas = canvases[Reversed ? canvases.size() - 1 - k : k];
        const Frame frame{canvas->rect(), canvas->layoutRect()};
        if (!walk<Reversed>(canvas->gameObject(), frame.safe, canvas->scaleFactor(), frame, visit, true))
            return;
    }
}

}  // namespace

void buildDrawList(const Scene& scene, std::vector<DrawItem>& out) {
    out.clear();
    walkScene<false>(scene, [&out](const Graphic& g, const Rect& rect, float scale) {
        out.push_back({g.kind(), &g, rect, g.drawColor(), scale});
        return true;
    });
}

std::vector<DrawItem> drawList(const Scene& scene) {
    std::vector<DrawItem> out;
    buildDrawList(scene, out);
    return out;
}

Graphic* raycast(const Scene& scene, Vec2 screenPoint) {
    Graphic* hit = nullptr;
    walkScene<true>(scene, [&](Graphic& g, const Rect& rect, float) {
        if (!g.raycastTarget || !rect.contains(screenPoint)) return true;
        hit = &g;
        return false;
    });
    return hit;
}

}  // namespace engine::ui
