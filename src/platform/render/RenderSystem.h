#pragma once
// Turns the scene's render data into a frame record (Blit.h) once a frame, and hands the record to
// whatever draws it. Headless nothing draws; the window build plugs its backend in here.
//
// For each enabled camera in drawing order: a camera without image effects draws straight onto the
// screen. A camera with some draws into a screen-sized temporary target with depth, and each enabled
// effect on its object, in component order, is given the picture so far and a destination: a fresh
// temporary, or the screen for the last one.

#include "platform/core/Engine.h"
#include "platform/render/Blit.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Replays the frame's record: draws each camera and each copy in order, then the screen effects
    // and the user interface.
    virtual void drawFrame(Scene& scene, const FrameRecord& record) = 0;
};

class RenderSystem : public System {
public:
    // Free temporaries left unused this many frames are forgotten.
    static constexpr int kTemporaryLifetimeFrames = 60;

    void setBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* backend() const { return backend_; }

    void sceneStarting(Scene&) override;
    void render() override;

private:
    RenderBackend* backend_ = nullptr;
};

}  // namespace engine
