/*
 * Keeps one list of shown canvases for all scenes and picks from it the roots of a given scene.
 * Enabling a canvas appends it, and disabling or destroying it takes it out. Pixel sizes are read
 * from the screen module at each call, so nothing here caches them.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/ui/ScreenLayout.h"

namespace engine::ui {
namespace {

// Shown canvases in the order they were shown; the draw list and hit tests start here instead of
// searching the whole scene on every touch.
std::vector<Canvas*>& shown() {
    static std::vector<Canvas*> list;
    return list;
}

}  // namespace

void setScreenSize(Vec2 pixels) {
    screen::setSize(static_cast<int>(std::lround(pixels.x)), static_cast<int>(std::lround(pixels.y)));
}

Vec2 screenSize() {
    return {static_cast<float>(screen::width()), static_cast<float>(screen::height())};
}

Canvas::~Canvas() {
    // roots() dereferences every entry, so a destroyed canvas must not stay listed.
    std::erase(shown(), this);
}

void Canvas::onEnable() {
    // Erasing first keeps a canvas from being listed twice.
    std::erase(shown(), this);
    shown().push_back(this);
}

void Canvas::onDisable() {
    std::erase(shown(), this);
}

float Canvas::scaleFactor() const {
    return inCssPixels ? pixelRatio() : layoutScale(referenceResolution);
}

Rect Canvas::rect() const {
    return {Vec2(0.0f), screenSize()};
}

Rect Canvas::layoutRect() const {
    return safeRect();
}

std::vector<Canvas*> Canvas::roots(const Scene& scene) {
    std::vector<Canvas*> out;
    for (Canvas* c : shown()) {
        if (&c->gameObject().scene() != &scene) continue;
        const Transform* parent = c->transform().parent();
        if (parent && parent->gameObject().getComponentInParent<Canvas>(true)) continue;
        out.push_back(c);
    }
    // Stable, so equal orders keep their showing order: A(1), B(0), C(1) become B, A, C.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

}  // namespace engine::ui
