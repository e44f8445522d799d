#pragma once
// The real dive scene played as ScriptedDive plays it, drawn by the window's renderer on demand: the
// frames between pictures run without drawing, and picture() draws the scene as it stands (a frame that
// moves no time, so that two pictures in a row differ only by what the test changed between them).

#include <memory>
#include <string>

#include "platform/gl/Context.h"
#include "platform/gl/Renderer.h"
#include "platform/render/Screen.h"
#include "support/ScriptedDive.h"

namespace testing_support {

struct DiveGl : ScriptedDive {
    using ScriptedDive::ScriptedDive;
    // The picture's size; a fixture may change it in its constructor.
    int width = 320, height = 180;

    void SetUp() override {
        if (!engine::gl::displayAvailable())
            GTEST_SKIP() << "no display and no Xvfb: install xvfb (scripts/install-deps) to run the GL tests";
        std::string error;
        context = engine::gl::Context::create(engine::gl::ContextOptions::offscreen(width, height), &error);
        ASSERT_TRUE(context) << error;
        engine::screen::setSize(width, height);
        renderer = std::make_unique<engine::gl::Renderer>();
        renderer->setOffscreen(true);
    }
    void TearDown() override {
        systems.render().setBackend(nullptr);
        renderer.reset();
        engine::screen::setSize(1920, 1080);
    }

    engine::gl::RgbaImage picture() {
        systems.render().setBackend(renderer.get());
        // The first frame drawn after undrawn ones can still show what the renderer last drew.
        engine.frame(0.0f);
        engine.frame(0.0f);
        engine::gl::RgbaImage image = renderer->readScreen();
        systems.render().setBackend(nullptr);
        return image;
    }
    // The pixel's colour, rows counted from the bottom.
    static engine::Vec3 at(const engine::gl::RgbaImage& image, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 4;
        return engine::Vec3(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]) / 255.0f;
    }

    std::unique_ptr<engine::gl::Context> context;
    std::unique_ptr<engine::gl::Renderer> renderer;
};

}  // namespace testing_support
