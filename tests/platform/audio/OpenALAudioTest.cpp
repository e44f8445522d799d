/*
 * Runs the OpenAL backend in two settings: with a device name that cannot be opened, and with
 * whatever output the process can open, normally the null one. Sources are driven through the
 * engine as a game would drive them, and the backend's voices, gains, uploads and error count are
 * then read back. Installing a backend replaces the process-wide one, so the fixture resets it
 * when a test ends. Tests that need a real voice derive from a second fixture, which skips them
 * when no output opens.
 */
#include "platform/audio/openal/OpenALAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

// OpenAL Soft's null output plays into nothing, so these run where no sound card exists; it is chosen
// before OpenAL first starts in this process. A driver list the caller set is left alone.
const bool kNullOutput = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

AudioClipPtr tone(const std::string& name, float seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * 8000));
    // The sign flips every 10 samples, a period of 20, which at 8000 samples a second is a 400 Hz
    // square wave. The amplitude of 0.01 keeps it faint if a real output plays it.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = (i / 10) % 2 ? 0.01f : -0.01f;
    return std::make_shared<AudioClip>(name, 8000, std::move(samples));
}

struct OpenALAudioTest : ::testing::Test {
    AudioSystem audio;
    Engine engine;
    OpenALAudioTest() {
        engine.addSystem(audio);
        engine.scenes().add("Test", 0, [](Scene&) {});
        engine.loadSceneNow("Test");
        audioRecorder().clear();
    }
    ~OpenALAudioTest() override {
        // For OpenALOutput this runs after its al member is gone, since a base destructor follows
        // the destruction of derived members.
        setAudioBackend(nullptr);
        audioRecorder().clear();
    }
    AudioSource& source(const std::string& name) { return createObject(name).addComponent<AudioSource>(); }
};

TEST_F(OpenALAudioTest, WithoutADeviceItStaysSilentAndTheRecorderKeepsTheSounds) {
    ASSERT_TRUE(kNullOutput);
    log::Capture log;
    std::unique_ptr<OpenALAudio> al = installOpenALAudio("no such output device");
    EXPECT_FALSE(al->isOpen());
    // A failed open leaves the recorder installed, so the game calls below still have somewhere to
    // go.
    EXPECT_EQ(&audioBackend(), &audioRecorder());
    EXPECT_TRUE(log.contains(log::Level::Info, "no audio device"));

    AudioSource& waves = source("SurfaceAmbiance");
    waves.clip = tone("surfaceWaves", 1.0f);
    waves.loop = true;
    waves.play();
    waves.playOneShot(tone("click", 0.1f));
    engine.frame(1.0f / 60.0f);
    waves.stop();
    // The loop and the one-shot make two entries; stopping the source does not take them out of
    // the record.
    ASSERT_EQ(audioRecorder().played().size(), 2u);
    EXPECT_EQ(audioRecorder().played()[0].clip, "surfaceWaves");

    // and the backend itself, called directly, does nothing and complains of nothing
    al->play(waves, *waves.clip, 1.0f, 1.0f, true, false);
    al->update({&waves});
    al->stop(waves);
    EXPECT_EQ(al->playingVoices(), 0);
    EXPECT_FALSE(al->voiceOf(waves));
    EXPECT_EQ(al->errors(), 0);
    EXPECT_TRUE(log.texts(log::Level::Warning).empty());
    EXPECT_TRUE(log.texts(log::Level::Error).empty());
}

struct OpenALOutput : OpenALAudioTest {
    std::unique_ptr<OpenALAudio> al;
    void SetUp() override {
        al = installOpenALAudio();
        // Skipping in SetUp keeps the test body from running, so the bodies can use al without
        // testing isOpen again.
        if (!al->isOpen()) GTEST_SKIP() << "no OpenAL output opened, not even OpenAL Soft's null one";
        ASSERT_EQ(&audioBackend(), al.get());
    }
};

TEST_F(OpenALOutput, OneShotsOverlapTheClipStopLeavesThemRingingAndClipsUploadOnce) {
    AudioSource& speaker = source("SoundManager");
    speaker.clip = tone("underwaterLoop", 3.0f);
    speaker.loop = true;
    speaker.volume = 0.5f;
    speaker.play();
    const AudioClipPtr click = tone("click", 3.0f);
    speaker.playOneShot(click);
    speaker.playOneShot(click, 0.5f);
    // One voice for the loop and one for each click make three, but both clicks share a clip, so
    // two uploads are enough.
    EXPECT_EQ(al->playingVoices(), 3);
    EXPECT_EQ(al->uploadedClips(), 2u);

    auto voice = al->voiceOf(speaker);
    ASSERT_TRUE(voice);
    EXPECT_TRUE(voice->playing);
    EXPECT_TRUE(voice->loop);
    EXPECT_FLOAT_EQ(voice->gain, 0.5f);

    // Restarting the clip keeps one voice for it.
    speaker.play();
    EXPECT_EQ(al->playingVoices(), 3);

    speaker.stop();
    // The source's voice can still be looked up after the stop and reports that it is not playing.
    // The two clicks remain, being three seconds long and independent of the source's own clip.
    EXPECT_FALSE(al->voiceOf(speaker)->playing);
    EXPECT_EQ(al->playingVoices(), 2);
    EXPECT_EQ(al->errors(), 0);
}

TEST_F(OpenALOutput, EachFrameFollowsVolumePitchAndMuteAndADestroyedSourceFallsSilent) {
    AudioSource& waves = source("SurfaceAmbiance");
    waves.clip = tone("surfaceWaves", 3.0f);
    waves.loop = true;
    waves.play();
    struct Step {
        float volume, pitch;
        bool mute;
        float gain, playedPitch;
    } steps[] = {
        {0.25f, 1.5f, false, 0.25f, 1.5f}, {0.8f, 0.0f, false, 0.8f, 0.01f}, {0.8f, 1.0f, true, 0.0f, 1.0f}};
    for (const Step& s : steps) {
        waves.volume = s.volume;
        waves.pitch = s.pitch;
        waves.mute = s.mute;
        // The fields are plain values, so a change reaches the voice when a frame runs, not on
        // assignment.
        engine.frame(1.0f / 60.0f);
        auto voice = al->voiceOf(waves);
        ASSERT_TRUE(voice);
        EXPECT_FLOAT_EQ(voice->gain, s.gain);
        EXPECT_FLOAT_EQ(voice->pitch, s.playedPitch);
    }
    destroy(&waves.gameObject());
    // Destruction takes effect at the end of a frame, so a second frame runs with the source
    // already gone.
    engine.frame(1.0f / 60.0f);
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(al->playingVoices(), 0);
    EXPECT_EQ(al->errors(), 0);
}

TEST_F(OpenALOutput, ClosingItPutsTheRecorderBack) {
    // Destroying the backend must also uninstall it, or audioBackend would refer to a dead object.
    al.reset();
    EXPECT_EQ(&audioBackend(), &audioRecorder());
}

}  // namespace
