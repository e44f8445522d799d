// A player dives, comes up, goes back to the menu and finds the dive in the dive log, scrolls the list
// by finger and opens a dive's chart with a tap; the fish guide shows the species met. Scripted clicks,
// touches and keys only.
#include <gtest/gtest.h>

#include <sstream>

#include "divelog/Album.h"
#include "divelog/AlbumScreen.h"
#include "divelog/DiveLog.h"
#include "divelog/DiveLogScreen.h"
#include "flow/GameManager.h"
#include "platform/app/InputScript.h"
#include "platform/core/Random.h"
#include "platform/render/Picture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Lookup.h"
#include "platform/ui/RectTransform.h"
#include "support/MenuScene.h"

using namespace engine;
using testing_support::MenuScene;
namespace paths = content::menuPaths;

namespace {

struct DiveLogEndToEnd : MenuScene {
    // A row's middle in reference pixels, where a finger taps it.
    Vec2 rowPoint(int slot) {
        auto* rt = ui::component<ui::RectTransform>(menuChild(paths::logRowPath(slot)));
        return rt ? rt->screenRect().center() : Vec2(-1.0f);
    }
};

TEST_F(DiveLogEndToEnd, ADiveIsFoundInTheLogAfterItEndsEndToEnd) {
    equipDefaultGear();
    Random::initState(5);
    ASSERT_TRUE(engine.loadSceneNow("Main"));
    run(0.5);
    // An empty log says so.
    script("0.1 click Canvas/Home/LogButton");
    run(0.5);
    ASSERT_TRUE(menuShown(paths::kLogPanel));
    EXPECT_TRUE(menuShown(paths::kLogEmptyText));
    script("0.1 key Escape\n0.5 click Canvas/Home/DiveButton");
    run(1.5);
    ASSERT_EQ(engine.scene().name(), "Game");

    // Dive, wait a little under water, come up; the back key over the level-end window brings the pause
    // menu, which leads to the menu.
    script("0.5 click Canvas/DiveButton\n8 click Canvas/UpButton");
    run(8.5);
    for (int i = 0; i < 60 * 120 && GameManager::ins->gameState != GameManager::GameState::LevelCompleted;
         ++i)
        engine.frame(1.0f / 60.0f);
    ASSERT_EQ(GameManager::ins->gameState, GameManager::GameState::LevelCompleted);
    script("0.5 key Escape\n1.0 click Canvas/PauseMenu/MainMenuButton");
    run(1.5);
    ASSERT_EQ(engine.scene().name(), "Main");

    script("0.1 click Canvas/Home/LogButton");
    run(0.5);
    ASSERT_TRUE(menuShown(paths::kLogPanel));
    EXPECT_FALSE(menuShown(paths::kLogEmptyText));
    ASSERT_TRUE(menuShown(paths::logRowPath(0)));
    EXPECT_FALSE(menuShown(paths::logRowPath(1))) << "one dive, one row";
    const std::string site = testing_support::shippedContent().data.levels[0].name;
    EXPECT_EQ(menuText(paths::logRowPath(0) + "/SiteText"), site);
    EXPECT_NE(menuText(paths::logRowPath(0) + "/DepthText").find(" m"), std::string::npos);
    // The newest dive is open beside the list, its chart drawn.
    EXPECT_NE(menuText(paths::kLogDetailTitle).find(site), std::string::npos);
    EXPECT_TRUE(menuShown(std::string(paths::kLogChart).append("/Plot/Curve")));
    EXPECT_NE(menuText(paths::kLogFiguresText).find("Max "), std::string::npos);
    EXPECT_NE(menuText(paths::kLogBestsText).find("Deepest: "), std::string::npos);

    // The back key closes the log, and a second one would leave the game from the home screen.
    script("0.1 key Escape");
    run(0.3);
    EXPECT_FALSE(menuShown(paths::kLogPanel));
    EXPECT_FALSE(log.contains(log::Level::Warning, "cannot click")) << "a scripted click was refused";
}

TEST_F(DiveLogEndToEnd, TheListScrollsByFingerAndATapOpensADiveEndToEnd) {
    // Twenty logged dives, the newest deepest.
    divelog::DiveLog saved;
    for (int i = 0; i < 20; ++i) {
        divelog::DiveRecord d;
        d.site = "Site";
        d.date = "2026-12-" + std::to_string(10 + i / 2) + (i % 2 ? " 14:00" : " 09:00");
        d.maxDepth = 2.0f + static_cast<float>(i);
        d.diveTime = 30.0f;
        d.profile = {{0, 1}, {d.maxDepth, 0.5f}, {0, 0.4f}};
        saved.add(d);
    }
    saved.save();
    ASSERT_TRUE(engine.loadSceneNow("Main"));
    run(0.3);
    script("0.1 click Canvas/Home/LogButton");
    run(0.4);
    EXPECT_EQ(menuText(paths::logRowPath(0) + "/DepthText").substr(0, 6), "21.0 m") << "newest first";

    // A finger pushes the list up by three rows: older dives come up from below.
    const Vec2 from = rowPoint(4);
    const float up = 3.0f * paths::kLogRowHeight;
    script("0.1 down 0 " + std::to_string(from.x) + " " + std::to_string(from.y) + "\n0.2 move 0 " +
           std::to_string(from.x) + " " + std::to_string(from.y + up / 2) + "\n0.3 move 0 " +
           std::to_string(from.x) + " " + std::to_string(from.y + up) + "\n0.4 up 0 " +
           std::to_string(from.x) + " " + std::to_string(from.y + up));
    run(0.6);
    ASSERT_NE(divelog::DiveLogScreen::ins, nullptr);
    EXPECT_FLOAT_EQ(divelog::DiveLogScreen::ins->scrollOffset(), up);
    EXPECT_EQ(divelog::DiveLogScreen::ins->selectedIndex(), 0) << "a drag is no tap";
    // The top row now holds the fourth newest dive; a tap on the second row opens the fifth.
    bool found = false;
    for (int slot = 0; slot <= paths::kLogRows; ++slot) {
        if (!menuShown(paths::logRowPath(slot))) continue;
        EXPECT_EQ(menuText(paths::logRowPath(slot) + "/DepthText").substr(0, 6), "18.0 m");
        const Vec2 next = rowPoint(slot + 1);
        script("0.1 tap " + std::to_string(next.x) + " " + std::to_string(next.y));
        run(0.4);
        found = true;
        break;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(divelog::DiveLogScreen::ins->selectedIndex(), 4);
    EXPECT_NE(menuText(paths::kLogFiguresText).find("Max 17.0 m"), std::string::npos);
    // The list stops at its ends.
    script("0.1 down 0 " + std::to_string(from.x) + " " + std::to_string(from.y) + "\n0.2 move 0 " +
           std::to_string(from.x) + " " + std::to_string(from.y + 5000) + "\n0.3 up 0 " +
           std::to_string(from.x) + " " + std::to_string(from.y + 5000));
    run(0.5);
    EXPECT_FLOAT_EQ(divelog::DiveLogScreen::ins->scrollOffset(),
                    (20.0f - static_cast<float>(paths::kLogRows)) * paths::kLogRowHeight);
}

// Fourteen pictures, the oldest's file damaged: the album's grid scrolls by a finger's drag and stops at
// its end, a tap opens the picture under the finger, and the damaged one says so in its cell and on view.
TEST_F(DiveLogEndToEnd, TheAlbumScrollsByFingerAndADamagedPictureSaysSoEndToEnd) {
    divelog::Album album;
    for (int i = 0; i < 14; ++i) {
        divelog::AlbumEntry e;
        e.site = "Site " + std::to_string(i);
        e.date = "2027-01-04 10:00";
        album.add(
            e, engine::encodePng({8, 6, std::vector<std::uint8_t>(8 * 6 * 4, static_cast<std::uint8_t>(i))}));
    }
    const std::string damaged = album.entries().front().file;
    store->writeSideFile(damaged, "not a picture");
    ASSERT_TRUE(engine.loadSceneNow("Main"));
    run(0.3);
    script("0.1 click Canvas/Home/AlbumButton");
    run(0.4);
    ASSERT_NE(divelog::AlbumScreen::ins, nullptr);
    ASSERT_TRUE(divelog::AlbumScreen::ins->isOpen());
    auto cellPoint = [&](int slot) {
        auto* rt = ui::component<ui::RectTransform>(menuChild(paths::albumCellPath(slot)));
        return rt ? rt->screenRect().center() : Vec2(0.0f);
    };
    auto tap = [&](Vec2 at) {
        script("0.1 tap " + std::to_string(at.x) + " " + std::to_string(at.y));
        run(0.3);
    };
    // Four rows of pictures, three in view: the fourth row's slots wait hidden.
    EXPECT_TRUE(menuShown(paths::albumCellPath(11)));
    EXPECT_FALSE(menuShown(paths::albumCellPath(12)));
    // A finger pushes the grid up by a row, then far past its end: it stops one row down.
    const Vec2 from = cellPoint(8);
    const float row = paths::kAlbumCellHeight;
    for (float by : {row, 5000.0f}) {
        script("0.1 down 0 " + std::to_string(from.x) + " " + std::to_string(from.y) + "\n0.2 move 0 " +
               std::to_string(from.x) + " " + std::to_string(from.y + by / 2) + "\n0.3 move 0 " +
               std::to_string(from.x) + " " + std::to_string(from.y + by) + "\n0.4 up 0 " +
               std::to_string(from.x) + " " + std::to_string(from.y + by));
        run(0.6);
        EXPECT_FLOAT_EQ(divelog::AlbumScreen::ins->scrollOffset(), row);
        EXPECT_FALSE(divelog::AlbumScreen::ins->isViewing()) << "a drag is no tap";
    }
    // The first cell in view now holds the fifth newest picture; the last row, the two oldest.
    tap(cellPoint(0));
    ASSERT_TRUE(divelog::AlbumScreen::ins->isViewing());
    EXPECT_EQ(divelog::AlbumScreen::ins->viewedIndex(), 4);
    EXPECT_EQ(divelog::AlbumScreen::ins->viewedProblem(), "");
    script("0.1 key Escape");
    run(0.3);
    EXPECT_FALSE(divelog::AlbumScreen::ins->isViewing()) << "the back key closes the picture first";
    EXPECT_TRUE(divelog::AlbumScreen::ins->isOpen());
    EXPECT_EQ(menuText(paths::albumCellPath(9) + "/Text"), "Cannot be shown");
    EXPECT_EQ(menuText(paths::albumCellPath(8) + "/Text"), "");
    tap(cellPoint(9));
    EXPECT_EQ(divelog::AlbumScreen::ins->viewedIndex(), 13);
    EXPECT_EQ(divelog::AlbumScreen::ins->viewedProblem(), "The picture's file " + damaged + " is damaged.");
    EXPECT_EQ(menuText(paths::kAlbumProblemText), divelog::AlbumScreen::ins->viewedProblem());
    EXPECT_NE(menuText(paths::kAlbumCaptionText).find("Site 0"), std::string::npos);
}

TEST_F(DiveLogEndToEnd, TheFishGuideShowsTheSpeciesMetAndLandedEndToEnd) {
    divelog::DiveLog saved;
    saved.markSeen("Orata");
    divelog::DiveRecord d;
    d.fish = divelog::Catch{"Amberjack", 7350.0f, divelog::HitZone::Head, true};
    saved.add(d);
    saved.save();
    ASSERT_TRUE(engine.loadSceneNow("Main"));
    run(0.3);
    script("0.1 click Canvas/Home/GuideButton");
    run(0.4);
    ASSERT_TRUE(menuShown(paths::kGuidePanel));
    const auto& species = testing_support::shippedContent().data.species;
    for (std::size_t i = 0; i < species.size(); ++i) {
        const std::string card = paths::guideCardPath(static_cast<int>(i));
        SCOPED_TRACE(species[i].fishName);
        EXPECT_EQ(menuText(card + "/NameText"), species[i].fishName);
        EXPECT_EQ(menuText(card + "/AboutText"), species[i].about);
        EXPECT_FALSE(species[i].about.empty());
        auto* picture = ui::component<ui::Image>(menuChild(card + "/PictureWell/Picture"));
        ASSERT_NE(picture, nullptr);
        const bool met = species[i].fishName == "Orata" || species[i].fishName == "Amberjack";
        EXPECT_EQ(picture->color == Color::white(), met) << "a species not met is a silhouette";
        EXPECT_FALSE(picture->sprite.empty());
    }
    EXPECT_EQ(menuText(paths::guideCardPath(1) + "/StateText"), "Seen, not landed yet");
    EXPECT_EQ(menuText(paths::guideCardPath(3) + "/StateText"), "Landed 1 time");
    EXPECT_EQ(menuText(paths::guideCardPath(3) + "/HeaviestText"), "Heaviest 7.35 kg");
    EXPECT_EQ(menuText(paths::guideCardPath(0) + "/StateText"), "Not seen yet");
    script("0.1 click Canvas/GuidePanel/Header/CloseButton");
    run(0.3);
    EXPECT_FALSE(menuShown(paths::kGuidePanel));
}

// A species whose heaviest was a trophy wears the mark on its card: a trophy the log says was one, and a
// heaviest over the trophy weight logged before trophies were weighed; a lighter one does not.
TEST_F(DiveLogEndToEnd, TheFishGuideMarksTheSpeciesLandedAsTrophiesEndToEnd) {
    const auto& species = testing_support::shippedContent().data.species;
    divelog::DiveLog saved;
    divelog::DiveRecord d;
    d.fish = divelog::Catch{species[0].fishName, species[0].trophyWeight + 1.0f, divelog::HitZone::Head, true,
                            true};
    saved.add(d);
    d.fish =
        divelog::Catch{species[2].fishName, species[2].trophyWeight + 50.0f, divelog::HitZone::Body, true};
    saved.add(d);
    d.fish =
        divelog::Catch{species[3].fishName, species[3].trophyWeight - 1.0f, divelog::HitZone::Body, true};
    saved.add(d);
    saved.save();
    ASSERT_TRUE(engine.loadSceneNow("Main"));
    run(0.3);
    script("0.1 click Canvas/Home/GuideButton");
    run(0.4);
    ASSERT_TRUE(menuShown(paths::kGuidePanel));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(menuShown(paths::guideCardPath(i) + "/TrophyText"), i == 0 || i == 2)
            << species[i].fishName;
}

}  // namespace
