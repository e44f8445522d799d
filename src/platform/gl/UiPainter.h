#pragma once
// What the window's frame calls last: draw the user interface over the finished picture (after the
// cameras, their post-processing and the vignette). Needs the window's OpenGL context current.

#include "platform/core/Math.h"

namespace engine {
class Scene;
}

namespace engine::gl {

class UiPainter {
public:
    virtual ~UiPainter() = default;
    virtual void paint(Scene& scene, Vec2 screenPixels) = 0;
};

}  // namespace engine::gl
