#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/ui/DiveCanvas.h"
#include "divelog/Album.h"
#include "divelog/DiveLog.h"
#include "divelog/DiveRecorder.h"
#include "diver/PlayerController.h"
#include "diver/SpearShaft.h"
#include "diver/Speargun.h"
#include "fish/FishAI.h"
#include "fish/FishManager.h"
#include "flow/GameManager.h"
#include "missions/MissionJudge.h"
#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Format.h"
#include "support/ScriptedDive.h"
#include "support/SeededDive.h"

using namespace engine;
using testing_support::ScriptedDive;

namespace paths = content::divePaths;

namespace {

constexpr std::uint32_t kSeed = 32;
// One physics step a frame, as `apnea --dt 0.02` runs, so that docs/hunt-dive.txt replays this dive.
constexpr float kFrame = 0.02f;

// A first dive on the first site, played through the scene's own controls: the dive button, the
// joystick dragged by a finger, the fire button. The aiming hand reads where the fish and the gun are,
// as a player's eye would, and does nothing but drag.
struct CatchEndToEnd : ScriptedDive {
    ~CatchEndToEnd() override { application::setClock(nullptr); }

    void start() {
        testing_support::seedAsApneaDoes(engine, kSeed);
        frameStep = kFrame;
        load(kFrame);
        coinsBefore = store->getInt("Coins", 0);
    }
    std::vector<FishAI*> fish() const { return testing_support::diveFish(); }
    Transform& gunRoot() { return *diver().getSpeargun()->transform().find("ShaftRoot"); }
    Vec3 gunForward() { return diver().getSpeargun()->transform().forward(); }

    // The nearest calm fish the physics already lets a shaft touch, within `reach`.
    FishAI* quarry(float reach) {
        FishAI* best = nullptr;
        float bestD = reach;
        for (FishAI* f : fish()) {
            const float d = distance(f->transform().position(), gunRoot().position());
            if (d < bestD && !f->isHit() && f->getComponent<Rigidbody>()->detectCollisions()) {
                best = f;
                bestD = d;
            }
        }
        return best;
    }

    // The heading and pitch, in degrees, of the way from the gun to `at`, and of where the gun points.
    Vec2 wanted(Vec3 at) {
        const Vec3 e = eulerAngles(lookRotation(at - gunRoot().position()));
        return {e.y, e.x};
    }
    Vec2 pointing() {
        const Vec3 e = eulerAngles(lookRotation(gunForward()));
        return {e.y, e.x};
    }
    static Vec2 difference(Vec2 from, Vec2 to) {
        return {deltaAngle(from.x, to.x), deltaAngle(from.y, to.y)};
    }

    // One short drag of the joystick, whose next touch stops the turn it started. The finger moves twice,
    // a pixel apart, since the view reads the joystick as it was the frame before: at full deflection
    // the view turns about five degrees in the tenth of a second before the next touch.
    void nudge(Vec2 turn) {
        const float h = std::clamp(0.8f * turn.x / 5.0f, -1.0f, 1.0f);
        const float v = std::clamp(-0.8f * turn.y / 5.0f, -1.0f, 1.0f);
        const int x = 400 + static_cast<int>(std::lround(130.0f * h));
        const int y = 400 + static_cast<int>(std::lround(130.0f * v));
        auto at = [](int px, int py) { return std::to_string(px) + " " + std::to_string(py); };
        input({"down 0 400 400", "move 0 " + at(x, y), "move 0 " + at(x + 1, y), "up 0 " + at(x + 1, y)},
              0.02, 0.02);
    }
    void stopTurning() { input({"tap 400 400"}, 0.0); }

    // Turns the view onto what `where` tells (where it will be when the shaft gets there), keeping up
    // with the way it moves round the diver, and fires; false when the aim never settled.
    template <class Where>
    bool aimAndFire(Where where) {
        Vec3 last = where();
        Vec2 lastWanted = wanted(last);
        for (int step = 0; step < 200; ++step) {
            seconds(0.1f, kFrame);
            const Vec3 now = where();
            const Vec3 velocity = (now - last) / 0.1f;  // m/s over the last step
            last = now;
            const float flight = distance(now, gunRoot().position()) / 30.0f;
            const Vec2 want = wanted(now + velocity * flight);
            const Vec2 error = difference(pointing(), want);
            const Vec2 drift = difference(lastWanted, want);
            lastWanted = want;
            // On the shaft's line, within a hand's breadth of the fish's middle.
            const Vec3 toIt = now + velocity * flight - gunRoot().position();
            const float miss = magnitude(cross(gunForward(), toIt));
            if (miss < 0.08f && dot(gunForward(), toIt) > 1.0f) {
                stopTurning();
                seconds(0.05f, kFrame);
                input({"click " + std::string(paths::kCanvas) + "/" + paths::kFireButton}, 0.0);
                return true;
            }
            nudge(error + drift);
        }
        return false;
    }

