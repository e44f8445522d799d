// The diver's movement: the duck-dive and the descent, the swim up, landing on the sea floor, going
// under and coming out of the water, the depth readout, and the fog that comes with the water.
#include <algorithm>
#include <optional>

#include "camera/ParticleManager.h"
#include "diver/PlayerController.h"
#include "fish/FishManager.h"
#include "flow/DiveState.h"
#include "flow/GameManager.h"
#include "flow/Saved.h"
#include "flow/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSettings.h"

using namespace engine;

namespace {

// The first point of the sea floor on the way from `from` to `to`, looking past rocks, plants and fish:
// the diver has no body of its own, so only this keeps it from passing through the floor.
std::optional<Vec3> floorOnTheWay(Vec3 from, Vec3 to) {
    const Vec3 way = to - from;
    const float length = magnitude(way);
    if (length < 1e-6f) return std::nullopt;
    const Vec3 ahead = way / length;
    for (int skipped = 0; skipped < 8; ++skipped) {
        const std::optional<RaycastHit> hit =
            physics::linecast(from, to, layers::kDefaultRaycast, QueryTriggers::Ignore);
        if (!hit || !hit->collider) return std::nullopt;
        if (hit->gameObject().compareTag(PlayerController::kSeaFloorTag)) return hit->point;
        from = hit->point + ahead * 0.01f;
        if (dot(to - from, ahead) <= 0.0f) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

void PlayerController::moveThroughWater(Vec3 step) {
    const Vec3 from = transform().position();
    Vec3 to = from + step;
    // Stopped on the floor, a hand's breadth above it, where the next ground check lands the diver.
    if (const std::optional<Vec3> floor = floorOnTheWay(from, to)) to = *floor + axis::up * 0.05f;
    transform().setPosition(to);
}

void PlayerController::setMovementFactor(float v) {
    movementFactor = clamp(v, 0.0f, 1.0f);
}

Vec3 PlayerController::getPosition() const {
    return transform().position();
}

// The plain world height, negative under water. The depth limits in the breath and buoyancy code
// are compared with it directly, so they count from y = 0 and not from the level's
// waterSurfaceLevel.
float PlayerController::getPlayerDepth() const {
    return transform().position().y;
}

void PlayerController::dive() {
    const float dt = deltaTime();
    Transform& t = transform();
    Vec3 e = t.eulerAngles();
    if (e.x >= 180.0f) {
        t.setEulerAngles({e.x - 360.0f, e.y, 0.0f});
        e = t.eulerAngles();
    }
    if (e.x < 85.0f && !bDuckDiveCompleted) {
        t.setEulerAngles({e.x + 90.0f * dt, e.y, e.z});
        return;
    }
    enableFog();
    bDuckDiveCompleted = true;
    // However buoyant the gear, DIVE takes the diver down.
    diveSpeed =
        std::max(kMinDiveSpeed, finsDiveSpeed - calculateWeightBuoyancy() - calculateWetSuitBuoyancy());
    moveThroughWater(dt * 0.5f * (t.forward() * diveSpeed - t.up() * 0.5f * diveSpeed));
}

void PlayerController::swimUpWards() {
    const float dt = deltaTime();
    // However heavy the gear, UP brings the diver up: a sinking ascent would take it through the floor.
    upSpeed = std::max(kMinUpSpeed, calculateWetSuitBuoyancy() + calculateWeightBuoyancy() + finsUpSpeed);
    Transform& t = transform();
    t.setPosition(t.position() + axis::up * dt * 0.5f * upSpeed);

    const float y = getPlayerDepth();
    if (y < -1.0f && y > -10.0f && Random::range(0, 100) == 99 &&
        bubbleExhaleTime < static_cast<float>(time())) {
        bubbleExhaleTime = static_cast<float>(time()) + Random::range(2.0f, 5.0f);
        if (ParticleManager* pm = ParticleManager::ins; pm && pm->bubbleParticle)
            pm->createParticle(pm->bubbleParticle, t.position() + t.forward() * 0.1f - t.up(),
                               pm->bubbleParticle->rotation, 2.0f);
        if (SoundManager::ins) SoundManager::ins->playSound(SoundManager::ins->bubbleExhaleSound);
    }
}

void PlayerController::checkGround() {
    const Vec3 from = transform().position();
    const std::optional<RaycastHit> hit = physics::linecast(from, from + axis::down * 0.5f);
    if (!hit) {
        grounded = false;
        return;
    }
    GameObject* floor = hit->collider ? &hit->collider->gameObject() : nullptr;
    if (!floor || !floor->compareTag(kSeaFloorTag) || grounded) return;
    grounded = true;
    bDive = false;
    bDuckDiveCompleted = false;
    if (stayStillMessage <= 1 && nextFeedbackTime < static_cast<float>(time())) {
        if (GameManager::ins)
            GameManager::ins->showFeedbackMessage(
                "Do not make fast moves and wait until your target fish comes closer", 5.0f, true);
        stayStillMessage += 1;
        saved::stayStillMessage.store(stayStillMessage);
        nextFeedbackTime = static_cast<float>(time()) + 10.0f;
    }
}

void PlayerController::updateDepth() {
    hud.setDepth(getPlayerDepth());
}

void PlayerController::setUnderWater(bool _underWater) {
    if (!dive::isRunning()) return;
    if (_underWater) {
        bUnderWater = true;
        if (surfaceAmbianceAS) surfaceAmbianceAS->stop();
        hud.showBottomTime(true);
        hud.showUpButton(true);
        hud.showDiveButton(false);
        return;
    }
    // A report of leaving the water is ignored while the diver is at or below the sea floor.
    if (level && getPlayerDepth() <= level->waterBottomLevel) return;
    bUnderWater = false;
    // The ascent goes on for this moment; then stopSwimUp() clears the movement flags and puts the
    // diver at the surface.
    invoke(&PlayerController::stopSwimUp, 0.05f);
    transform().setEulerAngles({0.0f, transform().eulerAngles().y, 0.0f});
    hideSpeargun();
    hud.showTopPanel();
    if (!blackout && !dive::isFailed(GameManager::ins->gameState)) {
        // The breath is full at once, while the bar catches up slowly through its routine.
        oxygenLevel = 1.0f;
        startRoutine(FillOxygenBarRoutine(1.0f, 0.002f));
        startRoutine(removeBlackoutRoutine());
        if (surfaceAmbianceAS) surfaceAmbianceAS->play();
        // A dive without a hunted fish still earns a little experience if its bottom time reached
        // 30 seconds.
        if (!huntedFish && bottomTime >= 30.0f) addLevelXp(0.01f);
        GameManager::ins->OnLevelCompletedAnimation();
    }
    hud.showUpButton(false);
    hud.showDiveButton(false);
    hud.showFireButton(false);
}

void PlayerController::stopSwimUp() {
    movementFactor = 0.0f;
    bDuckDiveCompleted = bSwimUp = bDive = false;
    disableFog();
    if (level) {
        Vec3 p = transform().position();
        p.y = level->waterSurfaceLevel + 0.2f;
        transform().setPosition(p);
    }
}

void PlayerController::stopDive() {
    bDive = false;
    bDuckDiveCompleted = false;
}

void PlayerController::OnStartDive() {
    // DIVE takes a finger until the camera is under water; pressed again meanwhile it would start the
    // dive over and arm the gun for a second shot.
    if (bDive) return;
    bottomTime = 0.0f;
    movementFactor = 0.0f;
    bSwimUp = false;
    bDive = true;
    // Stops fixedUpdate() from drawing the line to the previous dive's shaft.
    bFired = false;
    if (FishManager::ins) FishManager::ins->clearFishes();
    // The delay outlasts the duck-dive, so the gun rises when the descent is already under way.
    invoke(&PlayerController::showSpeargun, 2.0f);
    if (speargun) speargun->clearSpearShafts();
    // The old fish are cleared above first, since the new ones may arrive without any delay.
    invoke(&PlayerController::initFishes, Random::range(0.0f, 1.0f));
    // A level view gives the duck-dive its full tilt.
    transform().setEulerAngles({0.0f, transform().eulerAngles().y, 0.0f});
}

void PlayerController::OnStartSwipUp() {
    // Once the diver has surfaced the dive is over and there is nothing to swim up to: a swim-up
    // then would carry the diver on into the sky.
    if (dive::isOver()) {
        disableFollowCamera();
        return;
    }
    bSwimUp = true;
    disableFollowCamera();
    invoke(&PlayerController::hideSpeargun, 0.5f);
}

void PlayerController::sinkBlackedOut() {
    // A blacked-out diver sinks by the belt's own weight, without the depth adjustment; a belt that
    // lifts leaves it where it is (rising, it would pass the surface of a dive already lost).
    diveSpeed = std::max(0.0f, -weightsBuoyancy);
    moveThroughWater(-axis::up * deltaTime() * diveSpeed);
}

void PlayerController::enableFog() {
    if (!renderSettings().fog) renderSettings().fog = true;
}

void PlayerController::disableFog() {
    renderSettings().fog = false;
}

void PlayerController::thickenFogInMurk() {
    // Murky water thickens its fog above its murkiness depth and clears below it, gradually.
    if (!level || level->murkiness <= 1.0f) return;
    const float target =
        getPlayerDepth() > level->murkinessDepth ? level->fogDensity * level->murkiness : level->fogDensity;
    float& density = renderSettings().fogDensity;
    // Each tick closes a share of the gap equal to the time step, so after a second a little over
    // a third of it remains.
    density += (target - density) * clamp01(deltaTime());
}
