#include <gtest/gtest.h>

#include <algorithm>

#include "camera/CameraShake.h"
#include "content/ui/DiveCanvas.h"
#include "diver/PlayerController.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Random.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/RichText.h"
#include "support/DiveScene.h"

using namespace engine;
using testing_support::DiveScene;
using State = GameManager::GameState;

namespace paths = content::divePaths;

namespace {

// The shipped content with one test model per slot, all equipped by the fixture: a wetsuit of
// buoyancy 1 and oxygen 0.2, fins of oxygen 0.2, a mask of 0.1 and a belt of buoyancy -1.
const content::Content& testGear() {
    static const content::Content c = [] {
        content::GameData data = testing_support::shippedContent().data;
        auto item = [](const char* code, const content::ItemEntry& like) {
            content::ItemEntry i = like;
            i.itemCode = code;
            i.itemName = code;
            i.defaultItem = false;
            return i;
        };
        content::EquipmentData& e = data.equipment;
        content::ItemEntry suit = item("TestSuit", e.wetsuits[0]);
        suit.buoyancy = 1.0f;
        suit.oxygenConsumptionSpeed = 0.2f;
        content::ItemEntry fins = item("TestFins", e.fins[0]);
        fins.oxygenConsumptionSpeed = 0.2f;
        fins.diveSpeed = 0.4f;
        fins.upSpeed = 0.5f;
        content::ItemEntry mask = item("TestMask", e.masks[0]);
        mask.oxygenConsumptionSpeed = 0.1f;
        content::ItemEntry belt = item("TestBelt", e.weights[0]);
        belt.buoyancy = -1.0f;
        e.wetsuits.push_back(suit);
        e.fins.push_back(fins);
        e.masks.push_back(mask);
        e.weights.push_back(belt);
        return content::Content(std::move(data));
    }();
    return c;
}

struct DiverTest : DiveScene {
    using DiveScene::DiveScene;
    PlayerController& diver() { return *PlayerController::ins; }
    void placeAt(float height) {
        Vec3 p = diver().transform().position();
        p.y = height;
        diver().transform().setPosition(p);
    }
    std::string depthText() { return canvasChild(paths::kDepthText)->getComponent<ui::RichText>()->text; }
};

struct GearTest : DiverTest {
    GearTest() : DiverTest(testGear()) {
        for (const char* code : {"TestSuit", "TestFins", "TestMask", "TestBelt"})
            store->setInt(std::string("ItemEquipped_") + code, 1);
        store->setFloat("XP", (0.7f - 0.5f) / 0.006f);  // an own rate of 0.5
    }
};

TEST_F(GearTest, WetsuitAndBeltBuoyancyChangeWithDepth) {
    load();
    struct Case {
        float height, wetsuit, belt;
    };
    const Case cases[] = {{0.0f, 1.0f, -1.0f},    {-0.1f, 1.0f, -1.0f},    {-0.2f, 1.96f, -1.0f},
                          {-3.0f, 1.4f, -1.0f},   {-5.0f, 1.0f, -1.0f},    {-7.0f, 0.95f, -1.2f},
                          {-15.0f, 0.75f, -1.5f}, {-20.0f, 0.625f, -1.5f}, {-25.0f, 0.5f, -1.5f},
                          {-40.0f, 0.5f, -1.5f}};
    for (const Case& c : cases) {
        placeAt(c.height);
        EXPECT_NEAR(diver().calculateWetSuitBuoyancy(), c.wetsuit, 1e-4f) << c.height;
        EXPECT_NEAR(diver().calculateWeightBuoyancy(), c.belt, 1e-4f) << c.height;
    }
}

TEST_F(GearTest, TheEquippedModelsAreShownAndTheirStatsTaken) {
    load();
    ASSERT_NE(diver().getWetsuit(), nullptr);
    EXPECT_TRUE(diver().getWetsuit()->gameObject().activeSelf());
    EXPECT_EQ(diver().getWetsuit()->getComponent<ItemInfo>()->itemCode, "TestSuit");
    EXPECT_FLOAT_EQ(diver().getWetsuitBuoyancy(), 1.0f);
    EXPECT_FLOAT_EQ(diver().getWeightsBuoyancy(), -1.0f);
    EXPECT_FALSE(diver().hasNoFins());
    EXPECT_FLOAT_EQ(diver().getFinsDiveSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(diver().getFinsUpSpeed(), 1.0f);
    EXPECT_NEAR(diver().getOxygenConsumptionSpeed(), 0.5f, 1e-4f);
    // Models not equipped are hidden.
    for (const char* root : {"WetsuitRoot", "FinsRoot", "MaskRoot", "WeightsRoot"})
        for (Transform* model : engine::find(std::string("Player/") + root)->transform().children())
            EXPECT_EQ(model->gameObject().activeSelf(), model->gameObject().name().rfind("Test", 0) == 0)
                << model->gameObject().name();
}

TEST_F(GearTest, OxygenBurnsByRateAndDepthFactor) {
    struct Case {
        float height, factor;
    };
    // Own 0.5 + suit 0.2 + fins 0.2 + mask 0.1 = 1.0, times the factor of the depth band.
    const Case cases[] = {{-5.0f, 1.0f},  {-10.0f, 1.0f}, {-15.0f, 1.1f}, {-20.0f, 1.1f},
                          {-25.0f, 1.2f}, {-35.0f, 1.3f}, {-40.0f, 1.3f}, {-40.5f, 1.4f}};
    for (const Case& c : cases) {
        load();
        Game::ins->OnUnderWater();
        ASSERT_TRUE(diver().isUnderWater());
        placeAt(c.height);
        const float before = diver().getOxygenLevel();
        // Hold the diver at its height: let only the breath run.
        for (int i = 0; i < 50; ++i) {
            placeAt(c.height);
            engine.frame(0.02f);
        }
        EXPECT_NEAR(before - diver().getOxygenLevel(), c.factor * 0.02f, 2e-4f) << c.height;
    }
}

TEST_F(GearTest, AnEmptyBreathBlacksOutAfterSixteenSecondsAndFailsAfterTwenty) {
    load();
    Game::ins->OnUnderWater();
    placeAt(-5.0f);
    // Drain the breath: one rate of 1 empties it in 50 s.
    while (diver().getOxygenLevel() >= 0.01f) {
        placeAt(-5.0f);
        engine.frame(0.02f);
    }
    const double empty = engine.time();
    while (!diver().isBlackout() && engine.time() - empty < 30.0) {
        placeAt(-5.0f);
        engine.frame(0.02f);
    }
    EXPECT_NEAR(engine.time() - empty, 16.0, 0.1);
    EXPECT_FALSE(shown(paths::kUpButton));
    while (GameManager::ins->gameState == State::Running && engine.time() - empty < 30.0)
        engine.frame(0.02f);
    EXPECT_NEAR(engine.time() - empty, 20.0, 0.1);
    EXPECT_EQ(GameManager::ins->gameState, State::LevelFailedAnimation);
    EXPECT_NEAR(diver().getScreenEffect()->vignetteAmount, 0.6f, 1e-5f);
    seconds(1.1f, 0.02f);
    EXPECT_EQ(GameManager::ins->gameState, State::LevelFailed);
    EXPECT_TRUE(shown(paths::kLevelEndWindow));
    EXPECT_TRUE(log.contains("Level Failed"));
}

// Below three tenths of a breath, not on the way up, the hint tells the player to swim up, once a dive
// and at most twice ever.
TEST_F(GearTest, LowOnOxygenTheDiverIsToldToSwimUp) {
    for (int dive = 0; dive < 3; ++dive) {
        SCOPED_TRACE(dive);
        load();
        Game::ins->OnUnderWater();
        while (diver().getOxygenLevel() >= 0.29f) {
            placeAt(-5.0f);
            engine.frame(0.02f);
        }
        EXPECT_EQ(text(paths::kFeedbackText) ==
                      "You need to swim to the surface before your oxygen level gets critical.",
                  dive < 2);
        EXPECT_EQ(store->getInt("SwimUpMessage"), std::min(dive + 1, 2));
    }
}

TEST_F(GearTest, TheFollowCameraHoldsTheBlackoutDeadlineAndSlowsTheClock) {
    load();
    Game::ins->OnUnderWater();
    while (diver().getOxygenLevel() >= 0.05f) {
        placeAt(-5.0f);
        engine.frame(0.02f);
    }
    // A shot lands with two and a half seconds of breath left.
    diver().activateFollowCamera(nullptr);
    const float clock = diver().getBottomTime();
    for (int i = 0; i < 10 * 50 - 1; ++i) {
        placeAt(-5.0f);
        engine.frame(0.02f);
    }
    EXPECT_LT(diver().getOxygenLevel(), 0.01f);
    EXPECT_FLOAT_EQ(diver().getBlackoutTime(), 0.0f);  // the empty breath set no deadline
    EXPECT_FLOAT_EQ(diver().getScreenEffect()->vignetteAmount, 0.0f);
    EXPECT_NEAR(diver().getBottomTime() - clock, 0.15f * 10.0f, 0.01f);  // the clock ran at 15 %
    // Once the follow camera's time is over, the deadline runs and the view closes in.
    seconds(2.0f, 0.02f);
    EXPECT_GT(diver().getBlackoutTime(), static_cast<float>(engine.time()));
    EXPECT_NEAR(diver().getScreenEffect()->vignetteAmount, 0.03f * 2.0f, 0.005f);
}

TEST_F(DiverTest, TheDepthReadsInMetresAndFeet) {
    load();
    struct Case {
        float height;
        const char* text;
    };
    for (const Case c : {Case{-0.04f, "0.0 m / 0.0 ft"}, Case{-12.5f, "-12.5 m / -41.0 ft"},
                         Case{-1000.0f, "-1,000.0 m / -3,280.8 ft"}}) {
        placeAt(c.height);
        diver().updateDepth();
        EXPECT_EQ(depthText(), c.text);
    }
}

TEST_F(DiverTest, SurfacingAfterThirtySecondsWithoutAFishEarnsAHundredthOfAnXp) {
    for (const float seconds : {29.9f, 30.0f}) {
        load();
        Game::ins->OnStartDive();
        Game::ins->OnUnderWater();
        // The bottom time runs while under water; hold the diver at the surface's edge meanwhile.
        const int ticks = static_cast<int>(std::lround(seconds / 0.02f));
        for (int i = 0; i < ticks; ++i) {
            placeAt(-1.0f);
            engine.frame(0.02f);
        }
        ASSERT_NEAR(diver().getBottomTime(), seconds, 1e-3f);
        Game::ins->OnOutOfWater();
        EXPECT_NEAR(diver().getLevelXp(), seconds >= 30.0f ? 0.01f : 0.0f, 1e-6f) << seconds;
        EXPECT_EQ(GameManager::ins->gameState, State::LevelCompletedAnimation);
    }
}

TEST_F(DiverTest, TheStayStillHintShowsAtMostTwiceAndNeverWithinTenSeconds) {
    load();
    auto land = [&] {
        // Lie on the sea floor: the next tick's line cast finds it.
        Vec3 p = diver().transform().position();
        p.y = findObjectOfType<Level>()->waterBottomLevel + 0.3f;
        diver().transform().setPosition(p);
        frames(2, 0.02f);
    };
    auto liftOff = [&] {
        placeAt(-3.0f);
        frames(2, 0.02f);
    };
    land();
    EXPECT_TRUE(diver().isGrounded());
    EXPECT_TRUE(shown(paths::kFeedbackText));
    EXPECT_EQ(store->getInt("StayStillMessage"), 1);
    liftOff();
    land();  // within ten seconds: no hint
    EXPECT_EQ(store->getInt("StayStillMessage"), 1);
    liftOff();
    seconds(10.0f, 0.02f);
    land();
    EXPECT_EQ(store->getInt("StayStillMessage"), 2);
    liftOff();
    seconds(10.5f, 0.02f);
    land();  // the counter has reached 2
    EXPECT_EQ(store->getInt("StayStillMessage"), 2);
}

TEST_F(DiverTest, AGulpForAirComesAtMostOnceASecondWithARandomPitch) {
    load();
    Game::ins->OnUnderWater();
    Random::initState(1234);
    audioRecorder().clear();
    while (diver().getOxygenLevel() >= 0.2f) {
        placeAt(-3.0f);
        engine.frame(0.02f);
    }
    EXPECT_TRUE(audioRecorder().played().empty() ||
                std::none_of(audioRecorder().played().begin(), audioRecorder().played().end(),
                             [](const auto& p) { return p.clip == "gulp"; }));
    audioRecorder().clear();
    // Below a fifth of a breath every tick may gulp, until the blackout.
    int gulps = 0;
    double lastGulp = -10.0;
    for (int i = 0; i < 50 * 25; ++i) {
        placeAt(-3.0f);
        engine.frame(0.02f);
        for (const auto& p : audioRecorder().played()) {
            if (p.clip != "gulp") continue;
            ++gulps;
            EXPECT_GE(p.pitch, 0.7f);
            EXPECT_LE(p.pitch, 1.3f);
            EXPECT_GE(p.time - lastGulp, 1.0 - 1e-6);
            lastGulp = p.time;
        }
        audioRecorder().clear();
    }
    // Four chances in five hundred a tick, with a second's rest after each: one every few seconds.
    EXPECT_GT(gulps, 3);
    EXPECT_LT(gulps, 20);
}

TEST_F(DiverTest, AtTheSurfaceTheJoystickTurnsTheViewWithADecayAndDownwardPitchStopsAtSixty) {
    load();
    Game* game = Game::ins;
    Transform& t = diver().transform();
    t.setEulerAngles({50.0f, 10.0f, 0.0f});
    // A finger on the joystick's area, pulled 200 px down: full deflection.
    input::touchDown(0, {300, 300});
    frames(1);
    EXPECT_TRUE(game->isStartupUIHidden());
    EXPECT_EQ(game->getDragAmount(), Vec3(0.0f));  // a new touch sets no turn
    input::touchMove(0, {300, 100});
    frames(1);
    const float factor = 0.995f - 1.0f / 60.0f;
    EXPECT_NEAR(game->getDragAmount().y, -factor, 1e-4f);
    EXPECT_NEAR(t.eulerAngles().x, 51.5f, 1e-3f);  // 1.5 degrees a tick down
    EXPECT_FLOAT_EQ(diver().getMovementFactor(), 1.0f);
    // Held still: the request shrinks every tick and the view keeps turning, slower each time.
    frames(10);
    EXPECT_NEAR(game->getDragAmount().y, -std::pow(factor, 11.0f), 1e-4f);
    frames(30);
    EXPECT_NEAR(t.eulerAngles().x, 60.0f, 1e-3f);  // clamped while not diving
    EXPECT_NEAR(t.eulerAngles().y, 10.0f, 1e-3f);
    EXPECT_NEAR(t.eulerAngles().z, 0.0f, 1e-3f);
    input::touchUp(0, {300, 100});
    frames(2);
}

TEST_F(DiverTest, LookingUpAtTheSurfaceIsNotLimited) {
    load();
    Transform& t = diver().transform();
    t.setEulerAngles({0.0f, 0.0f, 0.0f});
    input::touchDown(0, {300, 300});
    frames(1);
    input::touchMove(0, {300, 500});
    frames(1);
    frames(60);
    float pitch = t.eulerAngles().x;
    EXPECT_GT(pitch, 180.0f);  // above the horizon
    EXPECT_LT(pitch, 360.0f - 20.0f);
    input::touchUp(0, {300, 500});
    frames(2);
}

}  // namespace
