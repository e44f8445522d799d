// Photo mode played as a player plays it: under water a touch on the camera control takes a picture (a
// shutter's click and a white flash, the heads-up display left out), and the picture is in the album from
// then on with its caption, the species the lens saw among it; the album's grid and its full view show it
// after the player leaves the dive for the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/ui/DiveCanvas.h"
#include "content/ui/MenuCanvas.h"
#include "divelog/Album.h"
#include "divelog/AlbumScreen.h"
#include "divelog/DiveRecorder.h"
#include "divelog/PhotoFrame.h"
#include "fish/FishAI.h"
#include "platform/audio/Audio.h"
#include "platform/core/Application.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Lookup.h"
#include "platform/ui/RectTransform.h"
#include "support/ScriptedDive.h"
#include "support/SeededDive.h"

using namespace engine;
namespace paths = content::divePaths;
namespace menus = content::menuPaths;

namespace {

constexpr std::uint32_t kSeed = 32;

struct PhotoEndToEnd : testing_support::ScriptedDive {
    // What the lens sees now, as the test's own eye reads the fish and the camera.
    std::vector<divelog::InFrame> seen() {
        Camera* eye = Camera::main();
        std::vector<divelog::Subject> fish;
        for (FishAI* f : testing_support::diveFish())
            fish.push_back({f->fishName, f->transform().position()});
        const float aspect = static_cast<float>(screen::width()) / static_cast<float>(screen::height());
        return divelog::inFrame(eye->projectionMatrix(aspect) * eye->viewMatrix(),
                                eye->transform().position(), fish, 15.0f);
    }
    // A finger's tap on the middle of what lies at `path` under the canvas named `canvasName`.
    void tapOn(const char* canvasName, const std::string& path) {
        auto* rect = ui::component<ui::RectTransform>(ui::child(engine::find(canvasName), path));
        ASSERT_NE(rect, nullptr) << path;
        const Vec2 at = rect->screenRect().center();
        char line[64];
        std::snprintf(line, sizeof line, "tap %.1f %.1f", at.x, at.y);
        press(line);
    }
    // One short drag of the joystick towards `turn` (degrees of yaw and pitch), as the catch's test turns.
    void nudge(Vec2 turn) {
        const float h = std::clamp(0.8f * turn.x / 5.0f, -1.0f, 1.0f);
        const float v = std::clamp(-0.8f * turn.y / 5.0f, -1.0f, 1.0f);
        const int x = 400 + static_cast<int>(std::lround(130.0f * h));
        const int y = 400 + static_cast<int>(std::lround(130.0f * v));
        auto at = [](int px, int py) { return std::to_string(px) + " " + std::to_string(py); };
        input({"down 0 400 400", "move 0 " + at(x, y), "move 0 " + at(x + 1, y), "up 0 " + at(x + 1, y)},
              0.02, 0.02);
        seconds(0.1f);
    }
    // Turns the view by finger until the nearest fish within `reach` is in the picture.
    bool turnToAFish(float reach) {
        for (int step = 0; step < 300; ++step) {
            if (!seen().empty()) return true;
            FishAI* nearest = nullptr;
            const Vec3 eye = Camera::main()->transform().position();
            for (FishAI* f : testing_support::diveFish())
                if (distance(f->transform().position(), eye) < reach &&
                    (!nearest || distance(f->transform().position(), eye) <
                                     distance(nearest->transform().position(), eye)))
                    nearest = f;
            if (!nearest) {
                seconds(0.1f);
                continue;
            }
            const Vec3 want = eulerAngles(lookRotation(nearest->transform().position() - eye));
            const Vec3 have = eulerAngles(lookRotation(Camera::main()->transform().forward()));
            nudge({deltaAngle(have.y, want.y), deltaAngle(have.x, want.x)});
        }
        return false;
    }
    int shutters() const {
        int n = 0;
        for (const auto& p : audioRecorder().played())
            n += p.clip == "shutter";
        return n;
    }
};

TEST_F(PhotoEndToEnd, APictureTakenByTouchIsInTheAlbumWithTheSpeciesInFrameEndToEnd) {
    application::clearSharedPictures();
    testing_support::seedAsApneaDoes(engine, kSeed);
    load();
    EXPECT_FALSE(shown(paths::kCameraButton)) << "the camera shows only under water";
    ASSERT_NO_FATAL_FAILURE(diveToTheFloor());
    ASSERT_TRUE(shown(paths::kCameraButton));
    ASSERT_TRUE(turnToAFish(12.0f)) << "no fish came within 12 m of the lens";
    input({"tap 400 400"}, 0.0);  // the turn stops
    seconds(0.05f);
    ASSERT_FALSE(seen().empty());
    const std::string nearest = seen().front().species;

    tapOn(paths::kCanvas, paths::kCameraButton);
    EXPECT_EQ(shutters(), 1);
    ASSERT_TRUE(runWhile([&] { return divelog::Album::load().entries().empty(); }, 1.0)) << "no picture kept";
    EXPECT_TRUE(shown(paths::kCameraFlash)) << "the flash follows the shutter";
    seconds(0.5f);
    EXPECT_FALSE(shown(paths::kCameraFlash)) << "the flash fades";

    const divelog::Album album = divelog::Album::load();
    ASSERT_EQ(album.entries().size(), 1u);
    const divelog::AlbumEntry& picture = album.entries()[0];
    EXPECT_EQ(picture.site, DiveRecorder::ins->record().site);
    EXPECT_EQ(picture.date, DiveRecorder::ins->record().date);
    EXPECT_GT(picture.depth, 1.0f);
    EXPECT_FALSE(picture.ofCatch);
    bool species = false;
    for (const divelog::InFrame& f : picture.fish)
        species |= f.species == nearest && f.distance <= 15.5f;
    EXPECT_TRUE(species) << nearest << " is not in " << divelog::speciesLine(picture);
    // The dive's record notes the same picture, for what is judged of the dive.
    ASSERT_EQ(DiveRecorder::ins->record().photos.size(), 1u);
    EXPECT_EQ(DiveRecorder::ins->record().photos[0].file, picture.file);
    const auto& noted = DiveRecorder::ins->record().photos[0].fish;
    ASSERT_EQ(noted.size(), picture.fish.size());
    for (std::size_t i = 0; i < noted.size(); ++i) {
        EXPECT_EQ(noted[i].species, picture.fish[i].species);
        EXPECT_NEAR(noted[i].distance, picture.fish[i].distance, 0.01f);  // the album keeps centimetres
    }
    // The view's picture, at the album's size and the screen's shape.
    const divelog::Album::Loaded pixels = divelog::Album::readPicture(picture.file);
    ASSERT_TRUE(pixels.picture) << pixels.problem;
    EXPECT_EQ(pixels.picture->width, divelog::Album::kPictureWidth);
    EXPECT_EQ(pixels.picture->height, divelog::Album::kPictureHeight);

    // Out of the dive to the menu, before its end: the picture stays.
    press("click Canvas/PauseButton");
    press("click Canvas/PauseMenu/MainMenuButton");
    ASSERT_TRUE(
        runWhile([&] { return !ui::child(engine::find(menus::kCanvas), menus::kHomeAlbumButton); }, 10.0));
    seconds(0.5f);
    press(std::string("click Canvas/") + menus::kHomeAlbumButton);
    ASSERT_NE(divelog::AlbumScreen::ins, nullptr);
    ASSERT_TRUE(divelog::AlbumScreen::ins->isOpen());
    ASSERT_EQ(divelog::AlbumScreen::ins->shown().size(), 1u);
    GameObject* cell = ui::child(engine::find(menus::kCanvas), menus::albumCellPath(0));
    ASSERT_TRUE(cell && cell->activeInHierarchy());
    EXPECT_FALSE(ui::child(engine::find(menus::kCanvas), menus::albumCellPath(1))->activeInHierarchy());
    tapOn(menus::kCanvas, menus::albumCellPath(0));
    ASSERT_TRUE(divelog::AlbumScreen::ins->isViewing());
    auto* caption =
        ui::component<ui::Text>(ui::child(engine::find(menus::kCanvas), menus::kAlbumCaptionText));
    ASSERT_NE(caption, nullptr);
    EXPECT_NE(caption->text.find(nearest), std::string::npos) << caption->text;
    EXPECT_NE(caption->text.find(picture.site), std::string::npos) << caption->text;
    EXPECT_EQ(divelog::AlbumScreen::ins->viewedProblem(), "");

    // SHARE, with no share sheet here, says where the picture is kept; OK closes that.
    press(std::string("click Canvas/") + menus::kAlbumShareButton);
    ASSERT_EQ(application::sharedPictures(), std::vector<std::string>{picture.file});
    EXPECT_TRUE(ui::child(engine::find(menus::kCanvas), menus::kMessagePanel)->activeInHierarchy());
    press(std::string("click Canvas/") + menus::kOkButton);
    // DELETE asks first: NO keeps it, YES deletes it and its file, and the grid is empty.
    press(std::string("click Canvas/") + menus::kAlbumDeleteButton);
    auto* question =
        ui::component<ui::Text>(ui::child(engine::find(menus::kCanvas), menus::kConfirmationText));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text, "Delete this picture? It cannot be brought back.");
    press(std::string("click Canvas/") + menus::kNoButton);
    EXPECT_EQ(divelog::Album::load().entries().size(), 1u);
    press(std::string("click Canvas/") + menus::kAlbumDeleteButton);
    press(std::string("click Canvas/") + menus::kYesButton);
    EXPECT_TRUE(divelog::Album::load().entries().empty());
    EXPECT_FALSE(store->readSideFile(picture.file, divelog::Album::kMaxPictureBytes));
    EXPECT_FALSE(divelog::AlbumScreen::ins->isViewing());
    EXPECT_TRUE(ui::child(engine::find(menus::kCanvas), menus::kAlbumEmptyText)->activeInHierarchy());
}

}  // namespace
