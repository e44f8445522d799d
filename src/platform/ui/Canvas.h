#pragma once
// The root of a user-interface tree: a screen-space overlay drawn over the cameras' picture. Its
// children are laid out in a 1920×1080 reference layout that the canvas scales to the window.
//
// Scaling blends between matching the window's width and its height (0 = width, 1 = height) the
// logarithmic way, so halfway a window twice as wide and half as tall keeps scale 1. The default matches
// the height: on a landscape phone wider than 16:9 the layout keeps its full height and gains width at
// the sides, where the edge-anchored controls then sit.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace engine {
class Scene;
}

namespace engine::ui {

// The window's size in pixels (the same size the cameras draw at, platform/render/Screen.h); headless it
// stays 1920×1080. The windowed build sets it on every resize.
void setScreenSize(Vec2 pixels);
Vec2 screenSize();

class Canvas : public Behaviour {
public:
    Vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 1.0f;
    // Canvases draw in ascending order; among equal ones the one shown later draws on top.
    int sortOrder = 0;

    ~Canvas() override;

    // Pixels per reference unit for the current screen size.
    float scaleFactor() const;
    // The whole screen, in pixels.
    Rect rect() const;

    // The shown canvases of a scene that are not inside another canvas, in drawing order.
    static std::vector<Canvas*> roots(const Scene& scene);

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine::ui
