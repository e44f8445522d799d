#include "platform/ui/DrawList.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"

namespace engine::ui {
namespace {

// Walks the shown graphics with their rectangles, in drawing order or (reversed) topmost first, until
// `visit` returns false. One walk serves both, so what is hit is always what is drawn.
template <bool Reversed, class Visit>
bool walk(const GameObject& go, const Rect& parentRect, float scale, Visit& visit, bool isCanvas = false) {
    if (!go.activeInHierarchy()) return true;
    Rect rect = parentRect;
    if (!isCanvas) {
        if (const auto* rt = go.getComponent<RectTransform>()) rect = rt->layout(parentRect, scale);
    }

    const auto& components = go.components();
    auto visitGraphics = [&] {
        for (std::size_t k = 0; k < components.size(); ++k) {
            const auto& c = components[Reversed ? components.size() - 1 - k : k];
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g && g->isActiveAndEnabled() && !visit(*g, rect, scale)) return false;
        }
        return true;
    };
    if (!Reversed && !visitGraphics()) return false;
    const auto& children = go.transform().children();
    for (std::size_t k = 0; k < children.size(); ++k) {
        const Transform* child = children[Reversed ? children.size() - 1 - k : k];
        if (!walk<Reversed>(child->gameObject(), rect, scale, visit)) return false;
    }
    if (Reversed && !visitGraphics()) return false;
    return true;
}

template <bool Reversed, class Visit>
void walkScene(const Scene& scene, Visit visit) {
    std::vector<Canvas*> canvases = Canvas::roots(scene);
    for (std::size_t k = 0; k < canvases.size(); ++k) {
        const Canvas* canvas = canvases[Reversed ? canvases.size() - 1 - k : k];
        if (!walk<Reversed>(canvas->gameObject(), canvas->rect(), canvas->scaleFactor(), visit, true)) return;
    }
}

DrawItem::Kind kindOf(const Graphic& g) {
    if (dynamic_cast<const RichText*>(&g)) return DrawItem::Kind::RichText;
    if (dynamic_cast<const Text*>(&g)) return DrawItem::Kind::Text;
    if (dynamic_cast<const Image*>(&g)) return DrawItem::Kind::Image;
    return DrawItem::Kind::Other;
}

}  // namespace

void buildDrawList(const Scene& scene, std::vector<DrawItem>& out) {
    out.clear();
    walkScene<false>(scene, [&out](const Graphic& g, const Rect& rect, float scale) {
        out.push_back({kindOf(g), &g, rect, g.drawColor(), scale});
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
