/*
 * Builds one frame record per render() call, then passes it to the backend if there is one. The
 * scale is settled first, because it decides whether the cameras draw to the screen or to a
 * smaller temporary; the cameras and their effect chains are recorded next, then the copy up to
 * the screen. A picture of the view is asked for through a static state shared with the graphics
 * functions: the request goes out with the next record, and the result waits there until it is
 * taken or cleared.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/ViewPicture.h"

namespace engine {

namespace {

void drawCamera(FrameRecord& record, Camera& camera, const RenderTexture& target) {
    RenderCommand& c = record.commands.emplace_back();
    c.kind = RenderCommand::Kind::DrawCamera;
    // A bare pointer: the camera has to stay alive until the record has been drawn.
    c.camera = &camera;
    c.destination = target;
}

void renderCamera(FrameRecord& record, Camera& camera) {
    std::vector<ImageEffect*> effects;
    for (ImageEffect* e : camera.getComponents<ImageEffect>())
        if (e->isActiveAndEnabled()) effects.push_back(e);
    if (effects.empty()) {
        drawCamera(record, camera, record.view);
        return;
    }
    RenderTexture view = record.view;
    RenderTexture* source = RenderTexture::getTemporary(view.width(), view.height(), 24);
    drawCamera(record, camera, *source);
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const bool last = i + 1 == effects.size();
        RenderTexture* destination =
            last ? &view : RenderTexture::getTemporary(view.width(), view.height(), 24);
        ImageEffect& effect = *effects[i];
        // An effect may disable itself, or another, on the way; the chain still reaches the screen.
        guardedCall(effect, "onRenderImage", [&] { effect.onRenderImage(*source, *destination); });
        // The source can go back to the pool as soon as its effect has recorded its work, since
        // the record is replayed in order. With three effects the chain can run A to B, B to A, A
        // to the view, so two targets are enough. The view itself becomes the source only after
        // the last effect, when the loop ends, so it is never released here.
        RenderTexture::releaseTemporary(source);
        source = destination;
    }
}

struct ViewPictureState {
    int maxWidth = 0, maxHeight = 0;  // 0: nothing asked
    std::optional<Picture> taken;
};

ViewPictureState& viewPictureState() {
    static ViewPictureState state;
    return state;
}

// Headless nothing is drawn: the picture is the colour the first camera clears to.
Picture standInViewPicture(const std::vector<Camera*>& cameras, int width, int height, int maxWidth,
                           int maxHeight) {
    const Color clear = cameras.empty() ? Color{0, 0, 0, 1} : cameras.front()->backgroundColor;
    // Adding 0.5 before the cast rounds to the nearest step: a channel of 0.5 becomes 128. Alpha
    // is always 255, whatever the camera's colour holds.
    const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(clamp01(clear.r) * 255.0f + 0.5f),
                                   static_cast<std::uint8_t>(clamp01(clear.g) * 255.0f + 0.5f),
                                   static_cast<std::uint8_t>(clamp01(clear.b) * 255.0f + 0.5f), 255};
    // The tighter side decides and nothing is enlarged: 1920×1080 within 480×480 gives k = 0.25, a
    // picture of 480×270.
    const double k = std::min({1.0, static_cast<double>(maxWidth) / std::max(1, width),
                               static_cast<double>(maxHeight) / std::max(1, height)});
    Picture picture;
    picture.width = std::max(1, static_cast<int>(std::max(1, width) * k));
    picture.height = std::max(1, static_cast<int>(std::max(1, height) * k));
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) *
                        4);
    for (std::size_t i = 0; i < picture.rgba.size(); ++i)
        picture.rgba[i] = pixel[i % 4];
    return picture;
}

}  // namespace

namespace graphics {

void requestViewPicture(int maxWidth, int maxHeight) {
    // Raising both sides to at least 1 matters because a width of 0 means that nothing was asked.
    // A second request before the next frame replaces the first.
    ViewPictureState& s = viewPictureState();
    s.maxWidth = std::max(1, maxWidth);
    s.maxHeight = std::max(1, maxHeight);
}

bool viewPictureRequested() {
    return viewPictureState().maxWidth > 0;
}

std::optional<Picture> takeViewPicture() {
    std::optional<Picture> picture = std::move(viewPictureState().taken);
    // Moving out of an optional leaves it engaged, so without the reset the next call would return
    // an emptied picture instead of nothing.
    viewPictureState().taken.reset();
    return picture;
}

void clearViewPicture() {
    viewPictureState() = {};
}

}  // namespace graphics

void RenderSystem::sceneStarting(Scene&) {
    // Fog and ambient light belong to a scene; the next one starts from the defaults.
    resetRenderSettings();
    // Drops a pending request as well as a picture nobody took, so neither carries over into the
    // new scene.
    graphics::clearViewPicture();
    rule_.restart();
}

void RenderSystem::followScreen(int width, int height) {
    if (width == ruleWidth_ && height == ruleHeight_) return;
    // A new screen starts from the guess: the old times were for other pixels.
    ruleWidth_ = width;
    ruleHeight_ = height;
    // A whole new rule: the window, the warm-up and the lengthened waits start afresh along with
    // the scale. The remembered size starts at 0×0, so the first call with a real size comes here
    // too.
    rule_ = RenderScaleRule(RenderScaleRule::guess(width, height));
}

float RenderSystem::scaleForNextFrame() {
    if (const std::optional<float> fixed = graphics::fixedRenderScale()) return *fixed;
    switch (graphics::quality()) {
        case GraphicsQuality::Sharp:
            return 1.0f;
        case GraphicsQuality::Fast:
            return graphics::kFastScale;
        case GraphicsQuality::Auto:
            break;
    }
    followScreen(screen::width(), screen::height());
    return rule_.scale();
}

void RenderSystem::frameMeasured(double ms) {
    if (!graphics::autoScaling()) return;
    // Done before the time is counted, so that after a resize it goes to the new rule and not into
    // the old window.
    followScreen(screen::width(), screen::height());
    rule_.frame(ms);
}

void RenderSystem::render() {
    FrameRecord& record = detail::frameRecordForWriting();
    record.frame = frameCount();
    record.screen = RenderTexture::screen();
    record.commands.clear();
    ViewPictureState& picture = viewPictureState();
    record.viewPictureWidth = picture.maxWidth;
    record.viewPictureHeight = picture.maxHeight;
    // A request is good for one frame. Clearing it before the cameras run means that one made by
    // an effect during this frame is kept for the next.
    picture.maxWidth = picture.maxHeight = 0;
    const float scale = scaleForNextFrame();
    // Has to come before setRenderScale, which overwrites the scale this compares with.
    if (scale != graphics::renderScale() && graphics::autoScaling()) {
        // AUTO's every step, in the log: a player's report (and the browser test) says where it settled.
        char line[64];
        std::snprintf(line, sizeof line, "render scale %.3f (AUTO)", static_cast<double>(scale));
        log::info(line);
    }
    graphics::detail::setRenderScale(scale);
    record.scale = scale;
    RenderTexture* view = nullptr;
    const std::vector<Camera*> cameras = Camera::allInDrawOrder();
    // Without a camera there is no view to bring up: the screen stays as the backend cleared it.
    if (scale < 1.0f && !cameras.empty()) {
        const auto scaled = [scale](int pixels) {
            // Rounded to the nearest pixel and never below one: at 0.625 a 1920×1080 screen gives
            // a view of 1200×675.
            return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * scale)));
        };
        view = RenderTexture::getTemporary(scaled(record.screen.width()), scaled(record.screen.height()), 24);
        record.view = *view;
    } else {
        record.view = record.screen;
    }
    for (Camera* camera : cameras)
        renderCamera(record, *camera);
    if (view) {
        // The one filtered copy up to the screen; the interface is drawn over it at full pixels.
        graphics::blit(*view, record.screen);
        RenderTexture::releaseTemporary(view);
    }
    // Runs after the releases above, so what it counts was left behind by effects, and it runs
    // without a backend too.
    if (const int leaked = RenderTexture::endFrame(kTemporaryLifetimeFrames); leaked > 0)
        log::warning("render: " + std::to_string(leaked) + " temporary targets were not released this frame");
    if (backend_) backend_->drawFrame(activeScene(), record);
    if (record.viewPictureWidth > 0) {
        // No backend, no picture from it and an invalid picture all end in the clear colour, so a
        // request is always answered with a valid picture. This has to follow drawFrame, as the
        // backend gives the view of the frame just drawn.
        std::optional<Picture> drawn = backend_ ? backend_->viewPicture() : std::nullopt;
        picture.taken = drawn && drawn->valid()
                            ? std::move(*drawn)
                            : standInViewPicture(cameras, record.screen.width(), record.screen.height(),
                                                 record.viewPictureWidth, record.viewPictureHeight);
    }
}

}  // namespace engine
