/*
 * Runs the dive scene with a simulated clock and checks the speargun from choice to shot.
 * Equipment flags go into the store, load() builds the scene and picks a gun, and the later tests
 * start the dive, move the diver or call the gun's methods directly. Whatever the store should
 * hold must be written before load(), because the choice is already made when it returns.
 */
#include <gtest/gtest.h>

#include "content/ui/DiveCanvas.h"
#include "diver/PlayerController.h"
#include "diver/Speargun.h"
#include "flow/Game.h"
#include "platform/core/Transform.h"
#include "support/DiveScene.h"

using namespace engine;
using testing_support::DiveScene;

namespace paths = content::divePaths;

namespace {

struct SpeargunTest : DiveScene {
    // Dereferences the static instance unchecked, so call it only after load().
    PlayerController& diver() { return *PlayerController::ins; }
};

TEST_F(SpeargunTest, WithNothingEquippedTheDefaultGunIsTakenAndStartsHidden) {
    load();
    Speargun* gun = diver().getSpeargun();
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(gun->getItemInfo()->defaultItem);
    EXPECT_TRUE(log.contains("Default speargun selected"));
    EXPECT_TRUE(gun->gameObject().activeSelf());
    // Adds one for each child that both carries a Speargun and is active; children without the
    // component count as zero.
    int shown = 0;
    for (Transform* model : engine::find("Player/SpeargunRoot")->transform().children())
        shown += model->gameObject().getComponent<Speargun>() && model->gameObject().activeSelf();
    EXPECT_EQ(shown, 1);
    // For this rotation w is cos 45° · cos 45° = 0.5.
    EXPECT_NEAR(gun->transform().localRotation().w, euler(0, 90, 90).w, 1e-5f);
    // The local counter hides the fixture's shown(), hence the explicit this.
    EXPECT_FALSE(this->shown(paths::kCrosshair));
}

TEST_F(SpeargunTest, TheLastEquippedGunInOrderIsTheOneInUse) {
    const auto& guns = testing_support::shippedContent().data.equipment.spearguns;
    store->setInt("ItemEquipped_" + guns[1].itemCode, 1);
    store->setInt("ItemEquipped_" + guns[3].itemCode, 1);
    load();
    EXPECT_EQ(diver().getSpeargun()->getItemInfo()->itemCode, guns[3].itemCode);
    EXPECT_FALSE(log.contains("Default speargun selected"));
    // An equipped gun stays active even when a later one is in use. The store key uses the item
    // code, the object path the item name.
    EXPECT_TRUE(engine::find("Player/SpeargunRoot/" + guns[1].itemName)->activeSelf());
}

TEST_F(SpeargunTest, AfterTheDiveStartsTheGunSwingsInAndShowsTheCrosshairAndFireButton) {
    load();
    Speargun* gun = diver().getSpeargun();
    Game::ins->OnStartDive();
    // Steps of 0.02 s reach 1.9 s and then 2.1 s, bracketing the two-second swing-in from both
    // sides.
    seconds(1.9f, 0.02f);
    EXPECT_FALSE(shown(paths::kFireButton));
    seconds(0.2f, 0.02f);
    EXPECT_TRUE(shown(paths::kFireButton));
    seconds(3.0f, 0.02f);
    EXPECT_TRUE(shown(paths::kCrosshair));
    EXPECT_NEAR(distance(gun->transform().localPosition(), Vec3(0.16f, -0.2f, 0.35f)), 0.0f, 1e-4f);
    // Swimming up sends it away again half a second later.
    Game::ins->OnStartSwimUp();
    seconds(0.6f, 0.02f);
    EXPECT_FALSE(shown(paths::kFireButton));
    EXPECT_FALSE(shown(paths::kCrosshair));
}

TEST_F(SpeargunTest, PowerFallsWithDepthInBands) {
    load();
    Speargun* gun = diver().getSpeargun();
    const float full = gun->getItemInfo()->power;
    struct Case {
        float height, factor;
    };
    // A band's lower edge still belongs to it: 10 m gives full power and 10.5 m gives 0.9, just as
    // 20 m still gives 0.9.
    for (const Case c : {Case{-5.0f, 1.0f}, Case{-10.0f, 1.0f}, Case{-10.5f, 0.9f}, Case{-20.0f, 0.9f},
                         Case{-25.0f, 0.8f}, Case{-30.5f, 0.7f}, Case{-41.0f, 0.6f}}) {
        Vec3 p = diver().transform().position();
        p.y = c.height;
        diver().transform().setPosition(p);
        EXPECT_FLOAT_EQ(gun->calculatePower(), full * c.factor) << c.height;
        EXPECT_FLOAT_EQ(gun->getPower(), full * c.factor);
    }
}

TEST_F(SpeargunTest, AOneRubberGunShowsOnlyItsSecondModels) {
    load();
    Speargun* gun = diver().getSpeargun();
    ASSERT_EQ(gun->rubberCount, 1);  // the shipped default gun has one rubber
    // Both model slots exist although the gun has one rubber; slot 1 is the one that toggles,
    // while slot 0 stays hidden loaded or fired.
    ASSERT_EQ(gun->loadedRubbers.size(), 2u);
    gun->rubbersLoaded();
    EXPECT_FALSE(gun->loadedRubbers[0]->activeSelf());
    EXPECT_TRUE(gun->loadedRubbers[1]->activeSelf());
    EXPECT_FALSE(gun->rubbers[1]->activeSelf());
    EXPECT_TRUE(gun->dummySpearShaft->activeSelf());
    gun->rubbersFired();
    EXPECT_FALSE(gun->rubbers[0]->activeSelf());
    EXPECT_TRUE(gun->rubbers[1]->activeSelf());
    EXPECT_FALSE(gun->loadedRubbers[1]->activeSelf());
    EXPECT_FALSE(gun->dummySpearShaft->activeSelf());
}

}  // namespace
