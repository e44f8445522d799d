/*
 * Averages the frame times handed to update() and, while the overlay is visible, writes them and
 * the game's own lines into one label. The canvas is built by label() the first time there is
 * something to show, so an overlay that stays hidden adds nothing to the scene. setVisible()
 * switches an existing canvas at once; without one, the flag waits for the next update().
 */
#include "platform/app/DebugOverlay.h"

#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine::app {
namespace {

constexpr const char* kOverlayName = "DebugOverlay";
constexpr int kUiLayer = 5;
// Above every canvas the game makes.
constexpr int kSortOrder = 32000;

std::string millis(const char* what, double ms) {
    char line[64];
    std::snprintf(line, sizeof line, "%-16s %6.2f ms", what, ms);
    return line;
}

}  // namespace

std::string debugText(const FrameTimes& t, const std::vector<std::string>& lines) {
    std::string text = millis("frame", t.total()) + "\n" + millis("simulation", t.simulation) + "\n" +
                       millis("scene draw", t.sceneDraw) + "\n" +
                       millis("post-processing", t.postProcessing) + "\n" + millis("user interface", t.ui);
    for (const std::string& line : lines)
        text += "\n" + line;
    return text;
}

void DebugOverlay::setVisible(bool visible) {
    visible_ = visible;
    if (canvas_) canvas_->setActive(visible);
}

ui::Text* DebugOverlay::label() {
    if (!canvas_) {
        Scene& scene = activeScene();
        GameObject& canvas = scene.createObject(kOverlayName);
        canvas.setLayer(kUiLayer);
        canvas.addComponent<ui::Canvas>().sortOrder = kSortOrder;
        canvas.addComponent<ui::RectTransform>();
        GameObject& text = scene.createObject("Text", &canvas.transform());
        text.setLayer(kUiLayer);
        text.addComponent<ui::RectTransform>().place({0.0f, 1.0f}, {24.0f, -24.0f}, {900.0f, 600.0f});
        auto& label = text.addComponent<ui::Text>();
        label.fontSize = 30.0f;
        label.color = {1.0f, 1.0f, 0.6f, 1.0f};
        label.raycastTarget = false;
        canvas_ = &canvas;
    }
    // Found by name on each call, so the string must match the one given to createObject above; a
    // null result makes update() leave the text alone.
    Transform* t = canvas_->transform().find("Text");
    return t ? t->gameObject().getComponent<ui::Text>() : nullptr;
}

void DebugOverlay::update(const FrameTimes& times) {
    // An exponential mean over about half a second of frames.
    constexpr double k = 0.05;
    // The first times are taken whole; averaging up from zero would show a steady 10 ms as 0.5 ms
    // at first.
    if (!primed_) {
        smoothed_ = times;
        primed_ = true;
    } else {
        // Each call closes a twentieth of the gap: from 10 ms, one 30 ms frame moves the figure to
        // 11 ms.
        smoothed_.simulation += (times.simulation - smoothed_.simulation) * k;
        smoothed_.sceneDraw += (times.sceneDraw - smoothed_.sceneDraw) * k;
        smoothed_.postProcessing += (times.postProcessing - smoothed_.postProcessing) * k;
        smoothed_.ui += (times.ui - smoothed_.ui) * k;
    }
    if (!visible_) {
        if (canvas_) canvas_->setActive(false);
        return;
    }
    // label() has to come first, because it may be what creates canvas_.
    if (ui::Text* text = label()) {
        canvas_->setActive(true);
        text->text = debugText(smoothed_, gameLines());
    }
}

}  // namespace engine::app
