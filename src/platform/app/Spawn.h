#pragma once
// <spawn.h>. Emscripten's C library declares posix_spawnp but has none: a page starts no processes.
// There it fails as unsupported, so whatever asked reports that it could not start the program.

#include <spawn.h>

#ifdef __EMSCRIPTEN__
#include <cerrno>

extern "C" inline int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*,
                                   const posix_spawnattr_t*, char* const*, char* const*) {
    return ENOSYS;
}
#endif
