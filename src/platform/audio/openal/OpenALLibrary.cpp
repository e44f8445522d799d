// OpenAL Soft, opened when a window first asks for sound: the executables link these forwarding functions
// in its place, so headless runs never load it (engine::SharedLibrary says why). A machine without it
// plays silent, as one without a sound device does. The browser build links emscripten's OpenAL directly.
#ifndef __EMSCRIPTEN__

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/core/SharedLibrary.h"

namespace {
engine::SharedLibrary openal("libopenal.so.1");
}  // namespace

// Every use of OpenAL starts by opening a device.
extern "C" ALCdevice* alcOpenDevice(const ALCchar* devicename) {
    if (!openal.open()) return nullptr;
    static const auto fn = reinterpret_cast<decltype(&::alcOpenDevice)>(openal.symbol("alcOpenDevice"));
    return fn(devicename);
}

APNEA_FORWARD(openal, ALCboolean, alcCloseDevice, (ALCdevice * device), (device))
APNEA_FORWARD(openal, ALCcontext*, alcCreateContext, (ALCdevice * device, const ALCint* attrlist),
              (device, attrlist))
APNEA_FORWARD(openal, ALCboolean, alcMakeContextCurrent, (ALCcontext * context), (context))
APNEA_FORWARD(openal, void, alcDestroyContext, (ALCcontext * context), (context))
APNEA_FORWARD(openal, const ALCchar*, alcGetString, (ALCdevice * device, ALCenum param), (device, param))
APNEA_FORWARD(openal, ALenum, alGetError, (void), ())
APNEA_FORWARD(openal, void, alGenSources, (ALsizei n, ALuint* sources), (n, sources))
APNEA_FORWARD(openal, void, alDeleteSources, (ALsizei n, const ALuint* sources), (n, sources))
APNEA_FORWARD(openal, void, alSourcef, (ALuint source, ALenum param, ALfloat value), (source, param, value))
APNEA_FORWARD(openal, void, alSource3f, (ALuint source, ALenum param, ALfloat v1, ALfloat v2, ALfloat v3),
              (source, param, v1, v2, v3))
APNEA_FORWARD(openal, void, alSourcei, (ALuint source, ALenum param, ALint value), (source, param, value))
APNEA_FORWARD(openal, void, alGetSourcef, (ALuint source, ALenum param, ALfloat* value),
              (source, param, value))
APNEA_FORWARD(openal, void, alGetSourcei, (ALuint source, ALenum param, ALint* value), (source, param, value))
APNEA_FORWARD(openal, void, alSourcePlay, (ALuint source), (source))
APNEA_FORWARD(openal, void, alSourceStop, (ALuint source), (source))
APNEA_FORWARD(openal, void, alGenBuffers, (ALsizei n, ALuint* buffers), (n, buffers))
APNEA_FORWARD(openal, void, alDeleteBuffers, (ALsizei n, const ALuint* buffers), (n, buffers))
APNEA_FORWARD(openal, void, alBufferData,
              (ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq),
              (buffer, format, data, size, freq))

#endif
