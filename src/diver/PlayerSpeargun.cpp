// The diver's speargun: swinging it up to the aiming pose and away again, the crosshair and the Fire
// button that come with it, and the shot.
#include "diver/PlayerController.h"
#include "flow/DiveState.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

using namespace engine;

void PlayerController::showSpeargun() {
    // Due two seconds into the dive, which may have ended by then: the level-end screen has no gun.
    if (dive::isOver()) return;
    bShowingSpeargun = true;
    bHidingSpeargun = false;
    if (speargun) speargun->rubbersLoaded();
    hud.showFireButton(true);
}

void PlayerController::hideSpeargun() {
    bShowingSpeargun = false;
    bHidingSpeargun = true;
    hud.showFireButton(false);
}

void PlayerController::hideSpeargunFast() {
    if (speargun) {
        speargun->transform().setLocalPosition(defaultSpeargunHidePos);
        speargun->transform().setLocalRotation(defaultSpeargunHideRot);
        speargun->hideCrosshair();
    }
    bShowingSpeargun = bHidingSpeargun = false;
}

void PlayerController::positionSpeargun() {
    if (!speargun) return;
    const float dt = deltaTime();
    Transform& gun = speargun->transform();
    if (bShowingSpeargun) {
        if (distance(gun.localPosition(), defaultSpeargunPos) > 0.05f) {
            gun.setLocalPosition(lerp(gun.localPosition(), defaultSpeargunPos, clamp01(3.0f * dt)));
            gun.setLocalRotation(nlerp(gun.localRotation(), defaultSpeargunRot, clamp01(5.0f * dt)));
        } else {
            gun.setLocalPosition(defaultSpeargunPos);
            gun.setLocalRotation(defaultSpeargunRot);
            bShowingSpeargun = bHidingSpeargun = false;
            speargun->showCrosshair();
        }
    } else if (bHidingSpeargun) {
        if (distance(gun.localPosition(), defaultSpeargunHidePos) > 0.05f) {
            speargun->hideCrosshair();
            gun.setLocalPosition(lerp(gun.localPosition(), defaultSpeargunHidePos, clamp01(dt)));
            gun.setLocalRotation(nlerp(gun.localRotation(), defaultSpeargunHideRot, clamp01(2.0f * dt)));
        } else {
            gun.setLocalPosition(defaultSpeargunHidePos);
            gun.setLocalRotation(defaultSpeargunHideRot);
            bShowingSpeargun = bHidingSpeargun = false;
        }
    }
}

void PlayerController::fireSpeargun() {
    // The shot itself (the shaft, its line and hits) comes with the speargun's own work.
    bFired = true;
    hud.showFireButton(false);
}
