#pragma once
// A small scene drawn by the real backend into its own framebuffer, read back after one frame: set
// `build`, call render(), read pixels with at().

#include <functional>
#include <memory>

#include "platform/app/Systems.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/gl/GlTest.h"
#include "platform/gl/Renderer.h"
#include "platform/render/Screen.h"

namespace apnea::test {

struct SceneGlTest : GlTest {
    static constexpr int kWidth = 160, kHeight = 90;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::app::HeadlessSystems> systems;
    std::unique_ptr<engine::gl::Renderer> renderer;
    std::function<void(engine::Scene&)> build;

    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        engine::screen::setSize(kWidth, kHeight);
        engine = std::make_unique<engine::Engine>();
        systems = std::make_unique<engine::app::HeadlessSystems>(*engine);
        renderer = std::make_unique<engine::gl::Renderer>();
        renderer->setOffscreen(true);
        systems->render().setBackend(renderer.get());
        engine->scenes().add("Test", 0, [this](engine::Scene& s) { build(s); });
    }
    void TearDown() override {
        if (systems) systems->render().setBackend(nullptr);
        renderer.reset();
        systems.reset();
        engine.reset();
        engine::screen::setSize(1920, 1080);
    }

    // The scene `build` makes, drawn afresh.
    engine::gl::RgbaImage render() {
        engine->loadSceneNow("Test");
        engine->frame(1.0f / 60.0f);
        return renderer->readScreen();
    }
    // The pixel's colour, rows counted from the bottom.
    static engine::Vec3 at(const engine::gl::RgbaImage& image, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
        return engine::Vec3(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]) / 255.0f;
    }
};

}  // namespace apnea::test
