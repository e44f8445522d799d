// The diver's hunt: the hunted fish, the follow camera that shows a shot, the fish of the dive, and
// the experience a dive earns. The shaft in flight and the hit come here with the shot.
#include "diver/PlayerController.h"
#include "fish/FishManager.h"
#include "flow/Saved.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

using namespace engine;

void PlayerController::initFishes() {
    if (FishManager::ins) FishManager::ins->initFishes();
}

void PlayerController::setHuntedFish(FishAI* fish) {
    huntedFish = fish;
}

void PlayerController::activateFollowCamera(GameObject* target) {
    // For these ten seconds the bottom time slows and the blackout deadline stands still. The camera
    // that follows `target` comes with the hunt.
    (void)target;
    followCameraTime = static_cast<float>(time()) + 10.0f;
}

void PlayerController::disableFollowCamera() {
    const Vec3 e = transform().eulerAngles();
    transform().setEulerAngles({e.x, e.y, 0.0f});
}

void PlayerController::addXp(float amount) {
    xp = clamp(xp + amount, 1.0f, 50.0f);
}

void PlayerController::addLevelXp(float amount) {
    levelXp += amount;
    xp = clamp(xp + amount, 1.0f, 50.0f);
    saveXp();
    calculateOxygenConsumptionSpeed();
}

void PlayerController::saveXp() {
    saved::xp.store(xp);
}

Routine PlayerController::FillXpBarRoutine(float targetLevel, float speed) {
    return DiverHud::fillBar(hud.xpFill(), targetLevel, speed, [this] { hud.setXpAmount(xp); });
}
