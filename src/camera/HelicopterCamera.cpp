#include "camera/HelicopterCamera.h"

#include "diver/PlayerController.h"
#include "flow/DiveState.h"
#include "flow/Game.h"
#include "platform/core/Engine.h"

using namespace engine;

namespace {
// Closer than this a fish counts as still: its struggle moves it more, its resting sway less.
constexpr float kStillReach = 0.05f;

Transform* diverTransform() {
    return PlayerController::ins ? &PlayerController::ins->transform() : nullptr;
}
}  // namespace

void HelicopterCamera::setCameraTarget(Transform* _target) {
    target = _target;
    if (!_target) return;
    player = diverTransform();
    lookAtVector = {0.0f, lookAtHeight, 0.0f};
    startTime = time() + 0.1f;
    stillSince = time();
    if (player) distance = engine::distance(player->position(), _target->position());
}

void HelicopterCamera::start() {
    roll = 0.0f;
    yaw = 0.0f;
    lookAtVector = {0.0f, lookAtHeight, 0.0f};
    startTime = time() + 0.01f;
    player = diverTransform();
    nextFollowTime = 0.0f;
    stillSince = time();
}

void HelicopterCamera::lateUpdate() {
    // Paused, nothing of the dive moves, the diver least of all: a paused follow would be a free ascent.
    if (dive::isPaused()) return;
    // Once the diver has surfaced the dive is over; a late strike must not start a swim-up into the sky.
    if (dive::isOver()) {
        if (PlayerController::ins) PlayerController::ins->disableFollowCamera();
        return;
    }
    if (!player) player = diverTransform();
    if (!player) return;
    if (!target && PlayerController::ins) {
        if (FishAI* fish = PlayerController::ins->getHuntedFish()) {
            target = &fish->transform();
            distance = engine::distance(player->position(), target->position());
        }
    }
    if (!target) return;
    const float now = time();
    if (startTime > now) return;
    distance = engine::distance(player->position(), target->position());
    if (distance < 1.0f) {
        nextFollowTime = now + 2.5f;
        if (engine::distance(target->position(), stillAt) > kStillReach) {
            stillAt = target->position();
            stillSince = now;
        } else if (now - stillSince >= stillHandOverSeconds && PlayerController::ins) {
            PlayerController::ins->OnStartSwipUp();
        }
        return;
    }
    stillSince = now;
    if (nextFollowTime > now) return;

    const float dt = deltaTime();
    const float k = clamp01(5.0f * dt);
    roll += (wantedRoll - roll) * k;
    yaw = cameraIndex == 2 ? yaw + (wantedYaw - yaw) * k : 0.0f;

    const Level* level = Game::ins ? Game::ins->getLevel() : nullptr;
    const float surface = level ? level->waterSurfaceLevel : 0.0f;
    Transform& diver = *player;
    if (diver.position().y < surface - 3.0f)
        diver.setPosition(diver.position() - diver.right() * (0.5f * dt));
    if (diver.position().y < surface - 0.5f) {
        diver.setPosition(diver.position() + axis::up * (0.25f * dt));
        diver.lookAt(target->position() + lookAtVector, axis::up);
        const Vec3 e = diver.eulerAngles();
        diver.setEulerAngles({e.x, e.y + yaw, roll});
    } else if (PlayerController::ins) {
        PlayerController::ins->OnStartSwipUp();
    }
}
