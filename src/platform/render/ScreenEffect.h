#pragma once
// The screen post-processing effect on a camera: a vignette that darkens the picture from the edges in.
// Drawn after the camera's own post-processing and before the user interface.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class ScreenEffect : public Behaviour {
public:
    bool vignette = false;
    Color vignetteColor = Color::black();
    // 0 leaves the picture open; around 0.6 only a small hole in the middle is left.
    float vignetteAmount = 0.0f;
    // 0 is a hard edge, 1 fades over the whole way in.
    float vignetteSoftness = 0.5f;
};

}  // namespace engine
