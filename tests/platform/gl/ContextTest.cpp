/*
 * Checks that an offscreen context has the version, profile and size asked for and that drawing
 * into it can be read back, and that creation without a display fails with a helpful message.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "GlTest.h"

namespace {

using apnea::test::GlTest;

TEST_F(GlTest, OpensAThreeThreeCoreContextOfTheAskedSize) {
    // epoxy gives the version as 10 × major + minor, so 33 is 3.3.
    EXPECT_GE(epoxy_gl_version(), 33);
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
    const auto size = context->drawableSize();
    EXPECT_EQ(size.width, 160);
    EXPECT_EQ(size.height, 90);
}

TEST_F(GlTest, ClearsAndReadsBackTheBackBuffer) {
    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char px[4] = {};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[0], 255);
    // 0.5 × 255 is 127.5, which may round either way.
    EXPECT_NEAR(px[1], 128, 1);
    EXPECT_EQ(px[2], 0);
}

TEST(Context, WithoutADisplayRefusesAndSaysHowToPlayHeadless) {
    // Hide every display this process could reach; SDL is never asked.
    const char* vars[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::string saved[3];
    // Tells an unset variable from one set to an empty string, so each is put back as it was.
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(vars[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
        unsetenv(vars[i]);
    }
    std::string error;
    auto ctx = engine::gl::Context::create({}, &error);
    // Restored before the checks, since later tests in this process need the display.
    for (int i = 0; i < 3; ++i) {
        if (had[i]) setenv(vars[i], saved[i].c_str(), 1);
    }
    EXPECT_FALSE(ctx);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
}

}  // namespace
