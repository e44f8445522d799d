#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "camera/UnderWaterEffect.h"
#include "content/ui/DiveCanvas.h"
#include "flow/Level.h"
#include "platform/core/Transform.h"
#include "support/NamedCases.h"
#include "support/ScriptedDive.h"

using namespace engine;
using testing_support::caseName;
using testing_support::Named;
using testing_support::ScriptedDive;
using State = GameManager::GameState;

namespace paths = content::divePaths;

namespace {

constexpr float kSpeck = 0.005f;  // the radius of the camera's sphere in the water's trigger

// The shipped content with every site's floor `size` metres across.
content::Content sitesOfSize(float size) {
    content::GameData data = testing_support::shippedContent().data;
    for (content::LevelEntry& level : data.levels)
        level.geometry.terrainSize = size;
    return content::Content(std::move(data));
}

struct BigSite : ScriptedDive, ::testing::WithParamInterface<float> {
    static const content::Content& content(float size) {
        static std::map<float, std::unique_ptr<content::Content>> made;
        auto& c = made[size];
        if (!c) c = std::make_unique<content::Content>(sitesOfSize(size));
        return *c;
    }
    BigSite() : ScriptedDive(content(GetParam())) {}
};

// However large the site, the camera stays in the water until the diver swims up: lying on the floor
// never completes the dive, and UP does.
TEST_P(BigSite, OnlySurfacingCompletesTheDiveEndToEnd) {
    equipDefaultGear();
    load();
    diveToTheFloor();
    seconds(10.0f);
    EXPECT_EQ(state(), State::Running);
    EXPECT_TRUE(diver().isUnderWater());
    EXPECT_FALSE(log.contains("Camera out of water"));
    EXPECT_FALSE(log.contains("Level Completed"));

    press("click Canvas/UpButton");
    ASSERT_TRUE(runUntilOver());
    EXPECT_EQ(state(), State::LevelCompleted);
    // One way in and one way out.
    const std::vector<std::string> lines = log.texts(log::Level::Info);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Camera under water"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Camera out of water"), 1);
}

INSTANTIATE_TEST_SUITE_P(Sites, BigSite, ::testing::Values(600.0f, 1200.0f, 2000.0f),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "m"; });

struct DiveEndToEnd : ScriptedDive {};

// The camera's speck leaves the water in the physics step it clears the surface: no frame ends with the
// camera above the water while the view still counts it under.
TEST_F(DiveEndToEnd, TheCameraLeavesTheWaterTheMomentItClearsTheSurfaceEndToEnd) {
    equipDefaultGear();
    load();
    diveToTheFloor();
    const float surface = findObjectOfType<Level>()->waterSurfaceLevel;
    Transform& camera = *engine::find("Player")->transform().find("Camera");
    auto* view = camera.gameObject().getComponent<UnderWaterEffect>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isUnderWater());

    press("click Canvas/UpButton");
    float highestUnder = -1e9f;  // the camera's height at the end of the frames it counts as under water
    ASSERT_TRUE(runWhile(
        [&] {
            if (view->isUnderWater()) highestUnder = std::max(highestUnder, camera.position().y);
            return view->isUnderWater();
        },
        120.0));
    EXPECT_LE(highestUnder, surface + kSpeck) << "clear of the water and still under it";
    EXPECT_GT(highestUnder, surface - 0.05f) << "it came up to the surface from below";
    EXPECT_TRUE(log.contains("Camera out of water"));
    seconds(2.0f);
    EXPECT_EQ(state(), State::LevelCompleted);
}

}  // namespace

