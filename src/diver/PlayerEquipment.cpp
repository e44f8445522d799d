// The diver's equipment: which model of each slot is worn (the equipped one, or the default speargun),
// the stats it brings, and how the wetsuit's lift and the belt's pull change with depth.
#include <cmath>

#include "diver/PlayerController.h"
#include "flow/Saved.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

using namespace engine;

// Lists the models of type T under the child named root, shows the equipped ones and hands their
// settings to take. The result is empty when the child is absent or nothing is equipped; take then
// never runs, and the stats it would set keep their values, zero at first.
template <class T, class Take>
Ref<T> PlayerController::fillSlot(const char* root, std::vector<Ref<T>>& candidates, Take take) {
    candidates.clear();
    Ref<T> selected;
    Transform* slot = transform().find(root);
    if (!slot) return selected;
    for (T* candidate : slot->gameObject().template getComponentsInChildren<T>(true)) {
        candidates.emplace_back(candidate);
        ItemInfo* info = candidate->template getComponent<ItemInfo>();
        // A model without ItemInfo counts as not equipped, which is what makes the dereference of
        // info below valid.
        const bool equipped = info && saved::itemEquipped.read(info->itemCode) == 1;
        candidate->gameObject().setActive(equipped);
        // Several equipped models are all shown and each takes over in turn: the last one is in use.
        if (!equipped) continue;
        selected = candidate;
        take(*candidate, *info);
    }
    return selected;
}

// Takes the gun's present pose as the aiming pose, so it must run before anything swings the gun
// away; otherwise the hidden pose would be recorded as the aim. It also switches the model on,
// since fillSlot() has turned an unequipped default gun off.
void PlayerController::selectSpeargun(Speargun& gun) {
    gun.gameObject().setActive(true);
    Transform& t = gun.transform();
    defaultSpeargunPos = t.localPosition();
    defaultSpeargunHidePos = t.forward() * -4.0f;
    defaultSpeargunRot = t.localRotation();
    defaultSpeargunHideRot = euler(0.0f, 90.0f, 90.0f);
}

void PlayerController::initSpeargun() {
    speargun = fillSlot<Speargun>("SpeargunRoot", spearguns,
                                  [this](Speargun& gun, const ItemInfo&) { selectSpeargun(gun); });
    if (!speargun) {
        // Falls back on the list fillSlot() has just gathered. Here the first default gun wins,
        // whereas among equipped ones the last does.
        for (const Ref<Speargun>& gun : spearguns) {
            ItemInfo* info = gun ? gun->getComponent<ItemInfo>() : nullptr;
            if (info && info->defaultItem) {
                speargun = gun;
                selectSpeargun(*gun);
                log::info("Default speargun selected");
                break;
            }
        }
    }
    if (!speargun) return;
    if (ItemInfo* info = speargun->getComponent<ItemInfo>()) {
        speargunBuoyancy = info->buoyancy;
        speargunStealth = info->stealth;
    }
    // The muzzle is where the fishing line starts and from where its ten metres are measured.
    if (Transform* muzzle = speargun->transform().find("Muzzle")) speargunMuzzle = &muzzle->gameObject();
}

void PlayerController::initWetsuit() {
    wetsuit = fillSlot<Wetsuit>("WetsuitRoot", wetsuits, [this](Wetsuit&, const ItemInfo& i) {
        wetsuitBuoyancy = i.buoyancy;
        wetsuitOxygenConsumptionSpeed = i.oxygenConsumptionSpeed;
        wetsuitStealth = i.stealth;
    });
}

void PlayerController::initFins() {
    Ref<ItemInfo> chosen;
    fins = fillSlot<Fins>("FinsRoot", allFins, [this, &chosen](Fins& f, const ItemInfo& i) {
        finsBuoyancy = i.buoyancy;
        finsOxygenConsumptionSpeed = i.oxygenConsumptionSpeed;
        finsStealth = i.stealth;
        chosen = f.getComponent<ItemInfo>();
    });
    bNoFins = !fins;
    if (bNoFins || !chosen) {
        finsDiveSpeed = noFinsDiveSpeed;
        finsUpSpeed = noFinsUpSpeed;
    } else {
        finsDiveSpeed = noFinsDiveSpeed + chosen->diveSpeed;
        finsUpSpeed = noFinsUpSpeed + chosen->upSpeed;
    }
}

void PlayerController::initMask() {
    mask = fillSlot<Mask>("MaskRoot", masks, [this](Mask&, const ItemInfo& i) {
        maskOxygenConsumptionSpeed = i.oxygenConsumptionSpeed;
        maskStealth = i.stealth;
    });
}

void PlayerController::initWeights() {
    weights = fillSlot<Weights>("WeightsRoot", allWeights,
                                [this](Weights&, const ItemInfo& i) { weightsBuoyancy = i.buoyancy; });
}

// The suit lifts less the deeper it goes. With b = 1 it gives 1.8 at -1 m, 1.4 at -3 m, 1 at -5 m,
// 0.75 at -15 m and 0.5 from -25 m down. From -0.1 m upwards it is plain b. The bounds are written
// for a positive b.
float PlayerController::calculateWetSuitBuoyancy() const {
    const float b = wetsuitBuoyancy;
    const float y = getPlayerDepth();
    if (y > -5.0f && y < -0.1f) return b * (1.0f + 0.2f * std::fabs(-5.0f - y));
    if (y < -5.0f) {
        const float r = b * (1.0f - 0.025f * std::fabs(-5.0f - y));
        if (r < 0.5f * b) return 0.5f * b;
        if (r > 1.5f * b) return 1.5f * b;
        return r;
    }
    return b;
}

// The belt pulls harder with depth: b = -0.4 stays so down to -5 m, becomes -0.48 at -7 m and
// stops at -0.6 from -10 m down.
float PlayerController::calculateWeightBuoyancy() const {
    const float b = weightsBuoyancy;
    const float y = getPlayerDepth();
    if (y < -5.0f) {
        // In this order: for the usual negative b the first test caps the pull at 1.5 b.
        const float r = b * (1.0f + 0.1f * std::fabs(y + 5.0f));
        if (r < 1.5f * b) return 1.5f * b;
        if (r > b) return b;
        return r;
    }
    return b;
}

// Summed afresh on each call from the gun, suit, fins and mask; the belt has no share in it.
float PlayerController::getStealth() {
    totalStealth = speargunStealth + wetsuitStealth + finsStealth + maskStealth;
    return totalStealth;
}
