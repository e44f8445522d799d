#pragma once
// The root of a user-interface tree: a screen-space overlay drawn over the cameras' picture. Its
// children are laid out in a 1920×1080 reference layout inside the screen's safe area, scaled by the
// interface's one layout rule (ScreenLayout.h): fitted whole, never below the smallest phone's scale. On
// a landscape phone wider than 16:9 the layout keeps its full height and gains width at the sides, where
// the edge-anchored controls then sit; on a 4:3 tablet it keeps its full width and gains height.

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
    // Laid out in CSS pixels instead of the reference: for what has a size of its own on every screen,
    // as an advertisement's banner has.
    bool inCssPixels = false;
    // Canvases draw in ascending order; among equal ones the one shown later draws on top.
    int sortOrder = 0;

    ~Canvas() override;

    // Pixels per reference unit for the current screen size.
    float scaleFactor() const;
    // The whole screen, in pixels.
    Rect rect() const;
    // The safe area, in pixels: what the canvas's children are laid out in.
    Rect layoutRect() const;

    // The shown canvases of a scene that are not inside another canvas, in drawing order.
    static std::vector<Canvas*> roots(const Scene& scene);

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine::ui
