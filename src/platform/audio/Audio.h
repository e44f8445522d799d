#pragma once
// Where sounds go. Headless it is a recorder that tests read; the window build puts OpenAL here.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

namespace engine {

class AudioSource;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // A source starts its clip (restarting it if it was playing) or adds a one-shot voice.
    virtual void play(AudioSource& source, const AudioClip& clip, float volume, float pitch, bool loop,
                      bool oneShot) = 0;
    virtual void stop(AudioSource& source) = 0;  // the source's own clip; one-shots ring out
    // Once a frame: sources may have changed volume, pitch or position.
    virtual void update(const std::vector<AudioSource*>& sources) { (void)sources; }
};

// Records every sound that starts, in order.
class RecordingAudio : public AudioBackend {
public:
    struct Played {
        std::string clip;
        std::string source;  // the object's name
        float volume;
        float pitch;
        bool loop;
        bool oneShot;
        double time;
    };
    void play(AudioSource& source, const AudioClip& clip, float volume, float pitch, bool loop,
              bool oneShot) override;
    void stop(AudioSource&) override { ++stops_; }

    const std::vector<Played>& played() const { return played_; }
    int stops() const { return stops_; }
    void clear() {
        played_.clear();
        stops_ = 0;
    }

private:
    std::vector<Played> played_;
    int stops_ = 0;
};

// The backend sounds go to; never null (a recorder until something else is set).
AudioBackend& audioBackend();
// Installs a backend (not owned); null restores the built-in recorder.
void setAudioBackend(AudioBackend* backend);
RecordingAudio& audioRecorder();

// Starts sources that asked to play on awake, and lets the backend follow the live sources.
class AudioSystem : public System {
public:
    void sceneEnding(Scene& scene) override;
    void render() override;
};

}  // namespace engine