    // Dives to the floor, lies still until a fish swims within six metres of the gun, aims at it and
    // fires; `aimedAt` is when the aim began.
    void diveAndStrike(double& aimedAt, Ref<FishAI>& hunted) {
        start();
        input({"click Canvas/DiveButton"}, 0.5);
        ASSERT_TRUE(runWhile([&] { return !diver().isGrounded(); }, 90.0)) << "never reached the floor";
        ASSERT_TRUE(shown(paths::kFireButton));
        FishAI* target = nullptr;
        ASSERT_TRUE(runWhile(
            [&] {
                target = quarry(6.0f);
                return target == nullptr;
            },
            60.0))
            << "no fish came within range";
        hunted = target;
        aimedAt = engine.time();
        ASSERT_TRUE(aimAndFire([&] { return target->transform().position(); })) << "the aim never settled";
        ASSERT_TRUE(runWhile([&] { return !diver().isFired(); }, 1.0));
        ASSERT_TRUE(runWhile([&] { return !diver().getHuntedFish(); }, 2.0)) << "the shot missed";
    }

    int coinsBefore = 0;
};

TEST_F(CatchEndToEnd, AFishShotFromTheFloorIsLandedAndPaidForEndToEnd) {
    double aimedAt = 0.0;
    Ref<FishAI> hunted;
    ASSERT_NO_FATAL_FAILURE(diveAndStrike(aimedAt, hunted));
    FishAI& caught = *diver().getHuntedFish();
    std::printf("[ figures  ] aimed at a %s in %.1f s and struck a %s: %s shot, %.0f g\n",
                hunted ? hunted->fishName.c_str() : "fish", engine.time() - aimedAt, caught.fishName.c_str(),
                caught.isHeadShot()    ? "head"
                : caught.isSpineShot() ? "spine"
                                       : "body",
                caught.weight);
    EXPECT_TRUE(caught.bloodEffect);
    EXPECT_TRUE(diver().getFollowCamera()->enabled());

    // The follow camera keeps the fish in view and draws the diver up, until the oxygen runs low and
    // the player swims up, as the game's own warning says to (or it hands over to the swim-up itself).
    const float struckAt = diver().transform().position().y;
    const double followed = engine.time();
    ASSERT_TRUE(runWhile([&] { return !diver().isSwimmingUp() && diver().getOxygenLevel() > 0.25f; }, 60.0));
    const float risen = diver().transform().position().y - struckAt;
    std::printf("[ figures  ] the follow camera drew the diver up %.1f m in %.1f s; oxygen then %.0f %%\n",
                risen, engine.time() - followed, 100.0f * diver().getOxygenLevel());
    EXPECT_GT(risen, 1.0f);
    if (!diver().isSwimmingUp()) input({"click Canvas/UpButton"}, 0.0);
    ASSERT_TRUE(runUntilOver(120.0));
    EXPECT_EQ(state(), State::LevelCompleted);
    seconds(1.5f, kFrame);
    EXPECT_TRUE(shown(paths::kLevelEndWindow));
    EXPECT_TRUE(shown(paths::kFishInfo));
    EXPECT_EQ(text(paths::kFishNameText), "Name: " + caught.fishName);
    const float kg = caught.weight / 1000.0f;
    char weight[96];
    std::snprintf(weight, sizeof weight, "Weight: %.1f kg / %.1f lbs", kg, caught.weight * 0.0022f);
    // A fish over its species' trophy weight is said to be one.
    const bool trophy = caught.weight > caught.trophyWeight;
    EXPECT_EQ(text(paths::kFishWeightText), std::string(weight) + (trophy ? "  \u2605 TROPHY" : ""));

    // The catch's coins, and those of the site's missions the dive did, paid once with them.
    int missionCoins = 0;
    ASSERT_NE(missions::MissionJudge::ins, nullptr);
    for (const missions::Mission& m : missions::MissionJudge::ins->completed())
        missionCoins += m.reward;
    const int earned = PlayerController::catchCoins(caught.weight, caught.defaultWeight);
    const int coins = store->getInt("Coins", 0);
    EXPECT_EQ(coins, coinsBefore + earned + missionCoins);
    EXPECT_EQ(text(paths::kEarnedCoinsText),
              "+" + std::to_string(earned + missionCoins) + " (" + std::to_string(coins) + ")");
    const float xp = store->getFloat("XP", 0.0f);
    EXPECT_GT(diver().getLevelXp(), 0.0f);
    char xpText[64];
    std::snprintf(xpText, sizeof xpText, "+%.2f (%.2f)", diver().getLevelXp(), xp);
    EXPECT_EQ(text(paths::kLevelEndXpText), xpText);
    EXPECT_EQ(store->getInt("LevelsPlayed", 0), 1);

    // The dive computer logged the catch: the fish, its weight and the zone struck, landed; the shot
    // with the distance it struck at; the window marks it and names the new heaviest of its species.
    ASSERT_NE(DiveRecorder::ins, nullptr);
    const divelog::DiveRecord& logged = DiveRecorder::ins->record();
    ASSERT_TRUE(logged.fish);
    EXPECT_EQ(logged.fish->species, caught.fishName);
    EXPECT_EQ(logged.fish->weight, caught.weight);
    EXPECT_TRUE(logged.fish->landed);
    EXPECT_EQ(logged.fish->trophy, trophy);
    if (caught.isHeadShot()) {
        EXPECT_EQ(logged.fish->zone, divelog::HitZone::Head);
    }
    if (caught.isSpineShot()) {
        EXPECT_EQ(logged.fish->zone, divelog::HitZone::Spine);
    }
    ASSERT_TRUE(logged.shot && logged.shot->distance);
    EXPECT_GT(*logged.shot->distance, 0.3f);
    EXPECT_LT(*logged.shot->distance, 8.0f) << "the fish was within six metres when the aim began";
    EXPECT_EQ(text(std::string(paths::kProfileChart).append("/Plot/Shot/Text")),
              "SHOT " + ui::format(*logged.shot->distance, "F1") + " m");
    EXPECT_NE(text(paths::kBestsText).find("New best: heaviest " + caught.fishName), std::string::npos);
    const divelog::DiveLog log = divelog::DiveLog::load();
    EXPECT_EQ(log.species(caught.fishName).landed, 1);
    EXPECT_NEAR(log.bests().heaviest.at(caught.fishName).value, caught.weight, 0.01f);

    // The follow camera's turn to the catch pictured it by itself, once, for the album and the log.
    const divelog::Album album = divelog::Album::load();
    ASSERT_EQ(album.entries().size(), 1u);
    EXPECT_TRUE(album.entries()[0].ofCatch);
    EXPECT_EQ(album.entries()[0].catchSpecies, caught.fishName);
    EXPECT_EQ(album.newestCatch(caught.fishName), &album.entries()[0]);
    ASSERT_FALSE(album.entries()[0].fish.empty());
    EXPECT_EQ(album.entries()[0].fish[0].species, caught.fishName)
        << divelog::speciesLine(album.entries()[0]);
    ASSERT_EQ(logged.photos.size(), 1u);
    EXPECT_TRUE(logged.photos[0].ofCatch);
    EXPECT_EQ(logged.photos[0].file, album.entries()[0].file);
}

TEST_F(CatchEndToEnd, AShotIntoOpenWaterComesBackOnItsLineAndTheDiveEndsWithoutAFishEndToEnd) {
    start();
    input({"click Canvas/DiveButton"}, 0.5);
    ASSERT_TRUE(runWhile([&] { return !diver().isGrounded(); }, 90.0)) << "never reached the floor";
    // A little above level, along the way the diver came down, clear of the floor.
    const Vec3 from = diver().transform().position();
    Vec3 ahead = diver().transform().forward();
    ahead.y = 0.0f;
    const Vec3 openWater = from + normalized(ahead) * 12.0f + Vec3(0.0f, 2.0f, 0.0f);
    ASSERT_TRUE(aimAndFire([&] { return openWater; })) << "the aim never settled";
    ASSERT_TRUE(runWhile([&] { return !diver().isFired(); }, 1.0));
    GameObject* shaft = diver().getSpearShaft();
    ASSERT_NE(shaft, nullptr);
    const Vec3 muzzle = diver().getSpeargun()->transform().find("Muzzle")->position();
    float farthest = 0.0f;
    for (int i = 0; i < 240; ++i) {
        engine.frame(kFrame);
        farthest = std::max(farthest, distance(shaft->transform().position(), muzzle));
    }
    // Out past the end of the line, and drawn back to it.
    const auto& line = *diver().getComponent<LineRenderer>();
    EXPECT_GT(farthest, 10.5f);
    // Each step closes a fiftieth of the whole distance, so the last one lands a little inside ten metres.
    const float out = distance(shaft->transform().position(), muzzle);
    EXPECT_GT(out, 10.0f * (1.0f - 0.02f) - 0.05f);
    EXPECT_LE(out, 10.0f);
    EXPECT_LT(distance(line.positions[1], shaft->transform().find("LineConnection")->position()), 1e-3f);
    EXPECT_EQ(diver().getHuntedFish(), nullptr);

    input({"click Canvas/UpButton"}, 0.0);
    ASSERT_TRUE(runUntilOver(90.0));
    EXPECT_EQ(state(), State::LevelCompleted);
    seconds(1.5f, kFrame);
    EXPECT_TRUE(shown(paths::kLevelEndWindow));
    EXPECT_FALSE(shown(paths::kFishInfo));
    EXPECT_EQ(store->getInt("Coins", 0), coinsBefore);
    EXPECT_EQ(store->getInt("LevelsPlayed", 0), 1);
}

// The crosshair shows where the shot goes: fired from the floor with the view held still, the shaft
// passes under the middle of the picture at a fish's usual distance, and close to it a metre either side.
TEST_F(CatchEndToEnd, TheShaftFliesUnderTheCrosshairEndToEnd) {
    start();
    input({"click Canvas/DiveButton"}, 0.5);
    ASSERT_TRUE(runWhile([&] { return !diver().isGrounded(); }, 90.0)) << "never reached the floor";
    ASSERT_TRUE(runWhile([&] { return !shown(paths::kCrosshair); }, 10.0)) << "the gun never came up";
    const Transform& eye = Camera::main()->transform();
    const Vec3 from = eye.position();
    const Vec3 middle = eye.forward();
    input({"click " + std::string(paths::kCanvas) + "/" + paths::kFireButton}, 0.0);
    ASSERT_TRUE(runWhile([&] { return !diver().getSpearShaft(); }, 1.0));
    const Transform& shaft = diver().getSpearShaft()->transform();
    // How far off the view's middle the shaft's point passed at each distance out.
    float offAt4 = 1e9f, nearest4 = 1e9f, worst = 0.0f;
    for (int i = 0; i < 30; ++i) {
        engine.frame(kFrame);
        const Vec3 to = shaft.position() - from;
        const float along = dot(to, middle);
        const float off = magnitude(to - middle * along);
        if (along > 3.0f && along < 5.0f) worst = std::max(worst, off);
        if (std::abs(along - 4.0f) < nearest4) {
            nearest4 = std::abs(along - 4.0f);
            offAt4 = off;
        }
    }
    EXPECT_LT(nearest4, 0.5f) << "the shaft never flew four metres";
    EXPECT_LT(offAt4, 0.03f);
    EXPECT_LT(worst, 0.08f);
}

// The pause menu over a fish on the line holds the dive still: the follow camera neither draws the
// diver up nor turns it, the breath is kept, and following goes on from there once play resumes.
TEST_F(CatchEndToEnd, APauseHoldsTheFollowCameraStillEndToEnd) {
    double aimedAt = 0.0;
    Ref<FishAI> hunted;
    ASSERT_NO_FATAL_FAILURE(diveAndStrike(aimedAt, hunted));
    seconds(0.5f, kFrame);
    ASSERT_TRUE(diver().getFollowCamera()->enabled());
    input({"key Escape"}, 0.0);
    seconds(0.1f, kFrame);
    ASSERT_EQ(state(), State::Paused);
    const Vec3 at = diver().transform().position();
    const Quat facing = diver().transform().rotation();
    const float breath = diver().getOxygenLevel();
    seconds(40.0f, kFrame);
    EXPECT_LT(distance(diver().transform().position(), at), 1e-4f);
    EXPECT_GT(dot(diver().transform().rotation(), facing), 1.0f - 1e-5f);
    EXPECT_FLOAT_EQ(diver().getOxygenLevel(), breath);
    EXPECT_FALSE(diver().isSwimmingUp());
    EXPECT_EQ(state(), State::Paused);

    input({"key Escape"}, 0.0);
    seconds(0.1f, kFrame);
    ASSERT_EQ(state(), State::Running);
    // The fish may lie within a metre for a while; within a few seconds the diver is drawn up, or swims.
    ASSERT_TRUE(runWhile([&] { return diver().transform().position().y < at.y + 0.2f; }, 20.0))
        << "following never went on";
    EXPECT_EQ(state(), State::Running);
}

}  // namespace
