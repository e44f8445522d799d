/*
 * Keeps the one backend that sounds go to, with the recorder standing in when none is installed.
 * Once a frame AudioSystem starts the waiting sources and shows the backend the live ones. The
 * backend is a bare pointer, so its owner must unset it before destroying it.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace engine {
namespace {
RecordingAudio recorder;
AudioBackend* current = nullptr;
}  // namespace

void RecordingAudio::play(AudioSource& source, const AudioClip& clip, float volume, float pitch, bool loop,
                          bool oneShot) {
    played_.push_back({clip.name, source.gameObject().name(), volume, pitch, loop, oneShot, time()});
}

AudioBackend& audioBackend() {
    return current ? *current : recorder;
}

void setAudioBackend(AudioBackend* backend) {
    current = backend;
}

RecordingAudio& audioRecorder() {
    return recorder;
}

void AudioSystem::sceneEnding(Scene& scene) {
    // Only a live source can be playing: disabling one stops it.
    for (AudioSource* s : scene.live<AudioSource>())
        s->stop();
}

void AudioSystem::render() {
    const std::vector<AudioSource*> sources = activeScene().live<AudioSource>();
    // Starting comes first, so the update below already finds these sources playing.
    for (AudioSource* s : sources)
        if (s->pendingAutoPlay_) s->play();
    audioBackend().update(sources);
}

}  // namespace engine
