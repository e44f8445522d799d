/*
 * Keeps a source's own playing state and passes its sounds to the current backend. Enabling only
 * asks for a start, which AudioSystem carries out when it renders; a stop or a disable before then
 * withdraws it.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

bool AudioSource::canPlay() const {
    return isActiveAndEnabled();
}

void AudioSource::play() {
    pendingAutoPlay_ = false;
    if (!canPlay() || !clip) return;
    playing_ = true;
    startedAt_ = time();
    audioBackend().play(*this, *clip, mute ? 0.0f : volume, pitch, loop, false);
}

void AudioSource::stop() {
    pendingAutoPlay_ = false;
    if (!playing_) return;
    playing_ = false;
    audioBackend().stop(*this);
}

void AudioSource::playOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!canPlay() || !oneShot) return;
    audioBackend().play(*this, *oneShot, mute ? 0.0f : volume * volumeScale, pitch, false, true);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    if (loop) return true;
    // Worked out from the clock, without asking the backend: a 2 second clip at pitch 2 counts as
    // playing for 1 second.
    const float rate = pitch > 0.0f ? pitch : 1.0f;
    return time() - startedAt_ < static_cast<double>(clip->length() / rate);
}

void AudioSource::onEnable() {
    if (playOnAwake) pendingAutoPlay_ = true;
}

void AudioSource::onDisable() {
    pendingAutoPlay_ = false;
    stop();
}

}  // namespace engine
