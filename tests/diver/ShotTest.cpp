#include <gtest/gtest.h>

#include <string>

#include "content/models/SpearShaftModel.h"
#include "content/ui/DiveCanvas.h"
#include "diver/PlayerController.h"
#include "diver/SpearShaft.h"
#include "diver/Speargun.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"
#include "support/FishScene.h"

using namespace engine;
using testing_support::FishScene;

namespace paths = content::divePaths;

namespace {

struct ShotTest : FishScene {
    // On the floor of the site with the gun aimed, looking level along +z.
    void aimed(float height = -8.0f) {
        loadWithFish();
        Game::ins->OnStartDive();
        ticks(260);  // the gun swings in two seconds after the dive starts
        diver().stopDive();
        placeDiver({0.0f, height, 0.0f});
        diver().transform().setRotation(identityQuat());
        ticks(2);
    }
    Speargun& gun() { return *diver().getSpeargun(); }
    SpearShaft* shaft() {
        const auto& shafts = gun().getSpearShafts();
        return shafts.empty() ? nullptr : shafts.back().get();
    }
    Vec3 muzzle() { return gun().transform().find("Muzzle")->position(); }
    LineRenderer& line() { return *diver().getComponent<LineRenderer>(); }
};

TEST_F(ShotTest, FiringSendsOneShaftAlongTheGunAtThePowerOverItsMassOnItsLine) {
    aimed(-5.0f);
    audioRecorder().clear();
    const Vec3 root = gun().transform().find("ShaftRoot")->position();
    const Vec3 ahead = gun().transform().forward();
    Game::ins->fireSpeargun();
    ASSERT_NE(shaft(), nullptr);
    EXPECT_EQ(gun().getSpearShafts().size(), 1u);
    EXPECT_LT(distance(shaft()->transform().position(), root + ahead), 1e-4f);
    EXPECT_FALSE(shown(paths::kFireButton));
    EXPECT_TRUE(diver().isFired());

    // The impulse is the gun's full power at 5 m; the shaft keeps 93 % of its speed each step after.
    const float launch = gun().getItemInfo()->power / content::kShaftMass;
    ticks(1);
    const Vec3 v = shaft()->body()->velocity();
    EXPECT_NEAR(magnitude(v), launch * (0.95f - 0.02f), 0.02f * launch);
    EXPECT_GT(dot(normalized(v), ahead), 0.999f);

    std::vector<std::string> clips;
    for (const auto& p : audioRecorder().played())
        clips.push_back(p.clip);
    EXPECT_NE(std::find(clips.begin(), clips.end(), "speargunFire"), clips.end());
    EXPECT_NE(std::find(clips.begin(), clips.end(), "bubbleExhale"), clips.end());

    // The line runs from the muzzle to the shaft's tail while it flies, a physics step behind it.
    EXPECT_TRUE(line().enabled());
    ASSERT_EQ(line().positionCount(), 2u);
    EXPECT_LT(distance(line().positions[0], muzzle()), 1e-3f);
    EXPECT_NEAR(distance(line().positions[1], shaft()->transform().find("LineConnection")->position()),
                magnitude(v) * kTick, 0.01f);
    // The rubbers hang released and the resting shaft has left the gun.
    EXPECT_FALSE(gun().dummySpearShaft->activeSelf());
    EXPECT_TRUE(gun().rubbers.back()->activeSelf());
    EXPECT_FALSE(gun().loadedRubbers.back()->activeSelf());
}

TEST_F(ShotTest, AMissedShaftIsDrawnBackToTheTenMetresOfLineOnceItHasSlowed) {
    aimed();
    Game::ins->fireSpeargun();
    double farthest = 0.0;
    for (int i = 0; i < 400; ++i) {
        ticks(1);
        farthest =
            std::max(farthest, static_cast<double>(distance(shaft()->transform().position(), muzzle())));
    }
    // Every gun throws the shaft past the end of its line, and the line brings it back.
    EXPECT_GT(farthest, 10.5);
    const float out = distance(shaft()->transform().position(), muzzle());
    EXPECT_GT(out, 10.0f * (1.0f - 0.02f) - 0.05f);
    EXPECT_LE(out, 10.0f);
    EXPECT_FALSE(shaft()->isHit());
    EXPECT_LT(distance(line().positions[1], shaft()->transform().find("LineConnection")->position()), 1e-3f);
}

TEST_F(ShotTest, OnlyAShaftBeyondTenMetresAndSlowerThanTwoIsReeledIn) {
    aimed();
    Game::ins->fireSpeargun();
    ticks(1);
    struct Case {
        float metres, speed;
        bool reeled;
    };
    for (const Case c : {Case{12.0f, 0.0f, true}, Case{9.0f, 0.0f, false}, Case{12.0f, 2.5f, false}}) {
        Transform& t = shaft()->transform();
        // Moving sideways, so that the speed stays what the case says.
        t.setPosition(muzzle() + Vec3(0.0f, 0.0f, c.metres));
        shaft()->body()->setVelocity(Vec3(c.speed / (0.95f - 0.02f), 0.0f, 0.0f));
        const float before = distance(t.position(), muzzle());
        ticks(1);
        const float after = distance(t.position(), muzzle());
        if (c.reeled)
            EXPECT_NEAR(after, before * (1.0f - 0.02f), 0.01f) << c.metres;
        else
            EXPECT_GE(after, before - 1e-4f) << c.metres << " m at " << c.speed;
    }
}

TEST_F(ShotTest, ANewDiveClearsTheShaftsOfTheLast) {
    aimed();
    Game::ins->fireSpeargun();
    ticks(1);
    Ref<GameObject> fired = &shaft()->gameObject();
    gun().clearSpearShafts();
    ticks(1);
    EXPECT_FALSE(fired);
    EXPECT_TRUE(gun().getSpearShafts().empty());
}

// Once the gun has swung away (its hidden pose lies metres behind the eye) the line runs from the
// diver's hand, as it does while the gun swings.
TEST_F(ShotTest, TheLineRunsFromTheDiversHandOnceTheGunHasSwungAway) {
    aimed();
    Game::ins->fireSpeargun();
    ticks(5);
    diver().OnStartSwipUp();  // the gun swings away half a second later
    ticks(20);
    EXPECT_LT(distance(line().positions[0], muzzle()), 0.05f) << "while the gun is up";
    ticks(10);
    for (int i = 0; i < 400; ++i) {
        ticks(1);
        ASSERT_LT(distance(line().positions[0], diver().transform().position()), 0.3f) << "tick " << i;
    }
    EXPECT_GT(distance(muzzle(), diver().transform().position()), 2.0f) << "the gun is still up";
}

// A pause holds a shaft in flight where it is; it flies on at the speed it had when play resumes.
TEST_F(ShotTest, APauseHoldsAShaftInFlight) {
    aimed();
    Game::ins->fireSpeargun();
    ticks(3);
    const float speed = magnitude(shaft()->body()->velocity());
    GameManager::ins->showPauseMenu();
    ticks(1);
    const Vec3 at = shaft()->transform().position();
    ticks(100);
    EXPECT_LT(distance(shaft()->transform().position(), at), 1e-5f);
    GameManager::ins->closePauseMenu();
    ticks(1);
    EXPECT_NEAR(magnitude(shaft()->body()->velocity()), speed * (0.95f - 0.02f), 0.02f * speed);
    EXPECT_GT(distance(shaft()->transform().position(), at), 0.2f);
}

}  // namespace

