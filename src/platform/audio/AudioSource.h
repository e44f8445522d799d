#pragma once
// A sound player on a scene object. `play` (re)starts its clip; `playOneShot` adds a voice that mixes
// with whatever the source is already playing. A disabled source or an inactive object plays nothing.

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    using ListedAs = AudioSource;  // the scene keeps the live ones at hand: Scene::live<AudioSource>()

    AudioClipPtr clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;  // starts at the end of the frame it is enabled in, if still enabled then
    bool mute = false;

    void play();
    void stop();
    void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    // The source's own clip is sounding (one-shots are not counted).
    bool isPlaying() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioSystem;
    bool canPlay() const;

    bool playing_ = false;
    double startedAt_ = 0.0;
    bool pendingAutoPlay_ = false;
};

}  // namespace engine
