/*
 * Takes a picture in two steps spread over frames: takePicture() writes the caption and asks the
 * renderer for the view, then update() collects the finished image and keep() stores it in the
 * album and tells the dive's recorder. The pending caption links the two steps, and while it is
 * set no other picture can start. The catch's own picture goes the same way, with update() in
 * place of the button's press once followingCatch() has held long enough.
 */
#include "divelog/PhotoCamera.h"

#include <algorithm>

#include "camera/HelicopterCamera.h"
#include "content/ui/DiveCanvas.h"
#include "divelog/DiveRecorder.h"
#include "divelog/PhotoFrame.h"
#include "diver/PlayerController.h"
#include "fish/FishAI.h"
#include "fish/FishManager.h"
#include "flow/DiveState.h"
#include "flow/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/ViewPicture.h"
#include "platform/ui/Lookup.h"

using namespace engine;
namespace paths = content::divePaths;

PhotoCamera* PhotoCamera::ins = nullptr;

void PhotoCamera::onDestroy() {
    if (ins == this) ins = nullptr;
}

void PhotoCamera::start() {
    GameObject* canvas = engine::find(paths::kCanvas);
    button = ui::child(canvas, paths::kCameraButton);
    flash = ui::component<ui::Image>(canvas, paths::kCameraFlash);
    ui::show(button, false);
    if (flash) ui::show(&flash->gameObject(), false);
}

bool PhotoCamera::followingCatch() const {
    const PlayerController* diver = PlayerController::ins;
    if (!diver) return false;
    const FishAI* fish = diver->getHuntedFish();
    const HelicopterCamera* follow = diver->getFollowCamera();
    // Targets are compared by address, so the follow camera must be on the hunted fish itself and
    // not on another of its species.
    return fish && follow && follow->enabled() && follow->getTarget() == &fish->transform();
}

bool PhotoCamera::takePicture() {
    const PlayerController* diver = PlayerController::ins;
    Camera* eye = Camera::main();
    if (pending || !diver || !eye || !dive::isRunning()) return false;

    divelog::AlbumEntry caption;
    if (const DiveRecorder* recorder = DiveRecorder::ins) {
        caption.site = recorder->record().site;
        caption.date = recorder->record().date;
    }
    // Heights are negative under water: -12.4 is captioned as 12.4 m, and anything above -0.05
    // counts as the surface, the same limit the depth display uses.
    const float y = diver->getPlayerDepth();
    caption.depth = y > -0.05f ? 0.0f : -y;
    caption.ofCatch = followingCatch();
    if (caption.ofCatch) caption.catchSpecies = diver->getHuntedFish()->fishName;

    // The fish as the lens sees them now: the frame drawn next is this one's view.
    std::vector<divelog::Subject> subjects;
    if (FishManager::ins)
        for (const Ref<FishAI>& fish : FishManager::ins->getAllFishes())
            if (fish && fish->gameObject().activeInHierarchy())
                subjects.push_back({fish->fishName, fish->transform().position()});
    // The lower limit of 1 keeps a screen that reports no size from dividing by zero.
    const float aspect =
        static_cast<float>(std::max(1, screen::width())) / static_cast<float>(std::max(1, screen::height()));
    const RenderSettings& water = renderSettings();
    // A fish must lie within both the camera's far plane and the reach of sight in the water, so
    // the shorter of the two is the limit.
    caption.fish = divelog::inFrame(
        eye->projectionMatrix(aspect) * eye->viewMatrix(), eye->transform().position(), subjects,
        std::min(eye->farClip, divelog::visibleDistance(water.fog, water.fogDensity, clearWaterDistance)));

    graphics::requestViewPicture(divelog::Album::kPictureWidth, divelog::Album::kPictureHeight);
    // From here further presses are refused until update() has kept the picture or given it up.
    pending = std::move(caption);
    pendingTime = static_cast<float>(time());
    flashFrom = static_cast<float>(time());
    if (SoundManager::ins) SoundManager::ins->playSound(shutterSound);
    return true;
}

void PhotoCamera::keep(const Picture& picture) {
    // Needs a pending caption, which update() checks before the call. It is taken out and cleared
    // first, so a failed save below still leaves the camera free for the next picture.
    divelog::AlbumEntry entry = std::move(*pending);
    pending.reset();
    const std::string png = encodePng(picture);
    divelog::Album album = divelog::Album::load();
    divelog::Photo photo;
    // The record's fields are copied before the entry is moved into the album, since nothing can
    // be read from it afterwards.
    photo.depth = entry.depth;
    photo.fish = entry.fish;
    photo.ofCatch = entry.ofCatch;
    photo.file = album.add(std::move(entry), png);
    if (photo.file.empty()) {
        log::error("camera: the picture could not be kept");
        return;
    }
    ++taken;
    // Logged before notePhoto(), because the move there gives away the file name used here.
    log::info("camera: kept " + photo.file + (photo.ofCatch ? ", the catch: " : ": ") +
              divelog::speciesLine(*album.find(photo.file)));
    if (DiveRecorder::ins) DiveRecorder::ins->notePhoto(std::move(photo));
}

void PhotoCamera::update() {
    const float now = static_cast<float>(time());
    if (pending) {
        // Asked every frame while a caption waits; the result stays empty until the renderer has
        // delivered the image.
        if (std::optional<Picture> picture = graphics::takeViewPicture()) {
            keep(*picture);
        } else if (!graphics::viewPictureRequested() && now - pendingTime > 1.0f) {
            // A frame that never came (the scene left): nothing to keep.
            pending.reset();
        }
    }

    const PlayerController* diver = PlayerController::ins;
    const bool diving = diver && dive::isRunning() && diver->isUnderWater() && !diver->isBlackout();
    ui::show(button, diving);

    // The catch by itself, once the follow camera has turned to it.
    if (!followingCatch()) {
        // Losing the catch starts the delay over: 0.8 s on the fish, a turn away and back, and the
        // full 1.2 s must pass again.
        catchSince = -1.0f;
    } else if (!catchPictured) {
        if (catchSince < 0.0f) catchSince = now;
        // The flag is set only when the request was accepted, so if the diver's own picture is
        // still pending the catch is tried again next frame.
        if (now - catchSince >= catchPictureDelay && takePicture()) catchPictured = true;
    }

    if (flash) {
        // Runs from 0 to 1 over the fade: 0.175 s into a 0.35 s flash gives 0.5 and an alpha of
        // 0.425. The starting flashFrom of -100 puts this far past 1, so no flash shows before the
        // first picture.
        const float t = (now - flashFrom) / std::max(flashSeconds, 1e-3f);
        const bool shown = t >= 0.0f && t < 1.0f;
        ui::show(&flash->gameObject(), shown);
        if (shown) flash->color = {1.0f, 1.0f, 1.0f, flashAlpha * (1.0f - t)};
    }
}
