/*
 * Drives audio sources inside a headless engine and checks what reaches the recorder that stands
 * in for a sound output. The fixture registers the audio system and loads an empty scene, so
 * sources made by a test belong to a running engine. Calls on a source add entries to the
 * recorder's list at once, while engine.frame moves time on and lets clips run out. The recorder
 * is shared beyond one fixture, so its contents are cleared on both sides of a test.
 */
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "support/GameGlobals.h"

using namespace engine;

namespace {

AudioClipPtr makeClip(const std::string& name, float seconds) {
    // At 1000 samples a second the length in seconds gives the sample count directly: 2.0 seconds
    // become 2000 zeros.
    return std::make_shared<AudioClip>(name, 1000,
                                       std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.0f));
}

struct AudioTest : ::testing::Test {
    testing_support::GameGlobals globals;
    // Declared before the engine, so it is destroyed after the engine it is registered with.
    AudioSystem audio;
    Engine engine;
    AudioTest() {
        engine.addSystem(audio);
        engine.scenes().add("Test", 0, [](Scene&) {});
        engine.loadSceneNow("Test");
        audioRecorder().clear();
    }
    ~AudioTest() override { audioRecorder().clear(); }
    const std::vector<RecordingAudio::Played>& played() { return audioRecorder().played(); }
};

TEST_F(AudioTest, OneShotsMixWithThePlayingClipAndCarryTheSourceVolumeAndPitch) {
    GameObject& go = createObject("Speaker");
    auto& source = go.addComponent<AudioSource>();
    source.clip = makeClip("waves", 2.0f);
    source.loop = true;
    source.volume = 0.5f;
    source.pitch = 1.2f;
    source.play();
    source.playOneShot(makeClip("click", 0.1f), 0.5f);

    ASSERT_EQ(played().size(), 2u);
    EXPECT_EQ(played()[0].clip, "waves");
    EXPECT_TRUE(played()[0].loop);
    EXPECT_FALSE(played()[0].oneShot);
    EXPECT_EQ(played()[1].clip, "click");
    EXPECT_TRUE(played()[1].oneShot);
    // The source's volume of 0.5 times the one-shot's own scale of 0.5 gives 0.25; the pitch
    // passes through unscaled.
    EXPECT_FLOAT_EQ(played()[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(played()[1].pitch, 1.2f);
    EXPECT_EQ(played()[1].source, "Speaker");
    EXPECT_TRUE(source.isPlaying());  // the one-shot did not replace the loop
}

TEST_F(AudioTest, ADisabledSourceOrAMissingClipPlaysNothing) {
    auto& source = createObject("Speaker").addComponent<AudioSource>();
    source.setEnabled(false);
    source.clip = makeClip("pop", 0.1f);
    source.play();
    source.playOneShot(source.clip);
    auto& other = createObject("Other").addComponent<AudioSource>();
    other.play();
    other.playOneShot(nullptr);
    EXPECT_TRUE(played().empty());
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsAtTheEndOfTheFrameUnlessDisabledBefore) {
    auto makeSource = [](const char* name) -> AudioSource& {
        GameObject& go = createObject(name);
        // The object stays inactive while it is set up, so the clip and playOnAwake are in place
        // before activation can act on them.
        go.setActive(false);
        auto& s = go.addComponent<AudioSource>();
        s.clip = makeClip(name, 1.0f);
        s.playOnAwake = true;
        return s;
    };
    AudioSource& kept = makeSource("kept");
    AudioSource& muted = makeSource("muted");
    kept.gameObject().setActive(true);
    muted.gameObject().setActive(true);
    muted.setEnabled(false);  // an effect silenced right after it was spawned never sounds
    EXPECT_TRUE(played().empty());

    engine.frame(0.02f);
    ASSERT_EQ(played().size(), 1u);
    EXPECT_EQ(played()[0].clip, "kept");
    EXPECT_TRUE(kept.isPlaying());
    engine.frame(0.02f);
    EXPECT_EQ(played().size(), 1u);  // once

    // Fifty more frames of 0.02 add a full second to the frames already run, so the clip is past
    // its end even with rounding in the sums.
    for (int i = 0; i < 50; ++i)
        engine.frame(0.02f);
    EXPECT_FALSE(kept.isPlaying());  // a one-second clip at pitch 1 is over
}

TEST_F(AudioTest, DeactivatingTheObjectStopsItsClip) {
    auto& source = createObject("Speaker").addComponent<AudioSource>();
    source.clip = makeClip("loop", 1.0f);
    source.loop = true;
    source.play();
    source.gameObject().setActive(false);
    EXPECT_FALSE(source.isPlaying());
    // Deactivation must reach the backend as a stop, not just change what isPlaying answers.
    EXPECT_EQ(audioRecorder().stops(), 1);
}

}  // namespace

namespace {

// Headless nothing is heard, so a clip made on demand is played, recorded and timed without its samples
// ever being made; they are made once, when a real output asks for them.
TEST_F(AudioTest, AClipMadeOnDemandPlaysHeadlessWithoutBeingSynthesised) {
    int made = 0;
    // 500 samples at 1000 a second make 0.5 seconds, so the length is known without running the
    // generator.
    auto clip = std::make_shared<AudioClip>("hum", 1000, 500, [&made](std::vector<float>& samples) {
        ++made;
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = i % 2 ? 0.5f : -0.5f;
    });
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    auto& source = createObject("Hum").addComponent<AudioSource>();
    source.clip = clip;
    source.play();
    ASSERT_EQ(played().size(), 1u);
    EXPECT_EQ(played()[0].clip, "hum");
    EXPECT_TRUE(source.isPlaying());
    // The first 0.3 seconds leave the clip playing; the second step brings the total to 0.6, past
    // its 0.5.
    engine.frame(0.3f);
    EXPECT_TRUE(source.isPlaying());
    engine.frame(0.3f);
    EXPECT_FALSE(source.isPlaying()) << "its length ran out";
    EXPECT_EQ(made, 0);
    // This first request for samples runs the generator; the next line asks again and the count
    // must still end at 1.
    ASSERT_EQ(clip->samples().size(), 500u);
    EXPECT_FLOAT_EQ(clip->samples()[1], 0.5f);
    EXPECT_EQ(made, 1);
}

}  // namespace