namespace {

// Every gun of the shop, fired level from 5 m down: how fast the shaft leaves, how soon it is 5 m out and
// how far it gets before the line holds it.
TEST_F(ShotTest, EveryGunThrowsTheShaftFiveMetresInAFifthOfASecondAndPastTheEndOfItsLine) {
    const auto& guns = testing_support::shippedContent().data.equipment.spearguns;
    for (const auto& item : guns) {
        store->setInt("ItemEquipped_" + item.itemCode, 1);
        for (const auto& other : guns)
            if (other.itemCode != item.itemCode) store->setInt("ItemEquipped_" + other.itemCode, 0);
        aimed(-5.0f);
        ASSERT_EQ(gun().getItemInfo()->itemCode, item.itemCode);
        const float launch = gun().getItemInfo()->power / content::kShaftMass;
        Game::ins->fireSpeargun();
        float toFive = -1.0f, farthest = 0.0f;
        for (int i = 0; i < 150; ++i) {
            ticks(1);
            const float d = distance(shaft()->transform().position(), muzzle());
            if (toFive < 0.0f && d >= 5.0f) toFive = static_cast<float>(i + 1) * kTick;
            farthest = std::max(farthest, d);
        }
        std::printf("[ figures  ] %s: launch %.1f m/s, 5 m in %.2f s, reach %.1f m\n", item.itemName.c_str(),
                    launch, toFive, farthest);
        EXPECT_GT(toFive, 0.0f) << item.itemName;
        EXPECT_LE(toFive, 0.2f) << item.itemName;
        EXPECT_GT(farthest, 10.5f) << item.itemName;
    }
}

}  // namespace
