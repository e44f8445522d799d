/*
 * Drives the dive scene's feedback label, sounds and tutorial through simulated time and checks
 * what a player would see or hear. Tests on the fixture call load() first, because the label,
 * SoundManager::ins and Tutorial::ins come from the loaded scene; they then step time with
 * seconds() or frames() and read visibility, alpha or the recorded sounds. Two tests build a bare
 * Engine with a single scene instead, so that they decide exactly when a component wakes and
 * ticks.
 */
#include <gtest/gtest.h>

#include "content/ui/DiveCanvas.h"
#include "flow/HandMove.h"
#include "flow/SoundManager.h"
#include "flow/TextAnimation.h"
#include "flow/Tutorial.h"
#include "platform/audio/Audio.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "support/DiveScene.h"
#include "support/GameGlobals.h"

using namespace engine;
using testing_support::DiveScene;

namespace paths = content::divePaths;

namespace {

struct FlowEffectsTest : DiveScene {
    // Both accessors look the component up again on each call, so they stay right after a new
    // load(). They dereference without a check, so load() has to come first.
    ui::RichText& feedback() { return *canvasChild(paths::kFeedbackText)->getComponent<ui::RichText>(); }
    TextAnimation& animation() { return *canvasChild(paths::kFeedbackText)->getComponent<TextAnimation>(); }
};

TEST_F(FlowEffectsTest, AFadingLabelHoldsThenFadesOverAboutASecondAndHides) {
    load();
    ASSERT_FALSE(shown(paths::kFeedbackText));
    animation().setDuration(5.0f, true);
    EXPECT_TRUE(shown(paths::kFeedbackText));
    EXPECT_FLOAT_EQ(feedback().alpha(), 1.0f);
    seconds(4.9f);
    EXPECT_FLOAT_EQ(feedback().alpha(), 1.0f);
    // 4.9 + 0.6 puts the clock at 5.5 s, half a second into a fade of about one second, so alpha
    // should be near 0.5. The next 0.6 s reaches 6.1 s, past the end of the fade.
    seconds(0.6f);
    EXPECT_TRUE(shown(paths::kFeedbackText));
    EXPECT_LT(feedback().alpha(), 0.7f);
    seconds(0.6f);
    EXPECT_FALSE(shown(paths::kFeedbackText));
}

TEST_F(FlowEffectsTest, AHidingLabelDisappearsAtItsEndTime) {
    load();
    animation().setDuration(5.0f, false);
    seconds(4.95f);
    EXPECT_TRUE(shown(paths::kFeedbackText));
    EXPECT_FLOAT_EQ(feedback().alpha(), 1.0f);
    seconds(0.1f);
    EXPECT_FALSE(shown(paths::kFeedbackText));
}

TEST_F(FlowEffectsTest, ASecondCallRestartsTheTimeAndTheOpacity) {
    load();
    animation().setDuration(5.0f, true);
    // Stops in the middle of the fade, so the second call has a lowered alpha to bring back. The
    // 4.9 s further down count from that second call; under the first end time the label would
    // long be hidden.
    seconds(5.5f);
    ASSERT_LT(feedback().alpha(), 1.0f);
    animation().setDuration(5.0f, true);
    EXPECT_FLOAT_EQ(feedback().alpha(), 1.0f);
    seconds(4.9f);
    EXPECT_TRUE(shown(paths::kFeedbackText));
    EXPECT_FLOAT_EQ(feedback().alpha(), 1.0f);
}

TEST_F(FlowEffectsTest, ALoopingLabelPulsesUntilItsEndAndThenStays) {
    load();
    animation().loop = true;
    animation().setDuration(3.0f, true);
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 200; ++i) {  // past the end time
        frames(1);
        const float t = static_cast<float>(engine.time());
        if (t <= animation().getEndTime()) {
            // A triangle wave with a period of 2 s on the engine's clock, not on the time since
            // setDuration(): t = 2 gives 0, t = 2.5 gives 0.5 and t = 3 gives 1.
            EXPECT_NEAR(feedback().alpha(), 1.0f - std::fabs(std::fmod(t, 2.0f) - 1.0f), 1e-4f);
            lowest = std::min(lowest, feedback().alpha());
            highest = std::max(highest, feedback().alpha());
        }
    }
    EXPECT_LT(lowest, 0.1f);
    EXPECT_GT(highest, 0.9f);
    const float settled = feedback().alpha();
    seconds(3.0f);
    EXPECT_TRUE(shown(paths::kFeedbackText));
    EXPECT_FLOAT_EQ(feedback().alpha(), settled);
}

