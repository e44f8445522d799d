/*
 * Checks how the sounds of a dive follow the diver's time under water, oxygen and depth. The first
 * tests ask the rate functions directly, with no scene. The end-to-end ones play a scripted dive
 * and then read the recorder's list of played clips, or the volume and pitch of the live sources.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "flow/DiveSoundscape.h"
#include "platform/audio/Audio.h"
#include "platform/core/Transform.h"
#include "support/ScriptedDive.h"

using namespace engine;
using testing_support::ScriptedDive;

namespace {

TEST(DiveSoundscapeRates, TheHeartSlowsAsTheBreathHoldGoesOnAndRacesAsTheBreathRunsOut) {
    struct Case {
        float underFor, oxygen, least, most;
    };
    // The resting rate of 80 falls by one a second to 65 at 15 s and 50 at 30 s, and stays there.
    // Low oxygen then overrides the slowing: at 0.2 the rate is already climbing and at zero it
    // reaches 130.
    for (const Case& c : {Case{0.0f, 1.0f, 79.0f, 81.0f}, Case{15.0f, 1.0f, 64.0f, 66.0f},
                          Case{30.0f, 0.9f, 49.0f, 51.0f}, Case{120.0f, 0.5f, 49.0f, 51.0f},
                          Case{60.0f, 0.2f, 55.0f, 75.0f}, Case{60.0f, 0.0f, 129.0f, 131.0f}}) {
        const float rate = DiveSoundscape::heartRate(c.underFor, c.oxygen);
        EXPECT_GE(rate, c.least) << c.underFor << " s, oxygen " << c.oxygen;
        EXPECT_LE(rate, c.most) << c.underFor << " s, oxygen " << c.oxygen;
    }
    // Never faster with more breath left, never slower for having held it less long.
    for (float o = 0.0f; o < 1.0f; o += 0.05f)
        EXPECT_GE(DiveSoundscape::heartRate(40.0f, o), DiveSoundscape::heartRate(40.0f, o + 0.05f)) << o;
    // Runs past 30 s, so it covers both the slowing and the level stretch after it.
    for (float t = 0.0f; t < 40.0f; t += 2.0f)
        EXPECT_GE(DiveSoundscape::heartRate(t, 1.0f), DiveSoundscape::heartRate(t + 2.0f, 1.0f)) << t;
    EXPECT_LT(DiveSoundscape::heartVolume(1.0f), DiveSoundscape::heartVolume(0.1f));
}

TEST(DiveSoundscapeRates, TheHumDeepensWithDepthDownToItsLowest) {
    EXPECT_FLOAT_EQ(DiveSoundscape::humPitch(0.0f, 35.0f), 1.0f);
    EXPECT_LT(DiveSoundscape::humPitch(20.0f, 35.0f), DiveSoundscape::humPitch(5.0f, 35.0f));
    // The pitch bottoms out when the depth equals the second argument; 80 m with the same 35 gives
    // no lower value.
    EXPECT_FLOAT_EQ(DiveSoundscape::humPitch(35.0f, 35.0f), 0.55f);
    EXPECT_FLOAT_EQ(DiveSoundscape::humPitch(80.0f, 35.0f), 0.55f);
    EXPECT_FLOAT_EQ(DiveSoundscape::humPitch(-3.0f, 35.0f), 1.0f);  // above the surface
}

struct DiveSoundsEndToEnd : ScriptedDive {
    // Times come in the order of playing, so the difference of two neighbours is the gap between
    // beats.
    std::vector<double> played(const char* clip) const {
        std::vector<double> at;
        for (const auto& p : audioRecorder().played())
            if (p.clip == clip) at.push_back(p.time);
        return at;
    }
    AudioSource& waves() {
        return *engine::find("Player")
                    ->transform()
                    .find("SurfaceAmbiance")
                    ->gameObject()
                    .getComponent<AudioSource>();
    }
};

TEST_F(DiveSoundsEndToEnd, UnderWaterTheHeartBeatsAndTheFinsKickWhileTheWavesFallSilentEndToEnd) {
    load();
    seconds(1.0f);
    // Drops whatever sounded while loading, so that the check for heartbeats covers the surface
    // alone.
    audioRecorder().clear();
    seconds(3.0f);
    EXPECT_TRUE(played("heartbeat").empty()) << "no heartbeat at the surface";
    EXPECT_GT(waves().volume, 0.0f);

    goUnder();
    seconds(6.0f);
    EXPECT_EQ(waves().volume, 0.0f);
    const std::vector<double> beats = played("heartbeat");
    ASSERT_GE(beats.size(), 5u);
    // About 80 a minute at first: a beat every 0.7 to 0.8 s.
    EXPECT_NEAR(beats[2] - beats[1], 0.75, 0.08);
    EXPECT_FALSE(played("finStroke").empty()) << "the fins kick on the way down";
}

TEST_F(DiveSoundsEndToEnd, TheHumIsLowerOnTheFloorThanJustUnderTheSurfaceEndToEnd) {
    load();
    goUnder();
    seconds(0.5f);
    AudioSource* hum = nullptr;
    if (Transform* t = engine::find("Player")->transform().find("Camera")->find("UnderWaterSound"))
        hum = t->gameObject().getComponent<AudioSource>();
    ASSERT_TRUE(hum);
    // Read half a second after going under, before the diver has sunk far; the second reading
    // waits for the floor, for up to 120 s.
    const float near = hum->pitch;
    ASSERT_TRUE(runWhile([&] { return !diver().isGrounded(); }, 120.0));
    seconds(0.5f);
    EXPECT_LT(hum->pitch, near);
}

}  // namespace
