#pragma once
// Readable class names for log lines.

#include <string>
#include <typeinfo>

namespace engine {

class Object;

std::string demangle(const char* mangled);
std::string typeName(const Object& o);
template <class T>
std::string typeNameOf() {
    return demangle(typeid(T).name());
}

}  // namespace engine
