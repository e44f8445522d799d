#include "platform/render/RenderSystem.h"

#include "platform/render/RenderSettings.h"

namespace engine {

void RenderSystem::sceneStarting(Scene&) {
    // Fog and ambient light belong to a scene; the next one starts from the defaults.
    resetRenderSettings();
}

void RenderSystem::render() {
    if (backend_) backend_->drawFrame(activeScene());
}

}  // namespace engine
