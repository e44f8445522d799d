#pragma once
// Turns the scene's render data into a frame record (Blit.h) once a frame, and hands the record to
// whatever draws it. Headless nothing draws; the window build plugs its backend in here.
//
// The cameras draw the 3D view at the render scale (RenderScale.h). At scale 1 the view is the screen;
// below it the view is a temporary target of scale × the screen's pixels, with depth, that one filtered
// copy brings to the screen after the last camera. For each enabled camera in drawing order: a camera
// without image effects draws straight into the view. A camera with some draws into a temporary of the
// view's size with depth, and each enabled effect on its object, in component order, is given the
// picture so far and a destination: a fresh temporary of the view's size, or the view for the last one.
// The user interface is drawn after all of it, on the screen at its full pixels.

#include "platform/core/Engine.h"
#include "platform/render/Blit.h"
#include "platform/render/Picture.h"
#include "platform/render/RenderScale.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Replays the frame's record: draws each camera and each copy in order, then the screen effects
    // and the user interface.
    virtual void drawFrame(Scene& scene, const FrameRecord& record) = 0;
    // The 3D view of the frame just drawn, when its record asked for one (FrameRecord::viewPicture):
    // the screen after the cameras and their copies, before the screen effects and the interface.
    virtual std::optional<Picture> viewPicture() { return std::nullopt; }
};

class RenderSystem : public System {
public:
    // Free temporaries left unused this many frames are forgotten.
    static constexpr int kTemporaryLifetimeFrames = 60;

    void setBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* backend() const { return backend_; }

    void sceneStarting(Scene&) override;
    void render() override;

    // The loop's measured time of the frame just shown, in milliseconds: AUTO follows it. Runs without
    // real time (headless, screenshots, tests) give none, and AUTO keeps its guess from the screen.
    void frameMeasured(double ms);
    // The scale the next frame is drawn at, from the fixed scale, the quality and the rule.
    float scaleForNextFrame();
    const RenderScaleRule& rule() const { return rule_; }

private:
    void followScreen(int width, int height);

    RenderBackend* backend_ = nullptr;
    RenderScaleRule rule_;
    int ruleWidth_ = 0, ruleHeight_ = 0;  // the screen the rule's guess was made for
};

}  // namespace engine
