// The camera's picture drawn by the window's renderer: the view as the cameras drew it, without the
// heads-up display, the controls or the flash that the screen shows over it in the same frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "content/ui/DiveCanvas.h"
#include "divelog/Album.h"
#include "platform/gl/UiRenderer.h"
#include "platform/ui/Lookup.h"
#include "platform/ui/RectTransform.h"
#include "support/DiveGl.h"

using namespace engine;
namespace paths = content::divePaths;

namespace {

struct PhotoGl : testing_support::DiveGl {
    void SetUp() override {
        DiveGl::SetUp();
        if (IsSkipped()) return;
        painter = std::make_unique<gl::UiRenderer>();
        renderer->setUiPainter(painter.get());
    }
    void TearDown() override {
        if (renderer) renderer->setUiPainter(nullptr);
        painter.reset();
        DiveGl::TearDown();
    }
    // The mean colour of a rectangle of pixels; rows counted from the top as the picture's are when
    // `topFirst`, from the bottom as the screen's are otherwise.
    static Vec3 mean(const std::vector<std::uint8_t>& rgba, int width, int x0, int y0, int x1, int y1) {
        Vec3 sum(0.0f);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
                sum += Vec3(rgba[i], rgba[i + 1], rgba[i + 2]);
            }
        return sum / static_cast<float>((x1 - x0) * (y1 - y0));
    }
    std::unique_ptr<gl::UiRenderer> painter;
};

TEST_F(PhotoGl, ThePictureIsTheViewWithoutTheDisplayOverItEndToEnd) {
    width = 320;
    height = 180;
    load();
    ASSERT_NO_FATAL_FAILURE(goUnder());
    seconds(0.5f);
    auto* button =
        ui::component<ui::RectTransform>(ui::child(engine::find(paths::kCanvas), paths::kCameraButton));
    ASSERT_TRUE(button && button->gameObject().activeInHierarchy());
    const ui::Rect at = button->screenRect();

    systems.render().setBackend(renderer.get());
    input({"click Canvas/" + std::string(paths::kCameraButton)}, 0.0);
    ASSERT_TRUE(runWhile([] { return divelog::Album::load().entries().empty(); }, 1.0)) << "no picture kept";
    const gl::RgbaImage flashed = renderer->readScreen();
    seconds(0.5f);  // the flash fades
    const gl::RgbaImage screen = renderer->readScreen();
    systems.render().setBackend(nullptr);

    const divelog::Album::Loaded photo =
        divelog::Album::readPicture(divelog::Album::load().entries()[0].file);
    ASSERT_TRUE(photo.picture) << photo.problem;
    if (const char* dump = std::getenv("APNEA_DUMP_PHOTO")) {
        gl::writePng(screen, std::string(dump) + "-screen.png", nullptr);
        gl::writePng(flashed, std::string(dump) + "-flashed.png", nullptr);
        std::ofstream(std::string(dump) + "-photo.png", std::ios::binary)
            << *store->readSideFile(divelog::Album::load().entries()[0].file, 1 << 24);
    }
    ASSERT_EQ(photo.picture->width, width);
    ASSERT_EQ(photo.picture->height, height);

    // The camera control is lilac on the screen and nowhere in the picture.
    const int x0 = static_cast<int>(at.min.x) + 2, x1 = static_cast<int>(at.max.x) - 2;
    const int y0 = static_cast<int>(at.min.y) + 2, y1 = static_cast<int>(at.max.y) - 2;
    const Vec3 lilac(199.0f, 189.0f, 242.0f);
    const Vec3 onScreen = mean(screen.rgba, width, x0, y0, x1, y1);
    const Vec3 inPicture = mean(photo.picture->rgba, width, x0, height - y1, x1, height - y0);
    EXPECT_LT(glm::length(onScreen - lilac), 90.0f)
        << "the control is not on the screen where it was looked for";
    EXPECT_GT(glm::length(inPicture - lilac), 100.0f) << "the control is in the picture";
    // The oxygen bar's cyan fill, the same.
    auto* fill =
        ui::component<ui::RectTransform>(ui::child(engine::find(paths::kCanvas), paths::kOxygenFill));
    ASSERT_NE(fill, nullptr);
    const ui::Rect bar = fill->screenRect();
    const int bx0 = static_cast<int>(bar.min.x) + 2,
              bx1 = static_cast<int>(bar.min.x + 0.4f * (bar.max.x - bar.min.x));
    const int by0 = static_cast<int>(bar.min.y) + 1, by1 = static_cast<int>(bar.max.y) - 1;
    ASSERT_LT(bx0, bx1);
    ASSERT_LT(by0, by1);
    const Vec3 cyan(77.0f, 217.0f, 255.0f);
    EXPECT_LT(glm::length(mean(screen.rgba, width, bx0, by0, bx1, by1) - cyan), 60.0f)
        << "the oxygen bar is not on the screen where it was looked for";
    EXPECT_GT(glm::length(mean(photo.picture->rgba, width, bx0, height - by1, bx1, height - by0) - cyan),
              100.0f)
        << "the oxygen bar is in the picture";
    // The flash whitens the screen of the frame after the shutter, never the picture.
    const Vec3 white = mean(flashed.rgba, width, 0, 0, width, height);
    const Vec3 view = mean(photo.picture->rgba, width, 0, 0, width, height);
    EXPECT_GT(white.x + white.y + white.z, 2.0f * (view.x + view.y + view.z)) << "no flash on the screen";
}

}  // namespace
