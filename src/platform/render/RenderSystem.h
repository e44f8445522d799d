#pragma once
// Connects the render data to whatever draws it. Headless nothing draws; the window build plugs its
// backend in here.

#include "platform/core/Engine.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void drawFrame(Scene& scene) = 0;
};

class RenderSystem : public System {
public:
    void setBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* backend() const { return backend_; }

    void sceneStarting(Scene&) override;
    void render() override;

private:
    RenderBackend* backend_ = nullptr;
};

}  // namespace engine
