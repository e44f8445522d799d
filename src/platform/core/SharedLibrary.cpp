/*
 * Loads a library on first use and looks up functions by name, keeping the single attempt's handle
 * or error for later calls.
 */
#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace engine {

bool SharedLibrary::open() {
    // Concurrent first callers wait here for the result; a failed load is not retried.
    std::call_once(opened_, [this] {
        handle_ = dlopen(soname_, RTLD_LAZY);
        if (!handle_) {
            const char* why = dlerror();
            error_ = std::string("cannot load ") + soname_ + (why ? std::string(": ") + why : std::string());
        }
    });
    return handle_ != nullptr;
}

void* SharedLibrary::symbol(const char* name) {
    void* fn = open() ? dlsym(handle_, name) : nullptr;
    if (!fn) {
        // An empty error_ means the library opened but the lookup failed.
        std::fprintf(stderr, "apnea: %s has no %s (%s)\n", soname_, name,
                     error_.empty() ? "an older version than the game was built with" : error_.c_str());
        std::abort();
    }
    return fn;
}

}  // namespace engine
