// The diver's hunt: the hunted fish and what its strike is worth, the follow camera that shows it, the
// fish of the dive, and the experience a dive earns.
#include <algorithm>
#include <cmath>

#include "diver/PlayerController.h"
#include "fish/FishManager.h"
#include "flow/DiveState.h"
#include "flow/GameManager.h"
#include "flow/Haptics.h"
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

int PlayerController::catchCoins(float weight, float defaultWeight) {
    // A share of the weight, and as much again of what the fish weighs over its kind's usual size.
    int coins = static_cast<int>(std::floor(weight / 100.0f));
    if (weight > defaultWeight) coins += static_cast<int>(std::floor((weight - defaultWeight) / 100.0f));
    return coins + 50;
}

void PlayerController::OnHitFish(FishAI& fish) {
    Transform& t = transform();
    // A shaft that strikes after the diver has surfaced still lands its catch, but the dive is over:
    // nothing may move or turn the diver on the level-end screen.
    const bool diveOver = dive::isOver();
    if (!diveOver && distance(t.position(), fish.transform().position()) < 0.1f) {
        t.setPosition(t.position() - t.forward() * 0.1f);
        if (level && t.position().y < level->waterBottomLevel) {
            Vec3 p = t.position();
            p.y = level->waterBottomLevel + 0.1f;
            t.setPosition(p);
        }
    }
    huntedFish = &fish;
    haptics::buzz(haptics::kHit);
    if (!diveOver) {
        activateFollowCamera(&fish.gameObject());
        invoke(&PlayerController::hideSpeargun, 2.0f);
    }
    const float w = fish.getWeight();
    addLevelXp(std::max(w / 100000.0f, 0.01f));
    if (GameManager::ins) GameManager::ins->addEarnedCoins(catchCoins(w, fish.defaultWeight));
}

void PlayerController::activateFollowCamera(GameObject* target) {
    // For these ten seconds the bottom time slows and the blackout deadline stands still.
    followCameraTime = static_cast<float>(time()) + 10.0f;
    if (!followCamera) return;
    followCamera->setEnabled(true);
    followCamera->setCameraTarget(target ? &target->transform() : nullptr);
}

void PlayerController::disableFollowCamera() {
    if (followCamera) {
        followCamera->setCameraTarget(nullptr);
        followCamera->setEnabled(false);
    }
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
