/*
 * Records a frame as a list of commands and then offers it to the backend. render() clears the
 * record, walks the enabled cameras in depth order and lets each append its commands, with effects
 * run between a camera's drawing and the screen. Recording happens with or without a backend, so
 * effects run and temporaries are settled either way.
 */
#include "platform/render/RenderSystem.h"

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/RenderSettings.h"

namespace engine {

namespace {

void drawCamera(FrameRecord& record, Camera& camera, const RenderTexture& target) {
    RenderCommand& c = record.commands.emplace_back();
    c.kind = RenderCommand::Kind::DrawCamera;
    c.camera = &camera;
    c.destination = target;
}

void renderCamera(FrameRecord& record, Camera& camera) {
    std::vector<ImageEffect*> effects;
    for (ImageEffect* e : camera.getComponents<ImageEffect>())
        if (e->isActiveAndEnabled()) effects.push_back(e);
    if (effects.empty()) {
        drawCamera(record, camera, record.screen);
        return;
    }
    RenderTexture screen = record.screen;
    RenderTexture* source = RenderTexture::getTemporary(screen.width(), screen.height(), 24);
    drawCamera(record, camera, *source);
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const bool last = i + 1 == effects.size();
        RenderTexture* destination =
            last ? &screen : RenderTexture::getTemporary(screen.width(), screen.height(), 24);
        ImageEffect& effect = *effects[i];
        // An effect may disable itself, or another, on the way; the chain still reaches the screen.
        guardedCall(effect, "onRenderImage", [&] { effect.onRenderImage(*source, *destination); });
        // Released only after the effect has read it, so the next round can reuse it: when effects
        // borrow nothing themselves, three of them run A to B, B to A, A to screen on two targets.
        RenderTexture::releaseTemporary(source);
        source = destination;
    }
}

}  // namespace

void RenderSystem::sceneStarting(Scene&) {
    // Fog and ambient light belong to a scene; the next one starts from the defaults.
    resetRenderSettings();
}

void RenderSystem::render() {
    FrameRecord& record = detail::frameRecordForWriting();
    record.frame = frameCount();
    record.screen = RenderTexture::screen();
    record.commands.clear();
    for (Camera* camera : Camera::allInDrawOrder())
        renderCamera(record, *camera);
    // Must follow the cameras, since it takes back every temporary still handed out.
    if (const int leaked = RenderTexture::endFrame(kTemporaryLifetimeFrames); leaked > 0)
        log::warning("render: " + std::to_string(leaked) + " temporary targets were not released this frame");
    if (backend_) backend_->drawFrame(activeScene(), record);
}

}  // namespace engine
