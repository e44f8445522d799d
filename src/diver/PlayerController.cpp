// The diver's creation, its first activation and the physics tick that runs every concern in a fixed
// order. The concerns themselves live beside this file: PlayerEquipment, PlayerMovement, PlayerBreath,
// PlayerSpeargun and PlayerHunt.
#include "diver/PlayerController.h"

#include "flow/DiveState.h"
#include "flow/GameManager.h"
#include "flow/Saved.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

using namespace engine;

// The current diver, set in awake() and null when there is none.
PlayerController* PlayerController::ins = nullptr;

void PlayerController::awake() {
    ins = this;
    if (GameObject* ambience = engine::find("SurfaceAmbiance"))
        surfaceAmbianceAS = ambience->getComponent<AudioSource>();
    lineRenderer = getComponent<LineRenderer>();
    if (lineRenderer) {
        lineRenderer->startWidth = 0.004f;
        lineRenderer->endWidth = 0.01f;
        // Stays hidden until setSpearShaft() has a shaft to draw the line to.
        lineRenderer->setEnabled(false);
    }
}

void PlayerController::onDestroy() {
    // A diver that has since taken over the pointer keeps it when an older one is destroyed.
    if (ins == this) ins = nullptr;
}

void PlayerController::start() {
    spearShaft = nullptr;
    lineConnection = nullptr;
    bubbleExhaleTime = 0.0f;
    bottomTime = 0.0f;
    followCameraTime = 0.0f;
    bNoFins = false;

    // The experience must be loaded first, because the consumption rate is computed from it.
    xp = saved::xp.read();
    calculateOxygenConsumptionSpeed();
    levelXp = 0.0f;

    hud.find(GameManager::ins ? GameManager::ins->getCanvas() : nullptr);
    hud.showBottomTime(false);

    oxygenLevel = 1.0f;
    startRoutine(FillOxygenBarRoutine(1.0f, 0.02f));

    hud.showXpBar(false);
    // The bar is scaled to 70 while xp is capped at 50, so the most experienced diver fills about
    // 71 % of it.
    startRoutine(FillXpBarRoutine(xp / 70.0f, 0.02f));

    huntedFish = nullptr;
    bShowingSpeargun = bHidingSpeargun = false;
    speargunIndex = 0;

    // initSpeargun() records the aiming and hidden poses, so it must come before
    // hideSpeargunFast(), which moves the gun to the hidden one.
    initSpeargun();
    if (!speargun) log::error("No Speargun selected. Mark a default one in Speargun list");
    hideSpeargunFast();
    initWetsuit();
    initFins();
    initMask();
    initWeights();

    bFired = bUnderWater = bSwimUp = bDive = bDuckDiveCompleted = false;
    if (surfaceAmbianceAS) surfaceAmbianceAS->play();

    level = findObjectOfType<Level>();
    if (level) {
        Vec3 p = transform().position();
        // The same height above the surface to which stopSwimUp() returns the diver after a dive.
        p.y = level->waterSurfaceLevel + 0.2f;
        transform().setPosition(p);
    }
    if (Transform* eye = transform().find("Camera"))
        followCamera = eye->gameObject().getComponent<HelicopterCamera>();
    if (followCamera) followCamera->setEnabled(false);

    hud.showFireButton(false);
    hud.showUpButton(false);
    hud.showDiveButton(true);

    camera = getComponentInChildren<Camera>();
    // The blackout is drawn through this effect; without it OnBlackout() stops early and never
    // sets the blackout flag.
    if (camera) mpp = camera->getComponent<ScreenEffect>();
    if (mpp) mpp->vignetteAmount = 0.0f;

    blackoutTime = 0.0f;
    blackout = false;
    gulpTime = 0.0f;
    grounded = false;
    disableFog();

    // Both counts outlive the dive, so a player sees each piece of advice at most twice in total.
    stayStillMessage = saved::stayStillMessage.read();
    swimUpMessage = saved::swimUpMessage.read();
    nextFeedbackTime = 0.0f;
}

// The order matters. checkGround() runs before the move, so a landing ends the dive before dive()
// could push the diver further down. Swimming up is tested first because OnStartSwipUp() leaves
// bDive set. burnOxygen() renews or clears the deadline that OnBlackout() depends on in the same
// tick. A pause skips everything, so neither oxygen nor bottom time advances here.
void PlayerController::fixedUpdate() {
    if (dive::isPaused()) return;
    positionSpeargun();
    checkGround();
    updateDepth();
    if (bSwimUp)
        swimUpWards();
    else if (bDive)
        dive();
    if (bUnderWater) burnOxygen();
    if (blackoutTime > static_cast<float>(time())) OnBlackout();
    if (blackout && !grounded) sinkBlackedOut();
    if (bUnderWater) thickenFogInMurk();
    if (bFired) updateFishingLine();
}