namespace {

// However a dive ends, the level-end screen shows none of the dive's controls, then or later: up at once
// after going under, before the speargun's swing-in was due; or held on the floor until the blackout.
struct Ending : Named {
    bool upAtOnce;
    State end;
};
class DiveEndings : public ScriptedDive, public ::testing::WithParamInterface<Ending> {};

TEST_P(DiveEndings, TheLevelEndScreenShowsNoDiveControlsEndToEnd) {
    equipDefaultGear();
    load();
    goUnder();
    if (GetParam().upAtOnce) press("click Canvas/UpButton");
    ASSERT_TRUE(runUntilOver(300.0));
    ASSERT_EQ(state(), GetParam().end);
    for (int second = 0; second < 4; ++second) {
        for (const char* control :
             {paths::kFireButton, paths::kCrosshair, paths::kUpButton, paths::kDiveButton})
            EXPECT_FALSE(shown(control)) << control << " " << second << " s after the window";
        seconds(1.0f);
    }
    EXPECT_TRUE(shown(paths::kLevelEndWindow));
}

INSTANTIATE_TEST_SUITE_P(Dives, DiveEndings,
                         ::testing::Values(Ending{{"UpAtOnce"}, true, State::LevelCompleted},
                                           Ending{{"Blackout"}, false, State::LevelFailed}),
                         caseName);

// A long drag of the joystick that would carry the view past straight up or down: the view stops short
// of vertical and turns smoothly all the way, never flipping the picture over.
struct Drag : Named {
    const char* where;  // "surface", "floor" or "descent"
    float towards;      // screen y the finger pulls to: above the start looks up, below looks down
};
class LongDrags : public ScriptedDive, public ::testing::WithParamInterface<Drag> {};

TEST_P(LongDrags, TheViewStopsShortOfVerticalWithoutFlippingEndToEnd) {
    const Drag& d = GetParam();
    equipDefaultGear();
    load();
    const std::string where = d.where;
    if (where == "floor") diveToTheFloor();
    if (where == "descent") {
        input({"click Canvas/DiveButton"});
        ASSERT_TRUE(runWhile([&] { return !diver().isDuckDiveCompleted(); }, 10.0));
    }
    // Three seconds of pulling, a fresh move every 0.2 s so the turn never eases off.
    std::vector<std::string> drag{"down 0 400 500"};
    for (int i = 0; i < 15; ++i)
        drag.push_back("move 0 " + std::to_string(400 + i % 2) + " " + std::to_string(d.towards));
    drag.push_back("up 0 400 " + std::to_string(d.towards));
    input(drag, 0.05, 0.2);

    Transform& camera = *engine::find("Player")->transform().find("Camera");
    Quat last = camera.rotation();
    float steepest = 0.0f, largestTurn = 0.0f, lowestUp = 1.0f;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        engine.frame(1.0f / 60.0f);
        // The first turn on the floor (the first move, 0.25 s in) brings the descent's steep view up to 60
        // degrees down at once.
        if (frame > 21) largestTurn = std::max(largestTurn, angle(last, camera.rotation()));
        last = camera.rotation();
        lowestUp = std::min(lowestUp, camera.up().y);
        steepest = std::max(steepest, std::abs(camera.forward().y));
    }
    ASSERT_EQ(state(), State::Running);
    EXPECT_LE(largestTurn, 3.0f) << "degrees in one frame";
    EXPECT_GE(lowestUp, 0.0f) << "the picture went over";
    EXPECT_GT(steepest, 0.98f) << "the drag turned the view nearly vertical";
}

INSTANTIATE_TEST_SUITE_P(Views, LongDrags,
                         ::testing::Values(Drag{{"UpAtTheSurface"}, "surface", 1000.0f},
                                           Drag{{"UpOnTheFloor"}, "floor", 1000.0f},
                                           Drag{{"DownWhileDescending"}, "descent", 0.0f}),
                         caseName);

}  // namespace

namespace {

// One breath, one shot: a second press of DIVE while the first dive is under way (here held at the
// surface by the pause menu, where the controls still take a finger) does not start the dive again,
// so the gun is not armed for a second shot.
TEST_F(DiveEndToEnd, ASecondDivePressDoesNotArmASecondShotEndToEnd) {
    equipDefaultGear();
    load();
    input({"click Canvas/DiveButton", "key Escape"});
    seconds(3.0f);
    ASSERT_TRUE(shown(content::divePaths::kFireButton)) << "the gun never came up";
    press("click Canvas/FireButton");
    EXPECT_FALSE(shown(content::divePaths::kFireButton));
    press("click Canvas/DiveButton");
    seconds(3.0f);
    EXPECT_FALSE(shown(content::divePaths::kFireButton)) << "the gun came up for a second shot";
}

}  // namespace
