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
    // Before the frame's cameras draw: true when the interface will cover the whole screen with opaque
    // pixels, so that nothing drawn into the screen before it could show.
    virtual bool prepare(Scene&, Vec2 /*screenPixels*/) { return false; }
    virtual void paint(Scene& scene, Vec2 screenPixels) = 0;
};

}  // namespace engine::gl
