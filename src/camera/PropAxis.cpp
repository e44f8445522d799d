#include "camera/PropAxis.h"

#include "platform/core/Log.h"

std::optional<engine::Vec3> propAxis(const std::string& name) {
    if (name == "x") return engine::axis::right;
    if (name == "y") return engine::axis::up;
    if (name == "z") return engine::axis::forward;
    engine::log::error("Axis must be lowercase: x,y,z");
    return std::nullopt;
}
