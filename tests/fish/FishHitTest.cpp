#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/ui/DiveCanvas.h"
#include "diver/PlayerController.h"
#include "diver/SpearShaft.h"
#include "fish/FishAI.h"
#include "flow/GameManager.h"
#include "platform/audio/Audio.h"
#include "platform/render/Animator.h"
#include "platform/ui/Text.h"
#include "support/FishScene.h"
#include "support/NamedCases.h"

using namespace engine;
using testing_support::FishScene;

namespace paths = content::divePaths;

namespace {

// A fish that holds still where it is put, so that a shaft can be aimed at one of its zones.
fish::SpeciesSettings still() {
    fish::SpeciesSettings s;
    s.slowSwimSpeed = s.normalSwimSpeed = s.panicSwimSpeed = 0.0f;
    s.defaultWeight = 2000.0f;
    return s;
}

struct FishHitTest : FishScene {
    void SetUp() override {
        loadWithFish();
        placeDiver({0.0f, -4.0f, 0.0f});
        diver().transform().setRotation(identityQuat());
    }
    FishAI& target(Vec3 at = {0.0f, -4.0f, 6.0f}) {
        FishAI& f = fishAt(at, nullptr, still());
        f.enablePhysics();
        ticks(2);
        return f;
    }
    // A shaft of the game's own template at `from`, flying towards `to` at `speed`.
    SpearShaft& shoot(Vec3 from, Vec3 to, float speed) {
        auto* shaft = instantiate<SpearShaft>(testing_support::shippedContent().spearShaft, from,
                                              lookRotation(to - from));
        shaft->body()->setVelocity(normalized(to - from) * (speed / (0.95f - kTick)));
        return *shaft;
    }
    Vec3 euler(const FishAI& f) { return f.transform().eulerAngles(); }
    // Ticks while `going` holds, at most `limit` ticks; false when they ran out.
    template <class F>
    bool runWhileTicking(F going, int limit) {
        for (int i = 0; going(); ++i) {
            if (i == limit) return false;
            ticks(1);
        }
        return true;
    }
    float animSpeed(const FishAI& f) { return f.getComponent<Animator>()->speed; }
    std::string feedback() {
        auto* label = engine::ui::component<engine::ui::Text>(canvasChild(paths::kFeedbackText));
        return label ? label->text : "";
    }
};

TEST_F(FishHitTest, HeadAndSpineZonesWinTheirRollsOnlyWithTheHigherDraws) {
    struct Case {
        const char* zone;
        int roll;
        bool head, spine;
        float damage;
    };
    // The rows sit on both sides of each threshold: a head needs a 3 or more, a spine a 5 or more.
    // A lost roll counts as a plain body hit of 1, and a zone with another name stays at 1 even on
    // a 9.
    const Case cases[] = {
        {"Head", 1, false, false, 1.0f}, {"Head", 2, false, false, 1.0f},  {"Head", 3, true, false, 1e6f},
        {"Head", 9, true, false, 1e6f},  {"Spine", 4, false, false, 1.0f}, {"Spine", 5, false, true, 4.0f},
        {"Spine", 9, false, true, 4.0f}, {"Body", 9, false, false, 1.0f},
    };
    for (const Case& c : cases) {
        // Seed directly before the strike, since another draw in between would use up the prepared
        // roll.
        seedForNextDraw(1, 10, c.roll);
        const SpearShaft::Strike s = SpearShaft::strikeZone(c.zone);
        EXPECT_EQ(s.headShot, c.head) << c.zone << " " << c.roll;
        EXPECT_EQ(s.spineShot, c.spine) << c.zone << " " << c.roll;
        EXPECT_FLOAT_EQ(s.damage, c.damage) << c.zone << " " << c.roll;
    }
}

// Each zone set apart from the body, so that a shaft meets it alone: the shaft sticks in the zone it
// met, which decides the damage, and the fish bleeds there.
TEST_F(FishHitTest, AShaftSticksInTheZoneItStrikesAndTheFishBleedsThere) {
    struct Case {
        const char* zone;
        std::vector<float> damages;
    };
    float along = 2.0f;
    // The roll is not seeded here, so a head or spine may yield either its won or its lost damage.
    // The empty name stands for the fish's own root transform.
    for (const Case& c : {Case{"Head", {1.0f, 1e6f}}, Case{"Spine", {1.0f, 4.0f}}, Case{"", {1.0f}}}) {
        along += 4.0f;  // each fish on its own, clear of the last
        FishAI& fish = target({0.0f, -4.0f, along});
        Transform* zone = c.zone[0] ? fish.transform().find(c.zone) : &fish.transform();
        if (c.zone[0]) zone->setLocalPosition({0.0f, 0.6f, 0.0f});  // above the body's capsule
        ticks(1);
        // Forget earlier sounds, so that a thud found below belongs to this shaft.
        audioRecorder().clear();
        const Vec3 aim = zone->position();
        // Two metres at about 12.9 m/s take roughly 8 ticks, so the 20 that follow leave time to
        // strike and stick.
        SpearShaft& shaft = shoot(aim - Vec3(0.0f, 0.0f, 2.0f), aim, 12.0f);
        ticks(20);
        ASSERT_TRUE(shaft.isHit()) << c.zone;
        EXPECT_TRUE(fish.isHit());
        EXPECT_EQ(shaft.transform().parent(), zone) << c.zone;
        EXPECT_LT(distance(shaft.transform().position(), zone->position()), 1e-3f);
        EXPECT_TRUE(shaft.body()->isKinematic());
        EXPECT_NE(std::find(c.damages.begin(), c.damages.end(), fish.getDamageTaken()), c.damages.end())
            << c.zone << " " << fish.getDamageTaken();
        EXPECT_EQ(fish.getSpearShaft(), &shaft.gameObject());
        ASSERT_TRUE(fish.bloodEffect) << c.zone;
        EXPECT_EQ(fish.bloodEffect->parent(), zone);
        bool thud = false;
        for (const auto& p : audioRecorder().played())
            thud = thud || p.clip == "spearHit";
        EXPECT_TRUE(thud);
        // Only the first fish struck is the diver's.
        if (c.zone == std::string("Head")) {
            EXPECT_EQ(diver().getHuntedFish(), &fish);
        }
    }
}

TEST_F(FishHitTest, AShaftSlowerThanOneMetreASecondStrikesNothing) {
    FishAI& fish = target({0.0f, -4.0f, 3.0f});
    // 0.8 is launched at about 0.86, still under the limit of one. A `speed` of 0.93 or more would
    // reach it, because of the division in shoot().
    SpearShaft& shaft =
        shoot(fish.transform().position() - Vec3(0.0f, 0.0f, 0.95f), fish.transform().position(), 0.8f);
    ticks(30);
    EXPECT_FALSE(shaft.isHit());
    EXPECT_FALSE(fish.isHit());
    EXPECT_FALSE(shaft.body()->isKinematic());
    EXPECT_EQ(diver().getHuntedFish(), nullptr);
}

TEST_F(FishHitTest, ASecondHitChangesNothing) {
    FishAI& fish = target();
    fish.OnHit(false, true, 4.0f, nullptr);
    // Read after the first hit, so its own reward is already included and only a second reward
    // would show.
    const int coins = GameManager::ins->getEarnedCoins();
    const float xp = diver().getLevelXp();
    // A head shot would normally kill, which makes it the clearest proof that a fish already hit
    // ignores further hits.
    fish.OnHit(true, false, 1e6f, nullptr);
    EXPECT_FALSE(fish.isDead());
    EXPECT_TRUE(fish.isSpineShot());
    EXPECT_FLOAT_EQ(fish.getDamageTaken(), 4.0f);
    EXPECT_EQ(GameManager::ins->getEarnedCoins(), coins);
    EXPECT_FLOAT_EQ(diver().getLevelXp(), xp);
}

// A body hit drains a point of health a second: the fish fights for about a hundred seconds, tiring
// below thirty, and dies.
TEST_F(FishHitTest, ABodyHitFishStrugglesForAboutAHundredSecondsAndDies) {
    FishAI& fish = target();
    fish.OnHit(false, false, 1.0f, nullptr);
    EXPECT_TRUE(fish.isHit());
    EXPECT_FALSE(fish.isDead());
    EXPECT_FLOAT_EQ(animSpeed(fish), fish.hitAnimSpeed);
    EXPECT_EQ(feedback().find("SHOT"), std::string::npos);
    // 50 seconds at one point each leave 50, so the fish began with 100.
    ticks(50 * 50);
    EXPECT_NEAR(fish.getHealth(), 50.0f, 0.5f);
    EXPECT_FALSE(fish.isDead());
    // At 75 s health is about 25, below the thirty where tiring starts. Over the next 5 s the
    // animation should slow by 0.1 a second, 0.5 in all, but not below 0.3.
    ticks(25 * 50);
    const float tiring = animSpeed(fish);
    ticks(5 * 50);
    EXPECT_NEAR(animSpeed(fish), std::max(0.3f, tiring - 0.5f), 0.1f);
    // This makes 99 s, just short of death, and the two seconds after it pass the hundred.
    ticks(19 * 50);
    EXPECT_FALSE(fish.isDead());
    ticks(2 * 50);
    EXPECT_TRUE(fish.isDead());
    EXPECT_FLOAT_EQ(fish.getHealth(), 0.0f);
    EXPECT_FLOAT_EQ(animSpeed(fish), 0.1f);
}

TEST_F(FishHitTest, ASpineShotRollsTheFishWhileItIsStrongAndKillsItInAboutTwentyFiveSeconds) {
    FishAI& fish = target();
    fish.OnHit(false, true, 4.0f, nullptr);
    EXPECT_EQ(feedback(), "SPINE SHOT!\n+0.1 XP");
    EXPECT_FLOAT_EQ(animSpeed(fish), 2.0f * fish.hitAnimSpeed);
    EXPECT_FLOAT_EQ(fish.getCurrentSpeed(), 0.5f);
    // The side is a sign that may come out either way, so the turn is multiplied by it below: 5
    // ticks at 30 degrees a second are 3 degrees, positive for both sides.
    const float dir = static_cast<float>(fish.getSpineHitDir());
    ASSERT_NE(dir, 0.0f);
    ticks(1);
    const float before = euler(fish).z;
    ticks(5);
    // The lean of the line may add to it, never more than a few degrees a tick.
    const float turned = deltaAngle(before, euler(fish).z);
    EXPECT_NEAR(turned * dir, 5 * 30.0f * kTick, 0.1f);
    // At 4 points a second the 100 last 25 s. The fish must live past 24 s and be dead by about
    // 26.
    ticks(24 * 50);
    EXPECT_FALSE(fish.isDead());
    ticks(2 * 50);
    EXPECT_TRUE(fish.isDead());
}

TEST_F(FishHitTest, AHeadShotKillsAtOnceGoesLimpAndTumbles) {
    FishAI& fish = target();
    fish.OnHit(true, false, 1e6f, nullptr);
    EXPECT_TRUE(fish.isDead());
    EXPECT_EQ(feedback(), "STONED!\n+0.2 XP");
    EXPECT_FLOAT_EQ(fish.getCurrentSpeed(), 0.1f);
    // The 0.1 of speed left by the shot lasts only a moment: after 6 ticks, 0.12 s, both swimming
    // and animation have stopped.
    ticks(6);
    EXPECT_FLOAT_EQ(animSpeed(fish), 0.0f);
    EXPECT_FLOAT_EQ(fish.getCurrentSpeed(), 0.0f);
    const Vec3 at = fish.transform().position();
    const Vec3 before = euler(fish);
    // One second of tumbling, so the differences below read directly as degrees a second: 5 of
    // yaw, always negative, and 10 of roll towards the hit side.
    ticks(50);
    const Vec3 after = euler(fish);
    EXPECT_NEAR(deltaAngle(before.y, after.y), -5.0f, 0.5f);
    EXPECT_NEAR(deltaAngle(before.z, after.z), 10.0f * static_cast<float>(fish.getSpineHitDir()), 1.0f);
    EXPECT_LT(distance(fish.transform().position(), at), 1e-3f);  // no way on within 7 m of the diver
}

TEST_F(FishHitTest, TheLineDragsAStrugglingFishBeyondTenMetresAndADeadOneBeyondSeven) {
    struct Case {
        const char* name;
        float metres;
        bool dead, drawn;
    };
    // 12 m is beyond both limits and 6 m is within both. Damage of 1 leaves the first fish alive,
    // while 1e6 goes with the head shot.
    for (const Case c : {Case{"hooked at 12", 12.0f, false, true}, Case{"dead at 12", 12.0f, true, true},
                         Case{"dead at 6", 6.0f, true, false}}) {
        FishAI& fish = target({0.0f, -4.0f, c.metres});
        fish.transform().setRotation(engine::euler(0.0f, 180.0f, 0.0f));  // facing the diver
        fish.OnHit(c.dead, false, c.dead ? 1e6f : 1.0f, nullptr);
        ticks(6);  // past the head shot's limp moment
        const float before = distance(fish.transform().position(), diver().transform().position());
        ticks(1);
        const float after = distance(fish.transform().position(), diver().transform().position());
        // A drawn fish must close at least half its distance a second: from 12 m, one tick of 0.02
        // s brings it 0.12 m nearer, less a millimetre of tolerance.
        if (c.drawn)
            EXPECT_LT(after, before * (1.0f - 0.5f * kTick) + 1e-3f) << c.name;
        else
            EXPECT_NEAR(after, before, 1e-3f) << c.name;
    }
}

TEST_F(FishHitTest, AHitOrDeadFishIsKeptInsideTheWater) {
    FishAI& fish = target({0.0f, -4.0f, 4.0f});
    fish.OnHit(true, false, 1e6f, nullptr);
    // Put the fish outside the water by hand on either side; a single tick must bring it back, to
    // 0.1 above the bottom or 1 below the surface.
    fish.transform().setPosition({0.0f, level().waterBottomLevel - 3.0f, 4.0f});
    ticks(1);
    EXPECT_NEAR(fish.transform().position().y, level().waterBottomLevel + 0.1f, 1e-3f);
    fish.transform().setPosition({0.0f, level().waterSurfaceLevel + 2.0f, 4.0f});
    ticks(1);
    EXPECT_NEAR(fish.transform().position().y, level().waterSurfaceLevel - 1.0f, 1e-3f);
}

// A leader struck by a shaft hands its flock to one of its members, which leads the rest and the struck
// fish from then on, so the flock swims on without it.
TEST_F(FishHitTest, AStruckLeaderHandsItsFlockToAMember) {
    FishAI& leader = target({0.0f, -4.0f, 6.0f});
    std::vector<FishAI*> members;
    for (float x : {-3.0f, 3.0f, 6.0f}) {
        FishAI& m = target({x, -6.0f, 8.0f});
        m.setLeader(&leader);
        leader.addFlockFish(&m);
        members.push_back(&m);
    }
    const Vec3 at = leader.transform().position();
    SpearShaft& shaft = shoot(at - Vec3(0.0f, 0.0f, 2.0f), at, 12.0f);
    ticks(20);
    ASSERT_TRUE(shaft.isHit());
    ASSERT_TRUE(leader.isHit());
    FishAI* heir = leader.getLeader();
    ASSERT_NE(std::find(members.begin(), members.end(), heir), members.end());
    EXPECT_EQ(heir->getLeader(), nullptr);
    EXPECT_TRUE(leader.getFlock().empty());
    std::vector<FishAI*> led;
    for (const Ref<FishAI>& f : heir->getFlock())
        led.push_back(f.get());
    EXPECT_EQ(led.size(), 3u);
    EXPECT_NE(std::find(led.begin(), led.end(), &leader), led.end());
    for (FishAI* m : members)
        if (m != heir) {
            EXPECT_EQ(m->getLeader(), heir);
            EXPECT_NE(std::find(led.begin(), led.end(), m), led.end());
        }
}

// Struck from across the diver's view, a hooked fish leans to its lean side on the line (3 degrees by
// 30 x the step a tick), and near the floor or the surface lifts its nose (2 degrees by the same); struck
// along the view it does neither. The fish is given no way of its own, so only the line turns it.
TEST_F(FishHitTest, AHookedFishLeansOnTheLineAndLiftsItsNoseNearTheFloorAndTheSurface) {
    struct Case {
        const char* name;
        float height;      // of the fish and the diver (struck at -4), above the floor or below the surface
        bool nearSurface;  // which of the two the height is counted from; mid-water when neither
        bool midWater;
        float shaftYaw;  // degrees off the diver's view
        bool leans, liftsNose;
    };
    const Case cases[] = {
        {"across, mid-water", 0.0f, false, true, 60.0f, true, false},
        {"along the view", 0.0f, false, true, 0.0f, false, false},
        {"across, near the floor", 0.8f, false, false, 60.0f, true, true},
        {"across, near the surface", 1.5f, true, false, 60.0f, true, true},
    };
    float x = -12.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 6.0f;
        const float y = c.midWater      ? -4.0f
                        : c.nearSurface ? level().waterSurfaceLevel - c.height
                                        : level().waterBottomLevel + c.height;
        placeDiver({x, -4.0f, 0.0f});
        fish::SpeciesSettings s = still();
        s.hitSwimSpeed = 0.0f;
        FishAI& fish = fishAt({x, -4.0f, 6.0f}, nullptr, s);
        fish.enablePhysics();
        ticks(2);
        const Vec3 way = rotate(engine::euler(0.0f, c.shaftYaw, 0.0f), axis::forward);
        const Vec3 at = fish.transform().position();
        SpearShaft& shaft = shoot(at - way * 2.0f, at, 12.0f);
        ASSERT_TRUE(runWhileTicking([&] { return !fish.isHit(); }, 50)) << "the shaft missed";
        ASSERT_FALSE(fish.isHeadShot() || fish.isSpineShot());
        ASSERT_EQ(fish.getSpearShaft(), &shaft.gameObject());
        // Struck in the fish band, the two are taken to the case's height: a free fish keeps to its band.
        placeDiver({x, y, 0.0f});
        fish.transform().setPosition({x, y, 6.0f});
        const Vec3 before = euler(fish);
        ticks(5);
        const Vec3 after = euler(fish);
        const float lean = 5 * 3.0f * 30.0f * kTick;
        EXPECT_NEAR(deltaAngle(before.z, after.z), c.leans ? lean * fish.getLeanDir() : 0.0f, 0.2f);
        EXPECT_NEAR(deltaAngle(before.x, after.x), c.liftsNose ? -5 * 2.0f * 30.0f * kTick : 0.0f, 0.2f);
        destroy(&fish.gameObject());
        ticks(1);
    }
}

}  // namespace

