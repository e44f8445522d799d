#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gl/Context.h"
#include "support/DiveScene.h"
#include "support/RunApnea.h"

namespace {

namespace fs = std::filesystem;

using testing_support::Result;
using testing_support::runApnea;

struct Picture {
    int width = 0, height = 0;
    engine::Vec3 mean{0.0f};
    float spread = 0.0f;  // the root-mean-square distance of the pixels from the mean colour: 0 when blank
};

// The mean and spread over a part of the picture (fractions of the width and height, from the top left);
// by default the upper left, where the heads-up display leaves the view to the water or the sky: below
// the top panel, left of the buttons, above the sea floor and the gun.
Picture load(const fs::path& path, float x0 = 0.05f, float x1 = 0.5f, float y0 = 0.15f, float y1 = 0.35f) {
    Picture p;
    int channels = 0;
    unsigned char* px = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
    if (!px) return p;
    const int left = static_cast<int>(x0 * p.width), right = static_cast<int>(x1 * p.width);
    const int top = static_cast<int>(y0 * p.height), bottom = static_cast<int>(y1 * p.height);
    std::vector<engine::Vec3> colours;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * p.width + x;
            colours.push_back(engine::Vec3(px[i * 3], px[i * 3 + 1], px[i * 3 + 2]) / 255.0f);
        }
    stbi_image_free(px);
    if (colours.empty()) return p;
    for (const engine::Vec3& c : colours)
        p.mean += c / static_cast<float>(colours.size());
    double square = 0.0;
    for (const engine::Vec3& c : colours)
        square += engine::sqrMagnitude(c - p.mean);
    p.spread = static_cast<float>(std::sqrt(square / colours.size()));
    return p;
}

// The diver's depth as the screenshot run logs it, NaN when it does not.
float loggedDepth(const std::string& output) {
    const auto at = output.find("screenshot state: depth ");
    return at == std::string::npos ? NAN : std::stof(output.substr(at + 24));
}

struct Screenshots : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        if (!engine::gl::displayAvailable())
            GTEST_SKIP() << "no display and no Xvfb: screenshots need a window";
        // A folder of this process's own: another checkout's test run may be shooting at the same time.
        dir = fs::path(::testing::TempDir()) / ("apnea-screenshots-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    // A fresh player (new preferences) on the first site, in a small window.
    Result shoot(const std::string& name, int frames, const std::string& script = "", const char* dt = "0.05",
                 const char* size = "160x90", const std::string& more = "") {
        std::string args = more + "--scene Game --seed 3 --size " + std::string(size) + " --dt " +
                           std::string(dt) + " --frames " + std::to_string(frames) + " --prefs " +
                           (dir / (name + ".prefs")).string() + " --screenshot " +
                           (dir / (name + ".png")).string();
        fs::remove(dir / (name + ".prefs"));
        if (!script.empty()) {
            std::ofstream(dir / (name + ".txt")) << script;
            args += " --input " + (dir / (name + ".txt")).string();
        }
        return runApnea(args);
    }
};

TEST_F(Screenshots, AtTheSurfaceAndThreeMetresDownTheWaterTakesTheFogsColour) {
    const Result surface = shoot("surface", 20);
    ASSERT_EQ(surface.exitCode, 0) << surface.output;
    EXPECT_GT(loggedDepth(surface.output), 0.0f) << surface.output;
    // Duck-dive at once, lift the view to the horizon on the way down (the finger drags up on the
    // joystick) and keep sinking to about three metres, at 20 frames a second of game time.
    const Result under =
        shoot("under", 270,
              "0.2 click Canvas/DiveButton\n"
              "4.0 down 0 500 400\n4.1 move 0 500 550\n4.2 move 0 500 700\n6.5 up 0 500 700\n");
    ASSERT_EQ(under.exitCode, 0) << under.output;
    const float depth = loggedDepth(under.output);
    EXPECT_LT(depth, -2.0f) << under.output;
    EXPECT_GT(depth, -4.0f) << under.output;
    EXPECT_NE(under.output.find("(under water)"), std::string::npos) << under.output;

    const Picture above = load(dir / "surface.png", 0, 1, 0, 1), below = load(dir / "under.png", 0, 1, 0, 1);
    ASSERT_EQ(above.width, 160);
    ASSERT_EQ(above.height, 90);
    ASSERT_EQ(below.width, 160);
    EXPECT_GT(above.spread, 0.02f) << "the surface frame is blank";
    EXPECT_GT(below.spread, 0.02f) << "the underwater frame is blank";

    const engine::Color fog = testing_support::shippedContent().data.levels.front().fogColor;
    const engine::Vec3 fogColor(fog.r, fog.g, fog.b);
    const Picture sky = load(dir / "surface.png"), water = load(dir / "under.png");
    EXPECT_LT(engine::distance(water.mean, fogColor), engine::distance(sky.mean, fogColor) * 0.9f)
        << "above (" << sky.mean.r << ", " << sky.mean.g << ", " << sky.mean.b << "), below (" << water.mean.r
        << ", " << water.mean.g << ", " << water.mean.b << ")";
}

