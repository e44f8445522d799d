#pragma once
// A shader program, known by name. The game's content makes its programs known at start-up; the window
// backend compiles them and marks the ones the device cannot run. Headless every known shader is
// supported, so effects take the same path they take on a phone that runs them.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Shader {
public:
    explicit Shader(std::string name, bool supported = true)
        : name_(std::move(name)), supported_(supported) {}

    const std::string& name() const { return name_; }
    bool isSupported() const { return supported_; }
    // Backend side: the program failed to build on this device (or builds again after a context loss).
    void setSupported(bool supported) { supported_ = supported; }

    // The known shader of that name, or null.
    static std::shared_ptr<Shader> find(std::string_view name);
    // Makes a shader known and returns it; a name already known returns the shader it names.
    static std::shared_ptr<Shader> add(std::string name);
    // The names of every known shader, in name order.
    static std::vector<std::string> names();

    // Backend side: how to tell whether this device runs a shader of a given name. Applied to every known
    // shader at once and to each one made known later; null (headless) supports them all.
    using SupportCheck = std::function<bool(const std::string& name)>;
    static void setSupportCheck(SupportCheck check);

private:
    std::string name_;
    bool supported_;
};

using ShaderPtr = std::shared_ptr<Shader>;

}  // namespace engine
