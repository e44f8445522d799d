#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/app/InputScript.h"
#include "platform/app/Window.h"
#include "platform/app/WindowInput.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/gl/Context.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace {

using namespace engine;

// The window is resized and the canvases follow: the dive's layout keeps its proportions at any size.
TEST(Window, TheCanvasScalesWithTheWindowSize) {
    if (!gl::displayAvailable()) GTEST_SKIP() << "no display and no Xvfb: the window test needs one";
    const auto options = gl::ContextOptions::offscreen(320, 180);
    std::string error;
    auto context = gl::Context::create(options, &error);
    ASSERT_TRUE(context) << error;

    Engine engine;
    engine.scenes().add("Ui", 0, [](Scene& s) { s.createObject("Canvas").addComponent<ui::Canvas>(); });
    ASSERT_TRUE(engine.loadSceneNow("Ui"));
    ui::Canvas* canvas = engine.scene().findObjectOfType<ui::Canvas>();
    ASSERT_NE(canvas, nullptr);

    app::WindowInput input;
    app::ScriptedInput script;
    app::syncScreenSize(*context, input, &script);
    EXPECT_EQ(screen::width(), 320);
    EXPECT_EQ(ui::screenSize(), Vec2(320, 180));
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 180.0f / 1080.0f);

    context->resize(640, 360);
    // The window system answers in its own time; ask until it has.
    for (int i = 0; i < 200 && context->drawableSize().width != 640; ++i) {
        SDL_PumpEvents();
        SDL_Delay(5);
    }
    EXPECT_TRUE(app::syncScreenSize(*context, input, &script));
    EXPECT_EQ(screen::width(), 640);
    EXPECT_EQ(screen::height(), 360);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 360.0f / 1080.0f);
    EXPECT_FLOAT_EQ(canvas->rect().width(), 640.0f);
    EXPECT_FALSE(app::syncScreenSize(*context, input, &script));  // nothing changed since

    screen::setSize(1920, 1080);
    ui::setScreenSize({1920, 1080});
}

}  // namespace
