/*
 * Plays clips through OpenAL: a clip is uploaded to a buffer once, a voice is chosen, and the
 * buffer is attached and started. A source that has played keeps one voice of its own, restarted
 * by its next play, while one-shots share a capped pool. The update each frame carries volume,
 * pitch and loop over to the sources' own voices and frees those whose source is gone. When no
 * device opened, sounds are dropped without touching OpenAL.
 */
#include "platform/audio/openal/OpenALAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

ALCdevice* asDevice(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* asContext(void* p) {
    return static_cast<ALCcontext*>(p);
}

// OpenAL refuses a pitch of zero or less; the slowest a source plays is this.
constexpr float kMinPitch = 0.01f;

// Values that are not finite are replaced before OpenAL sees them: such a volume becomes silence
// and such a pitch becomes 1. A pitch of 0 becomes 0.01.
void setVoice(unsigned id, float volume, float pitch, bool loop) {
    alSourcef(id, AL_GAIN, std::max(0.0f, std::isfinite(volume) ? volume : 0.0f));
    alSourcef(id, AL_PITCH, std::max(kMinPitch, std::isfinite(pitch) ? pitch : 1.0f));
    alSourcei(id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool sounding(unsigned id) {
    // Set beforehand, so if the query fails the voice counts as silent.
    ALint state = AL_STOPPED;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace

OpenALAudio::OpenALAudio(const char* deviceName) {
    ALCdevice* device = alcOpenDevice(deviceName);
    if (!device) return;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return;
    }
    // Stored only once every step has worked; a failure above undoes what was opened and leaves
    // both unset.
    device_ = device;
    context_ = context;
    if (const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER)) deviceName_ = name;
    // Drops any error left over from opening, so the first check does not blame a later call for
    // it.
    alGetError();
}

OpenALAudio::~OpenALAudio() {
    // Uninstalled first, so that sounds go to the recorder from here on and not to an object being
    // destroyed.
    if (&audioBackend() == this) setAudioBackend(nullptr);
    if (!isOpen()) return;
    // Voices go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source.
    for (auto& [source, voice] : own_) {
        alSourceStop(voice.id);
        alDeleteSources(1, &voice.id);
    }
    for (Voice& voice : oneShots_) {
        alSourceStop(voice.id);
        alDeleteSources(1, &voice.id);
    }
    for (auto& [clip, b] : buffers_)
        alDeleteBuffers(1, &b.id);
    if (!retired_.empty()) alDeleteBuffers(static_cast<ALsizei>(retired_.size()), retired_.data());
    // A context has to stop being current before it can be destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(asContext(context_));
    alcCloseDevice(asDevice(device_));
}

// OpenAL holds an error until it is read, so the text names the group of calls since the last
// check, not a single call. Each error found is counted, but the same code for the same task is
// logged once.
void OpenALAudio::check(const char* what) {
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) return;
    ++errors_;
    static std::set<std::pair<std::string, ALenum>> reported;
    if (reported.insert({what, error}).second)
        log::warning(std::string("OpenAL error ") + std::to_string(error) + " while " + what);
}

unsigned OpenALAudio::buffer(const AudioClip& clip) {
    Buffer& b = buffers_[&clip];
    // A clip made on demand is synthesised here, the first time it plays.
    const std::vector<float>& samples = clip.samples();
    // Entries are keyed by the clip's address, and a new clip may be made where an old one was, so
    // its name, samples, length and rate must match too. A new entry has id 0 and never matches.
    const bool same = b.id && b.name == clip.name && b.samples == samples.data() &&
                      b.count == samples.size() && b.rate == clip.sampleRate;
    if (same) return b.id;
    // A buffer may still be sounding on a voice, so the old one waits for the backend's end.
    if (b.id) retired_.push_back(b.id);
    b = {};
    // An id of 0 tells play() there is nothing to sound.
    if (samples.empty() || clip.sampleRate <= 0) return 0;
    std::vector<std::int16_t> pcm(samples.size());
    // Scales to 16 bits: 0.5 becomes 16384 and 1.5 is cut to 32767. Without the clamp, loud
    // samples would not fit the type.
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
        return static_cast<std::int16_t>(
            std::lround(std::clamp(std::isfinite(s) ? s : 0.0f, -1.0f, 1.0f) * 32767.0f));
    });
    alGenBuffers(1, &b.id);
    alBufferData(b.id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                 clip.sampleRate);
    check("uploading a clip");
    b.name = clip.name;
    b.samples = samples.data();
    b.count = samples.size();
    b.rate = clip.sampleRate;
    return b.id;
}