namespace {

// Every species of the game can be shot through the head and through the spine: a shaft aimed at the
// zone's middle from the side meets that zone, not only the body round it.
TEST_F(FishHitTest, EveryShippedSpeciesTakesHeadAndSpineShotsWhereItsZonesAre) {
    float along = 0.0f;
    for (const fish::FishTemplate& species : testing_support::shippedContent().species) {
        for (const char* zoneName : {"Head", "Spine"}) {
            along += 6.0f;
            fish::FishTemplate still = species;
            still.settings.slowSwimSpeed = still.settings.normalSwimSpeed = still.settings.panicSwimSpeed =
                0.0f;
            FishAI& fish = testing_support::spawnFish(still, nullptr);
            // Broadside to a shaft coming along +x.
            fish.transform().setPositionAndRotation({along, -4.0f, 8.0f}, identityQuat());
            fish.enablePhysics();
            ticks(2);
            Transform* zone = fish.transform().find(zoneName);
            ASSERT_NE(zone, nullptr);
            const Vec3 aim = zone->position();
            SpearShaft& shaft = shoot(aim - Vec3(2.0f, 0.0f, 0.0f), aim, 12.0f);
            ticks(20);
            ASSERT_TRUE(shaft.isHit()) << species.settings.fishName << " " << zoneName;
            EXPECT_EQ(shaft.transform().parent(), zone)
                << species.settings.fishName << " " << zoneName << " struck "
                << (shaft.transform().parent() ? shaft.transform().parent()->gameObject().name() : "nothing");
        }
    }
}

}  // namespace