TEST_F(FlowEffectsTest, PlaySoundSetsVolumeAndPitchAndTheShortFormsResetThePitch) {
    load();
    audioRecorder().clear();
    SoundManager& sm = *SoundManager::ins;
    // The raised pitch goes first, so the next call would inherit 1.2 if the short form left the
    // pitch alone.
    sm.playSound(sm.gulpSound, 0.5f, 1.2f);
    sm.playSound(sm.clickSound, 0.5f);
    sm.playSound(sm.coinSound);
    const auto& played = audioRecorder().played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].clip, "gulp");
    EXPECT_FLOAT_EQ(played[0].pitch, 1.2f);
    EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
    EXPECT_EQ(played[1].clip, "click");
    EXPECT_FLOAT_EQ(played[1].pitch, 1.0f);
    EXPECT_FLOAT_EQ(played[1].volume, 0.5f);
    EXPECT_FLOAT_EQ(played[2].volume, 1.0f);
    EXPECT_TRUE(played[2].oneShot);
}

TEST(SoundManagerAlone, ASoundAskedForBeforeStartOnlyFindsTheSource) {
    const testing_support::GameGlobals globals;
    Engine engine;
    engine.scenes().add("S", 0, [](Scene&) {});
    engine.loadSceneNow("S");
    audioRecorder().clear();
    GameObject& go = createObject("Sounds");
    // Inactive while it is put together, so the manager wakes only when its source and clip are in
    // place.
    go.setActive(false);
    go.addComponent<AudioSource>();
    auto& sm = go.addComponent<SoundManager>();
    sm.clickSound = std::make_shared<AudioClip>("click", 1000, std::vector<float>(10));
    go.setActive(true);  // created, not started yet
    sm.playSound(sm.clickSound);
    EXPECT_TRUE(audioRecorder().played().empty());
    // No frame runs between the two calls, so the count can go from 0 to 1 only because the first
    // call found the source.
    sm.playSound(sm.clickSound);
    EXPECT_EQ(audioRecorder().played().size(), 1u);
    sm.playSound(nullptr);  // a missing clip plays nothing
    EXPECT_EQ(audioRecorder().played().size(), 1u);
}

TEST_F(FlowEffectsTest, TheFirstStepHidesTheFirstHandOnlyOnEarlyLevels) {
    struct Case {
        int level;
        bool handHidden;
    };
    // Levels 3 and 4 sit on the two sides of the limit. The load() in each round brings back the
    // hand and step 0.
    for (const Case c : {Case{1, true}, Case{3, true}, Case{4, false}}) {
        store->setInt("CurrentLevel", c.level);
        load();
        ASSERT_NE(Tutorial::ins, nullptr);
        ASSERT_TRUE(shown("Hand1"));
        Tutorial::ins->nextStep();
        EXPECT_EQ(Tutorial::ins->getStep(), 1);
        EXPECT_EQ(!shown("Hand1"), c.handHidden) << "level " << c.level;
    }
}

TEST_F(FlowEffectsTest, TheDiveButtonTakesTheTutorialStep) {
    load();
    ASSERT_TRUE(canvasChild(paths::kDiveButton)->getComponent<ui::Button>()->click());
    EXPECT_EQ(Tutorial::ins->getStep(), 1);
    EXPECT_FALSE(shown("Hand1"));
}

TEST(HandMoveAlone, AHandFacingRightSlidesLeftFourUnitsInTwoSecondsThenJumpsBack) {
    Engine engine;
    engine.scenes().add("S", 0, [](Scene&) {});
    engine.loadSceneNow("S");
    GameObject& hand = createObject("Hand");
    hand.transform().setPosition({10, 5, 0});
    hand.addComponent<HandMove>();
    engine.frame(0.02f);  // start stores the position, and the first tick moves
    float leftmost = 10.0f;
    // Four units in two seconds is 0.04 a frame, so 100 frames carry the hand from 10 to 6, and
    // the tick above makes 101. The lowest x is kept along the way because the final position lies
    // after the jump back.
    for (int i = 0; i < 100; ++i) {
        engine.frame(0.02f);
        leftmost = std::min(leftmost, hand.transform().position().x);
    }
    EXPECT_NEAR(leftmost, 6.0f, 0.05f);
    EXPECT_GT(hand.transform().position().x, 9.9f);  // back at the start after passing 4 units
    EXPECT_FLOAT_EQ(hand.transform().position().y, 5.0f);
}

}  // namespace