TEST_F(Screenshots, TheOxygenBarIsPaintedWhereTheLayoutPutsIt) {
    // Four seconds in, the bar has filled. At 640x360 the 1920x1080 layout is drawn at a third: the bar's
    // track spans x 173-313 and y 13-30 from the top, its fill 4 units inside.
    ASSERT_EQ(shoot("oxygen", 80, "", "0.05", "640x360").exitCode, 0);
    int width = 0, height = 0, channels = 0;
    unsigned char* px = stbi_load((dir / "oxygen.png").c_str(), &width, &height, &channels, 3);
    ASSERT_NE(px, nullptr);
    auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return engine::Vec3(px[i], px[i + 1], px[i + 2]) / 255.0f;
    };
    const engine::Vec3 oxygen(0.3f, 0.85f, 1.0f);
    for (int x : {180, 243, 306})
        EXPECT_LT(engine::distance(at(x, 22), oxygen), 0.12f) << "inside the bar at x " << x;
    for (auto [x, y] : {std::pair{330, 22}, std::pair{243, 45}, std::pair{100, 60}})
        EXPECT_GT(engine::distance(at(x, y), oxygen), 0.25f) << "outside the bar at " << x << ", " << y;
    stbi_image_free(px);
}

TEST_F(Screenshots, ADiveAtHalfScaleDrawsTheViewAtHalfSizeAndTheInterfaceAtFullPixelsEndToEnd) {
    // The same scripted dive as above, at the full scale and at half, in a 640x360 window.
    const std::string dive =
        "0.2 click Canvas/DiveButton\n4.0 down 0 500 400\n4.1 move 0 500 550\n"
        "4.2 move 0 500 700\n6.5 up 0 500 700\n";
    const Result sharp = shoot("sharp", 270, dive, "0.05", "640x360", "--render-scale 1 ");
    const Result half = shoot("half", 270, dive, "0.05", "640x360", "--render-scale 0.5 ");
    ASSERT_EQ(sharp.exitCode, 0) << sharp.output;
    ASSERT_EQ(half.exitCode, 0) << half.output;
    EXPECT_NE(half.output.find("(under water)"), std::string::npos) << half.output;
    EXPECT_NE(sharp.output.find("render scale 1.000 (fixed), view 640x360"), std::string::npos)
        << sharp.output;
    EXPECT_NE(half.output.find("render scale 0.500 (fixed), view 320x180"), std::string::npos) << half.output;

    int w1 = 0, h1 = 0, w2 = 0, h2 = 0, channels = 0;
    unsigned char* a = stbi_load((dir / "sharp.png").c_str(), &w1, &h1, &channels, 3);
    unsigned char* b = stbi_load((dir / "half.png").c_str(), &w2, &h2, &channels, 3);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(w1, 640);
    ASSERT_EQ(h2, 360) << "the picture comes out at the window's size whatever the scale";
    auto differing = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c) {
                    const std::size_t i = (static_cast<std::size_t>(y) * 640 + x) * 3 + c;
                    n += a[i] != b[i] ? 1 : 0;
                }
        return n;
    };
    // The fire button, opaque, with its caption (the layout's 1920x1080 at a third: x 497-576, y 120-199
    // from the top), inside its rounded corners: the same pixels at both scales.
    EXPECT_EQ(differing(505, 568, 128, 191), 0) << "the interface is drawn at the window's full pixels";
    // The open water at the upper left is the 3D view, drawn at half the pixels and brought up.
    EXPECT_GT(differing(32, 320, 54, 126), 1000) << "the view was not drawn at another size";
    stbi_image_free(a);
    stbi_image_free(b);
}

TEST_F(Screenshots, TheSameRunGivesTheSamePicture) {
    ASSERT_EQ(shoot("first", 20).exitCode, 0);
    ASSERT_EQ(shoot("second", 20).exitCode, 0);
    std::ifstream a(dir / "first.png", std::ios::binary), b(dir / "second.png", std::ios::binary);
    const std::string first((std::istreambuf_iterator<char>(a)), {}),
        second((std::istreambuf_iterator<char>(b)), {});
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

TEST_F(Screenshots, AFileThatCannotBeWrittenIsAnErrorAndExitCodeOne) {
    const Result r = runApnea("--scene Empty --frames 1 --size 16x16 --screenshot " +
                              (dir / "no-such-folder" / "x.png").string());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("cannot write"), std::string::npos) << r.output;
}

}  // namespace
