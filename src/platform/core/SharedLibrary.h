#pragma once

#include <mutex>
#include <string>

namespace engine {

// A system library opened at its first use rather than by the loader at start-up. The window's and the
// sound's libraries (SDL with the X, Wayland and PulseAudio libraries it pulls in, OpenAL) are two thirds
// of a headless process's start-up when linked; the programs call them through forwarding functions of
// the same names (platform/gl/SystemLibraries.cpp, platform/audio/openal/OpenALLibrary.cpp) that open the
// library here the first time one is called.
class SharedLibrary {
public:
    explicit SharedLibrary(const char* soname) : soname_(soname) {}

    // Opens the library once; false (with why in error()) when it is not on the machine.
    bool open();
    // The named function of the opened library. A library that opened but lacks a function the game was
    // built against is an installation fault: it is reported and the process ends.
    void* symbol(const char* name);
    const std::string& error() const { return error_; }
    const char* soname() const { return soname_; }

private:
    const char* soname_;
    std::once_flag opened_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace engine

// Defines the C function `name` (declared by the library's own header, which checks the signature) as a
// call through the library's function of that name, looked up once.
#define APNEA_FORWARD(library, Ret, name, params, args)                                      \
    extern "C" Ret name params {                                                             \
        static const auto fn = reinterpret_cast<decltype(&::name)>((library).symbol(#name)); \
        return fn args;                                                                      \
    }
