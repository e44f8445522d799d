/*
 * Keeps one shared Shader per name in a program-wide map, next to the device's support check. add
 * puts a new name to the check, and setSupportCheck puts the names already known to it, so the two
 * can be called in either order.
 */
#include "platform/render/Shader.h"

#include <map>

namespace engine {
namespace {
// Shaders live as long as the program: scenes come and go, their programs stay compiled.
std::map<std::string, ShaderPtr, std::less<>>& known() {
    static std::map<std::string, ShaderPtr, std::less<>> shaders;
    return shaders;
}
Shader::SupportCheck& supportCheck() {
    static Shader::SupportCheck check;
    return check;
}
}  // namespace

ShaderPtr Shader::find(std::string_view name) {
    auto it = known().find(name);
    return it == known().end() ? nullptr : it->second;
}

ShaderPtr Shader::add(std::string name) {
    if (ShaderPtr existing = find(name)) return existing;
    auto shader = std::make_shared<Shader>(name, !supportCheck() || supportCheck()(name));
    // The name is moved only now, after the shader took its copy and the check read it.
    known().emplace(std::move(name), shader);
    return shader;
}

std::vector<std::string> Shader::names() {
    std::vector<std::string> out;
    for (const auto& [name, shader] : known())
        out.push_back(name);
    return out;
}

void Shader::setSupportCheck(SupportCheck check) {
    supportCheck() = std::move(check);
    for (auto& [name, shader] : known())
        shader->setSupported(!supportCheck() || supportCheck()(name));
}

}  // namespace engine
