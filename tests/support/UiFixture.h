#pragma once
// A scene with a canvas and an event system, and a short way to put widgets on it. Boxes are placed by
// their bottom-left corner inside their parent, in reference units, which at the default screen size are
// also pixels.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenLayout.h"

namespace ui_testing {

struct UiFixture : ::testing::Test {
    engine::Engine engine;
    engine::Scene& scene = engine.scene();
    engine::ui::EventSystem events{engine};
    engine::GameObject& canvasObject = scene.createObject("Canvas");
    engine::ui::Canvas& canvas = canvasObject.addComponent<engine::ui::Canvas>();

    ~UiFixture() override {
        engine::ui::setScreenSize({1920.0f, 1080.0f});
        engine::ui::setPixelRatio(1.0f);
        engine::ui::setSafeArea({});
        engine::ui::setCulture(engine::ui::NumberCulture::invariant());
    }

    engine::GameObject& box(const std::string& name, engine::GameObject& parent, float x, float y, float w,
                            float h) {
        engine::GameObject& go = scene.createObject(name, &parent.transform());
        auto& rt = go.addComponent<engine::ui::RectTransform>();
        rt.place({0.0f, 0.0f}, {x, y}, {w, h});
        return go;
    }
    engine::GameObject& box(const std::string& name, float x, float y, float w, float h) {
        return box(name, canvasObject, x, y, w, h);
    }
    // A box with a widget and, for widgets, an image it tints and that catches the touches.
    template <class W>
    W& widget(const std::string& name, engine::GameObject& parent, float x, float y, float w, float h) {
        engine::GameObject& go = box(name, parent, x, y, w, h);
        if constexpr (!std::is_base_of_v<engine::ui::Graphic, W>) go.addComponent<engine::ui::Image>();
        return go.addComponent<W>();
    }
    template <class W>
    W& widget(const std::string& name, float x, float y, float w, float h) {
        return widget<W>(name, canvasObject, x, y, w, h);
    }
};

}  // namespace ui_testing
