/*
 * Callers reach the component through `ins`, pick one of its clips and hand it to playSound, whose
 * shorter overloads fill in volume 1 and pitch 1 before calling the longest.
 */
#pragma once
// Plays the dive's short sound effects through one audio source, one-shot, so that they overlap.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

class SoundManager : public engine::Behaviour {
public:
    engine::AudioClipPtr popSound;
    engine::AudioClipPtr levelCompletedSound;
    engine::AudioClipPtr levelFailedSound;
    engine::AudioClipPtr dropSound;
    engine::AudioClipPtr crashSound;
    engine::AudioClipPtr hintSound;
    engine::AudioClipPtr clickSound;
    engine::AudioClipPtr rewardSound;
    engine::AudioClipPtr coinSound;
    engine::AudioClipPtr speargunFire;
    engine::AudioClipPtr spearHitSound;  // the shaft striking a fish
    engine::AudioClipPtr blackoutSound;
    engine::AudioClipPtr gulpSound;
    engine::AudioClipPtr bubbleExhaleSound;

    // Null before awake and after destruction, so callers test it; onDestroy clears it only while
    // it still points at this object, which keeps a newer instance in place.
    static SoundManager* ins;

    void playSound(const engine::AudioClipPtr& clip);
    void playSound(const engine::AudioClipPtr& clip, float volume);
    void playSound(const engine::AudioClipPtr& clip, float volume, float pitch);

protected:
    void awake() override { ins = this; }
    void start() override;
    void onDestroy() override;

private:
    // Looked up in start, or by a playSound call that comes earlier.
    engine::Ref<engine::AudioSource> audioSource;
};
