#pragma once
// The camera's post-processing hook. Every enabled ImageEffect on a camera's object is called once a
// frame, in component order, after the camera has drawn: `source` holds the picture so far, and what the
// effect copies into `destination` (Blit.h) is what the next effect, or the screen, gets. An effect that
// has nothing to do copies the source across unchanged.
//
// The camera's ScreenEffect (the vignette) is not one of these: the backend lays it over the result of the
// last effect, before the user interface.

#include "platform/core/Component.h"
#include "platform/render/RenderTexture.h"

namespace engine {

class ImageEffect : public Behaviour {
public:
    // Public so that tests and benchmarks can run one effect on targets of their choosing.
    virtual void onRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
};

}  // namespace engine
