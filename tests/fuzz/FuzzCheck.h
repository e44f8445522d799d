#pragma once
// What a fuzzer checks beyond the sanitizers: a property every input must keep. A broken one prints
// what broke and aborts, so libFuzzer keeps the input that did it.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: the input broke: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)
