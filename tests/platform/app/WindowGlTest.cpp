#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

// A window the process cannot afford is refused before it opens, saying so, rather than dying of a
// failed allocation half-way through drawing it.
TEST(Window, AWindowTooLargeForTheMemoryIsRefusedWithAMessage) {
    if (!gl::displayAvailable()) GTEST_SKIP() << "no display and no Xvfb: the window test needs one";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
#endif
    if (std::system("command -v prlimit >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no prlimit to limit the memory";
    const std::string prefs = ::testing::TempDir() + "/apnea-window-memory.json";
    // 3 GB: ample for the game at its usual size, far too little for a 16384x16384 picture.
    const std::string command = "ALSOFT_DRIVERS=null prlimit --as=3000000000 " + std::string(APNEA_BINARY) +
                                " --scene Game --frames 2 --seed 1 --prefs " + prefs + " --screenshot " +
                                ::testing::TempDir() + "/apnea-window-memory.png --size ";
    auto run = [](const std::string& cmd, std::string& output) {
        FILE* pipe = popen((cmd + " 2>&1").c_str(), "r");
        if (!pipe) return -1;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        const int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string big, small;
    EXPECT_EQ(run(command + "16384x16384", big), 2) << big;
    EXPECT_NE(big.find("apnea: a 16384x16384 window needs about"), std::string::npos) << big;
    EXPECT_NE(big.find("give a smaller --size"), std::string::npos) << big;
    EXPECT_EQ(run(command + "640x360", small), 0) << small;
}

}  // namespace
