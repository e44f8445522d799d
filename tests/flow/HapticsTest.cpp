#include <gtest/gtest.h>

#include <vector>

#include "diver/PlayerController.h"
#include "fish/FishAI.h"
#include "flow/Game.h"
#include "flow/Haptics.h"
#include "platform/core/Application.h"
#include "support/FishScene.h"

using namespace engine;
using testing_support::FishScene;

namespace {

struct HapticsTest : FishScene {
    ~HapticsTest() override { application::clearVibrations(); }
};

// The shot, the hit and the empty breath each buzz once, in the order they happen, while the vibration
// setting is on; with it off the same dive stays still.
TEST_F(HapticsTest, TheShotTheHitAndTheBlackoutWarningBuzzOnlyWhileTheSettingIsOn) {
    for (const int setting : {1, 0}) {
        store->setInt("Vibration", setting);
        loadWithFish();
        application::clearVibrations();
        Game::ins->OnStartDive();
        ticks(260);  // the gun swings in two seconds after the dive starts
        diver().stopDive();
        placeDiver({0.0f, -5.0f, 0.0f});
        Game::ins->fireSpeargun();

        // The breath runs out: the warning comes once, not with every step of the deadline after it.
        for (int i = 0; i < 300 * 50 && diver().getBlackoutTime() == 0.0f; ++i) {
            placeDiver({0.0f, -5.0f, 0.0f});
            ticks(1);
        }
        ASSERT_GT(diver().getBlackoutTime(), 0.0f) << "the breath never ran out";
        ticks(50);

        fish::SpeciesSettings still;
        still.slowSwimSpeed = still.normalSwimSpeed = still.panicSwimSpeed = 0.0f;
        fishAt({0.0f, -5.0f, 5.0f}, nullptr, still).OnHit(false, false, 1.0f, nullptr);

        const std::vector<int> on{haptics::kShot, haptics::kBlackoutWarning, haptics::kHit};
        EXPECT_EQ(application::vibrations(), setting == 1 ? on : std::vector<int>{}) << "setting " << setting;
    }
}

}  // namespace