OpenALAudio::Voice* OpenALAudio::ownVoice(AudioSource& source, bool create) {
    auto it = own_.find(&source);
    // A source destroyed and another made at its address gets a fresh voice.
    if (it != own_.end() && it->second.owner.get() != &source) {
        // The OpenAL voice itself is reused; only the old sound ends and the owner changes.
        alSourceStop(it->second.id);
        it->second.owner = Ref<AudioSource>(source);
    }
    if (it != own_.end()) return &it->second;
    if (!create) return nullptr;
    Voice v;
    alGenSources(1, &v.id);
    // Every sound plays as if at the listener: the game's sounds are interface and ambience, not placed.
    alSourcei(v.id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(v.id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    v.owner = Ref<AudioSource>(source);
    check("making a voice");
    return &own_.emplace(&source, v).first->second;
}

// Prefers a voice that has fallen silent, then a new one while the pool is below its cap, and last
// the oldest that is still sounding.
OpenALAudio::Voice* OpenALAudio::freeOneShot() {
    for (Voice& v : oneShots_)
        if (!sounding(v.id)) return &v;
    if (static_cast<int>(oneShots_.size()) < kMaxOneShots) {
        Voice v;
        alGenSources(1, &v.id);
        alSourcei(v.id, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v.id, AL_POSITION, 0.0f, 0.0f, 0.0f);
        check("making a one-shot voice");
        oneShots_.push_back(v);
        return &oneShots_.back();
    }
    // Every voice is busy: the one that has rung longest gives way.
    Voice* oldest = &*std::min_element(oneShots_.begin(), oneShots_.end(),
                                       [](const Voice& a, const Voice& b) { return a.started < b.started; });
    alSourceStop(oldest->id);
    return oldest;
}

void OpenALAudio::play(AudioSource& source, const AudioClip& clip, float volume, float pitch, bool loop,
                       bool oneShot) {
    if (!isOpen()) return;
    const unsigned data = buffer(clip);
    if (!data) return;
    Voice* voice = oneShot ? freeOneShot() : ownVoice(source, true);
    // OpenAL does not let the buffer of a playing source be changed, so the voice is stopped
    // first. This is also what makes a second play restart the clip.
    alSourceStop(voice->id);
    alSourcei(voice->id, AL_BUFFER, static_cast<ALint>(data));
    setVoice(voice->id, volume, pitch, oneShot ? false : loop);
    alSourcePlay(voice->id);
    // A running count, not a time; freeOneShot takes the lowest as the oldest.
    voice->started = ++plays_;
    check("starting a sound");
}

void OpenALAudio::stop(AudioSource& source) {
    if (!isOpen()) return;
    // Makes no voice for a source that never played, as there is nothing to stop.
    if (Voice* voice = ownVoice(source, false)) alSourceStop(voice->id);
    check("stopping a sound");
}

void OpenALAudio::update(const std::vector<AudioSource*>& sources) {
    if (!isOpen()) return;
    for (AudioSource* s : sources) {
        Voice* voice = ownVoice(*s, false);
        // A silent voice is skipped, since it gets its settings when it next plays. One-shots are
        // not followed and keep the volume and pitch they started with.
        if (voice && sounding(voice->id)) setVoice(voice->id, s->mute ? 0.0f : s->volume, s->pitch, s->loop);
    }
    // A destroyed source's clip goes with it; its voice is freed.
    for (auto it = own_.begin(); it != own_.end();) {
        // The key is a bare address and may point at nothing by now, so only the owner reference
        // is asked whether the source still lives.
        if (it->second.owner) {
            ++it;
            continue;
        }
        alSourceStop(it->second.id);
        alDeleteSources(1, &it->second.id);
        it = own_.erase(it);
    }
    check("following the sources");
}

int OpenALAudio::playingVoices() const {
    if (!isOpen()) return 0;
    int n = 0;
    for (const auto& [source, voice] : own_)
        n += sounding(voice.id);
    for (const Voice& voice : oneShots_)
        n += sounding(voice.id);
    return n;
}

std::optional<OpenALAudio::VoiceState> OpenALAudio::voiceOf(const AudioSource& source) const {
    auto it = own_.find(&source);
    // Checking the owner keeps a voice left by a destroyed source from being reported for a new
    // one at the same address.
    if (!isOpen() || it == own_.end() || it->second.owner.get() != &source) return std::nullopt;
    VoiceState state;
    const unsigned id = it->second.id;
    state.playing = sounding(id);
    alGetSourcef(id, AL_GAIN, &state.gain);
    alGetSourcef(id, AL_PITCH, &state.pitch);
    ALint loop = AL_FALSE;
    alGetSourcei(id, AL_LOOPING, &loop);
    state.loop = loop == AL_TRUE;
    return state;
}

// The caller owns the result and must keep it for as long as sound is wanted, because destroying
// it brings the recorder back. Without a device a closed object is still returned and the backend
// already in place stays.
std::unique_ptr<OpenALAudio> installOpenALAudio(const char* deviceName) {
    auto audio = std::make_unique<OpenALAudio>(deviceName);
    if (audio->isOpen()) {
        setAudioBackend(audio.get());
        log::info("Sound: OpenAL on " + audio->deviceName());
    } else {
        log::info("Sound: no audio device opened, so the game runs silent");
    }
    return audio;
}

}  // namespace engine
