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

#include "platform/gl/Context.h"
#include "support/DiveScene.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int exitCode = -1;
    std::string output;
};

Result runApnea(const std::string& args) {
    const std::string command = std::string(APNEA_BINARY) + " " + args + " 2>&1";
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        r.output += buffer.data();
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

struct Picture {
    int width = 0, height = 0;
    engine::Vec3 mean{0.0f};
    float spread = 0.0f;  // the root-mean-square distance of the pixels from the mean colour: 0 when blank
};

Picture load(const fs::path& path) {
    Picture p;
    int channels = 0;
    unsigned char* px = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
    if (!px) return p;
    const std::size_t n = static_cast<std::size_t>(p.width) * p.height;
    auto colour = [px](std::size_t i) {
        return engine::Vec3(px[i * 3], px[i * 3 + 1], px[i * 3 + 2]) / 255.0f;
    };
    for (std::size_t i = 0; i < n; ++i)
        p.mean += colour(i) / static_cast<float>(n);
    double square = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        square += engine::sqrMagnitude(colour(i) - p.mean);
    stbi_image_free(px);
    p.spread = static_cast<float>(std::sqrt(square / n));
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
    Result shoot(const std::string& name, int frames, const std::string& script = "",
                 const char* dt = "0.05") {
        std::string args = "--scene Game --seed 3 --size 160x90 --dt " + std::string(dt) + " --frames " +
                           std::to_string(frames) + " --prefs " + (dir / (name + ".prefs")).string() +
                           " --screenshot " + (dir / (name + ".png")).string();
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

    const Picture above = load(dir / "surface.png"), below = load(dir / "under.png");
    ASSERT_EQ(above.width, 160);
    ASSERT_EQ(above.height, 90);
    ASSERT_EQ(below.width, 160);
    EXPECT_GT(above.spread, 0.02f) << "the surface frame is blank";
    EXPECT_GT(below.spread, 0.02f) << "the underwater frame is blank";

    const engine::Color fog = testing_support::shippedContent().data.levels.front().fogColor;
    const engine::Vec3 fogColor(fog.r, fog.g, fog.b);
    EXPECT_LT(engine::distance(below.mean, fogColor), engine::distance(above.mean, fogColor) * 0.9f)
        << "above (" << above.mean.r << ", " << above.mean.g << ", " << above.mean.b << "), below ("
        << below.mean.r << ", " << below.mean.g << ", " << below.mean.b << ")";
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
