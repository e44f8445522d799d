// The diver's speargun: swinging it up to the aiming pose and away again, the crosshair and the Fire
// button that come with it, and the shot.
#include "diver/PlayerController.h"
#include "flow/DiveState.h"
#include "flow/Haptics.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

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
    if (speargun) speargun->fire();
    haptics::buzz(haptics::kShot);
    bFired = true;
    hud.showFireButton(false);
}

void PlayerController::setSpearShaft(GameObject* _spearShaft) {
    spearShaft = _spearShaft;
    Transform* tie = _spearShaft ? _spearShaft->transform().find("LineConnection") : nullptr;
    lineConnection = tie ? &tie->gameObject() : nullptr;
    if (lineRenderer) lineRenderer->setEnabled(true);
}

void PlayerController::updateFishingLine() {
    if (!spearShaft || !lineConnection || !lineRenderer) return;
    const Transform& t = transform();
    // The line runs from the muzzle while the gun is up; once the gun swings away (its hidden pose lies
    // metres behind the eye) it runs from the diver's own hand.
    const bool gunUp = speargun && speargunMuzzle && !bHidingSpeargun &&
                       distance(speargun->transform().localPosition(), defaultSpeargunPos) <= 0.05f;
    const Vec3 from = gunUp ? speargunMuzzle->transform().position()
                            : t.position() + t.up() * 0.1f + t.right() * 0.1f - t.forward() * 0.1f;
    lineRenderer->setPositionCount(2);
    lineRenderer->setPosition(0, from);
    lineRenderer->setPosition(1, lineConnection->transform().position());

    // The line is ten metres long: a missed shaft that has slowed down is drawn back to that reach.
    if (huntedFish) return;
    Transform& shaft = spearShaft->transform();
    const auto* body = spearShaft->getComponent<Rigidbody>();
    const float speed = body ? magnitude(body->velocity()) : 0.0f;
    if (speed < 2.0f && distance(shaft.position(), from) > 10.0f)
        shaft.setPosition(lerp(shaft.position(), from, clamp01(deltaTime())));
}
