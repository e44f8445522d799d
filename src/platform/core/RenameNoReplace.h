#pragma once
// renameat2 and RENAME_NOREPLACE come with glibc's <stdio.h>. A C library without them (emscripten's)
// gets a renameat2 that fails with ENOSYS, so callers take their check-then-rename path.

#include <cerrno>
#include <cstdio>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
inline int renameat2(int, const char*, int, const char*, unsigned) {
    errno = ENOSYS;
    return -1;
}
#endif
