#include "camera/PropAxis.h"

#include "platform/core/Log.h"

std::optional<engine::Vec3> propAxis(const std::string& name) {
    // Every swaying blade asks each frame: one character, looked at directly.
    if (name.size() == 1) {
        switch (name[0]) {
            case 'x':
                return engine::axis::right;
            case 'y':
                return engine::axis::up;
            case 'z':
                return engine::axis::forward;
            default:
                break;
        }
    }
    engine::log::error("Axis must be lowercase: x,y,z");
    return std::nullopt;
}
