#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/DiveCanvas.h"
#include "diver/PlayerController.h"
#include "diver/SpearShaft.h"
#include "diver/Speargun.h"
#include "fish/FishAI.h"
#include "fish/FishManager.h"
#include "flow/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"
#include "support/ScriptedDive.h"

using namespace engine;
using testing_support::ScriptedDive;

namespace paths = content::divePaths;

namespace {

constexpr std::uint32_t kSeed = 11;
constexpr float kFrame = 1.0f / 60.0f;

// A first dive on the first site, played through the scene's own controls: the dive button, the
// joystick dragged by a finger, the fire button. The aiming hand reads where the fish and the gun are,
// as a player's eye would, and does nothing but drag.
struct CatchEndToEnd : ScriptedDive {
    ~CatchEndToEnd() override { application::setClock(nullptr); }

    void start() {
        application::setClock([this] {
            return 630822816000000000LL + static_cast<std::int64_t>(kSeed) * 10000000LL +
                   static_cast<std::int64_t>(static_cast<double>(engine.time()) * 10000000.0);
        });
        Random::initState(static_cast<std::int32_t>(kSeed));
        load();
        coinsBefore = store->getInt("Coins", 0);
    }
    std::vector<FishAI*> fish() const {
        std::vector<FishAI*> out;
        if (FishManager::ins)
            for (const auto& f : FishManager::ins->getAllFishes())
                if (f) out.push_back(f.get());
        return out;
    }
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

    // One short drag of the joystick, whose next touch stops the turn it started: at full deflection
    // the view turns about eight and a half degrees in the tenth of a second before that touch.
    void nudge(Vec2 turn) {
        const float h = std::clamp(0.8f * turn.x / 8.5f, -1.0f, 1.0f);
        const float v = std::clamp(-0.8f * turn.y / 8.5f, -1.0f, 1.0f);
        char move[64];
        std::snprintf(move, sizeof move, "move 0 %d %d", 400 + static_cast<int>(std::lround(130.0f * h)),
                      400 + static_cast<int>(std::lround(130.0f * v)));
        input({"down 0 400 400", move, "up 0 400 400"}, 0.0, 0.02);
    }
    void stopTurning() { input({"tap 400 400"}, 0.0); }

    // Turns the view onto what `where` tells (where it will be when the shaft gets there), keeping up
    // with the way it moves round the diver, and fires; false when the aim never settled.
    template <class Where>
    bool aimAndFire(Where where) {
        Vec3 last = where();
        Vec2 lastWanted = wanted(last);
        for (int step = 0; step < 150; ++step) {
            seconds(0.1f);
            const Vec3 now = where();
            const Vec3 velocity = (now - last) / 0.1f;
            last = now;
            const float flight = distance(now, gunRoot().position()) / 30.0f;
            const Vec2 want = wanted(now + velocity * flight);
            const Vec2 error = difference(pointing(), want);
            const Vec2 drift = difference(lastWanted, want);
            lastWanted = want;
            if (std::abs(error.x) < 1.5f && std::abs(error.y) < 1.5f) {
                stopTurning();
                seconds(0.05f);
                input({"click " + std::string(paths::kCanvas) + "/" + paths::kFireButton}, 0.0);
                return true;
            }
            nudge(error + drift);
        }
        return false;
    }

    int coinsBefore = 0;
};

TEST_F(CatchEndToEnd, AFishShotFromTheFloorIsLandedAndPaidForEndToEnd) {
    start();
    input({"click Canvas/DiveButton"}, 0.5);
    ASSERT_TRUE(runWhile([&] { return !diver().isGrounded(); }, 90.0)) << "never reached the floor";
    ASSERT_TRUE(shown(paths::kFireButton));

    // Lying still until a fish swims within six metres of the gun.
    FishAI* target = nullptr;
    ASSERT_TRUE(runWhile(
        [&] {
            target = quarry(6.0f);
            return target == nullptr;
        },
        60.0))
        << "no fish came within range";
    Ref<FishAI> hunted = target;
    const double aimedAt = engine.time();
    ASSERT_TRUE(aimAndFire([&] { return target->transform().position(); })) << "the aim never settled";
    ASSERT_TRUE(runWhile([&] { return !diver().isFired(); }, 1.0));
    ASSERT_TRUE(runWhile([&] { return !diver().getHuntedFish(); }, 2.0)) << "the shot missed";
    FishAI& caught = *diver().getHuntedFish();
    std::printf("[ figures  ] aimed at a %s in %.1f s and struck a %s: %s shot, %.0f g\n",
                hunted ? hunted->fishName.c_str() : "fish", engine.time() - aimedAt, caught.fishName.c_str(),
                caught.isHeadShot()    ? "head"
                : caught.isSpineShot() ? "spine"
                                       : "body",
                caught.weight);
    EXPECT_TRUE(caught.bloodEffect);
    EXPECT_TRUE(diver().getFollowCamera()->enabled());

    // The follow camera draws the diver up and hands over to the swim-up; the surface ends the dive.
    ASSERT_TRUE(runUntilOver(120.0));
    EXPECT_EQ(state(), State::LevelCompleted);
    seconds(1.5f);
    EXPECT_TRUE(shown(paths::kLevelEndWindow));
    EXPECT_TRUE(shown(paths::kFishInfo));
    EXPECT_EQ(text(paths::kFishNameText), "Name: " + caught.fishName);
    const float kg = caught.weight / 1000.0f;
    char weight[96];
    std::snprintf(weight, sizeof weight, "Weight: %.1f kg / %.1f lbs", kg, caught.weight * 0.0022f);
    EXPECT_EQ(text(paths::kFishWeightText), weight);

    const int earned = PlayerController::catchCoins(caught.weight, caught.defaultWeight);
    const int coins = store->getInt("Coins", 0);
    EXPECT_EQ(coins, coinsBefore + earned);
    EXPECT_EQ(text(paths::kEarnedCoinsText),
              "+" + std::to_string(earned) + " (" + std::to_string(coins) + ")");
    const float xp = store->getFloat("XP", 0.0f);
    EXPECT_GT(diver().getLevelXp(), 0.0f);
    char xpText[64];
    std::snprintf(xpText, sizeof xpText, "+%.2f (%.2f)", diver().getLevelXp(), xp);
    EXPECT_EQ(text(paths::kLevelEndXpText), xpText);
    EXPECT_EQ(store->getInt("LevelsPlayed", 0), 1);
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
    seconds(1.5f);
    EXPECT_TRUE(shown(paths::kLevelEndWindow));
    EXPECT_FALSE(shown(paths::kFishInfo));
    EXPECT_EQ(store->getInt("Coins", 0), coinsBefore);
    EXPECT_EQ(store->getInt("LevelsPlayed", 0), 1);
}

}  // namespace
