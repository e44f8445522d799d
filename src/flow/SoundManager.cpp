#include "flow/SoundManager.h"

#include "flow/Captions.h"
#include "platform/core/GameObject.h"

using namespace engine;

SoundManager* SoundManager::ins = nullptr;

void SoundManager::start() {
    audioSource = getComponent<AudioSource>();
}

void SoundManager::onDestroy() {
    if (ins == this) ins = nullptr;
}

void SoundManager::playSound(const AudioClipPtr& clip) {
    playSound(clip, 1.0f, 1.0f);
}

void SoundManager::playSound(const AudioClipPtr& clip, float volume) {
    playSound(clip, volume, 1.0f);
}

void SoundManager::playSound(const AudioClipPtr& clip, float volume, float pitch) {
    // A request before start only completes the look-up; that one sound is dropped.
    if (!audioSource) {
        audioSource = getComponent<AudioSource>();
        return;
    }
    // Volume and pitch stay set on the source until the next call.
    audioSource->pitch = pitch;
    audioSource->volume = volume;
    audioSource->playOneShot(clip);
    if (Captions::ins) Captions::ins->heard(clip);
}
