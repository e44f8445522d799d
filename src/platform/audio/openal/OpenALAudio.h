#pragma once
// Sound through OpenAL Soft: every AudioSource gets a voice of its own for its clip (volume, pitch and
// loop followed every frame), and one-shots take voices from a shared pool, so they overlap each other and
// the source's clip. Clips are uploaded once, on first play, and kept.
//
// With no output device (a server without a sound card, a CI container) the backend opens nothing, makes
// no OpenAL call and plays nothing; installOpenALAudio then leaves the recorder in place, so a game
// without sound runs exactly as headless.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Object.h"

namespace engine {

class OpenALAudio : public AudioBackend {
public:
    // Opens the named output, or the system's default when null.
    explicit OpenALAudio(const char* deviceName = nullptr);
    ~OpenALAudio() override;
    OpenALAudio(const OpenALAudio&) = delete;
    OpenALAudio& operator=(const OpenALAudio&) = delete;

    // A device and its context opened; false means every call is silently ignored.
    bool isOpen() const { return context_ != nullptr; }
    const std::string& deviceName() const { return deviceName_; }

    void play(AudioSource& source, const AudioClip& clip, float volume, float pitch, bool loop,
              bool oneShot) override;
    void stop(AudioSource& source) override;
    void update(const std::vector<AudioSource*>& sources) override;

    // What is sounding: each source's own clip and the one-shots still ringing.
    int playingVoices() const;
    // The voice of a source's own clip as OpenAL has it, for the debug overlay and tests.
    struct VoiceState {
        bool playing = false;
        float gain = 0.0f;
        float pitch = 0.0f;
        bool loop = false;
    };
    std::optional<VoiceState> voiceOf(const AudioSource& source) const;
    std::size_t uploadedClips() const { return buffers_.size(); }
    // The OpenAL errors met so far (each one is also a warning line, the first of its kind).
    int errors() const { return errors_; }

    static constexpr int kMaxOneShots = 48;

private:
    struct Buffer {
        unsigned id = 0;
        // A clip is known by its address; these tell a new clip made where a freed one was.
        std::string name;
        const float* samples = nullptr;
        std::size_t count = 0;
        int rate = 0;
    };
    struct Voice {
        unsigned id = 0;
        Ref<AudioSource> owner;     // a source's own voice only
        std::uint64_t started = 0;  // for taking the oldest one-shot when the pool runs dry
    };

    unsigned buffer(const AudioClip& clip);
    Voice* ownVoice(AudioSource& source, bool create);
    Voice* freeOneShot();
    void check(const char* what);

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::string deviceName_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::vector<unsigned> retired_;  // buffers of clips gone, deleted with the backend
    std::unordered_map<const AudioSource*, Voice> own_;
    std::vector<Voice> oneShots_;
    std::uint64_t plays_ = 0;
    int errors_ = 0;
};

// Opens the output (the default one unless named) and makes it the backend every AudioSource plays through.
// Without a device it writes one line to the log and leaves the recorder installed. Keep the object while
// sounds should play; destroying it puts the recorder back.
std::unique_ptr<OpenALAudio> installOpenALAudio(const char* deviceName = nullptr);

}  // namespace engine
