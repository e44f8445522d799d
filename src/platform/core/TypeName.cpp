/*
 * Turns the compiler's type names into readable ones with the C++ ABI's demangler, keeping the
 * mangled name when that fails.
 */
#include "platform/core/TypeName.h"

#include <cxxabi.h>
#include <cstdlib>

#include "platform/core/Object.h"

namespace engine {

std::string demangle(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : mangled;
    // The demangler's buffer comes from malloc; freeing null does nothing.
    std::free(demangled);
    return out;
}

std::string typeName(const Object& o) {
    return demangle(typeid(o).name());
}

}  // namespace engine
