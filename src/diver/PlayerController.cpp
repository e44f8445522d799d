#include "diver/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "camera/CameraShake.h"
#include "camera/ParticleManager.h"
#include "flow/DiveState.h"
#include "flow/GameManager.h"
#include "flow/Saved.h"
#include "flow/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Format.h"
#include "platform/ui/RichText.h"

using namespace engine;

PlayerController* PlayerController::ins = nullptr;

namespace {

GameObject* childOf(const Ref<GameObject>& parent, const char* name) {
    if (!parent) return nullptr;
    Transform* t = parent->transform().find(name);
    return t ? &t->gameObject() : nullptr;
}

void setRichText(GameObject* object, const std::string& text) {
    if (!object) return;
    if (auto* label = object->getComponent<ui::Text>()) label->text = text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Creation and first activation

void PlayerController::awake() {
    ins = this;
    if (GameObject* ambience = engine::find("SurfaceAmbiance"))
        surfaceAmbianceAS = ambience->getComponent<AudioSource>();
    lineRenderer = getComponent<LineRenderer>();
    if (lineRenderer) {
        lineRenderer->startWidth = 0.004f;
        lineRenderer->endWidth = 0.01f;
        lineRenderer->setEnabled(false);
    }
}

void PlayerController::onDestroy() {
    if (ins == this) ins = nullptr;
}

void PlayerController::start() {
    spearShaft = nullptr;
    lineConnection = nullptr;
    bubbleExhaleTime = 0.0f;
    bottomTime = 0.0f;
    followCameraTime = 0.0f;
    bNoFins = false;

    xp = saved::xp.read();
    calculateOxygenConsumptionSpeed();
    levelXp = 0.0f;

    GameManager* gm = GameManager::ins;
    if (gm) {
        if (GameObject* top = gm->canvasChild("TopPanel")) topPanel = top;
    }
    if (GameObject* fill = childOf(topPanel, "OxygenBar/Fill")) oxygenBar = fill->getComponent<ui::Image>();
    timeBar = childOf(topPanel, "TimeBar");
    if (timeBar) timeBar->setActive(false);
    depthBar = childOf(topPanel, "DepthBar");

    oxygenLevel = 1.0f;
    startRoutine(FillOxygenBarRoutine(1.0f, 0.02f));

    xpBar = childOf(topPanel, "XPBar");
    if (xpBar) xpBar->setActive(false);
    startRoutine(FillXpBarRoutine(xp / 70.0f, 0.02f));

    huntedFish = nullptr;
    bShowingSpeargun = bHidingSpeargun = false;
    speargunIndex = 0;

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
        p.y = level->waterSurfaceLevel + 0.2f;
        transform().setPosition(p);
    }
    // The follow camera on "Camera" is switched off here once it exists in the scene.

    showCanvasChild("FireButton", false);
    showCanvasChild("UpButton", false);
    showCanvasChild("DiveButton", true);

    camera = getComponentInChildren<Camera>();
    if (camera) mpp = camera->getComponent<ScreenEffect>();
    if (mpp) mpp->vignetteAmount = 0.0f;

    blackoutTime = 0.0f;
    blackout = false;
    gulpTime = 0.0f;
    grounded = false;
    disableFog();

    stayStillMessage = saved::stayStillMessage.read();
    swimUpMessage = saved::swimUpMessage.read();
    nextFeedbackTime = 0.0f;
}

void PlayerController::showCanvasChild(const char* name, bool shown) {
    if (!GameManager::ins) return;
    if (GameObject* go = GameManager::ins->canvasChild(name)) go->setActive(shown);
}

// ---------------------------------------------------------------------------------------------------
// Equipment

template <class T, class Take>
Ref<T> PlayerController::fillSlot(const char* root, std::vector<Ref<T>>& candidates, Take take) {
    candidates.clear();
    Ref<T> selected;
    Transform* slot = transform().find(root);
    if (!slot) return selected;
    for (T* candidate : slot->gameObject().template getComponentsInChildren<T>(true)) {
        candidates.emplace_back(candidate);
        ItemInfo* info = candidate->template getComponent<ItemInfo>();
        const bool equipped = info && saved::itemEquipped.read(info->itemCode) == 1;
        candidate->gameObject().setActive(equipped);
        // Several equipped models are all shown and each takes over in turn: the last one is in use.
        if (!equipped) continue;
        selected = candidate;
        take(*candidate, *info);
    }
    return selected;
}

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

void PlayerController::calculateOxygenConsumptionSpeed() {
    oxygenConsumptionSpeed = clamp(0.7f - 0.006f * xp, 0.35f, 0.75f);
}

float PlayerController::getStealth() {
    totalStealth = speargunStealth + wetsuitStealth + finsStealth + maskStealth;
    return totalStealth;
}

void PlayerController::setMovementFactor(float v) {
    movementFactor = clamp(v, 0.0f, 1.0f);
}

Vec3 PlayerController::getPosition() const {
    return transform().position();
}

float PlayerController::getPlayerDepth() const {
    return transform().position().y;
}

// ---------------------------------------------------------------------------------------------------
// The physics tick, in its fixed order

void PlayerController::fixedUpdate() {
    if (dive::isPaused()) return;
    const float dt = deltaTime();
    positionSpeargun();
    checkGround();
    updateDepth();
    if (bSwimUp)
        swimUpWards();
    else if (bDive)
        dive();
    if (bUnderWater) burnOxygen();
    if (blackoutTime > static_cast<float>(time())) OnBlackout();
    if (blackout && !grounded) {
        // A blacked-out diver sinks by the belt's own weight, without the depth adjustment.
        diveSpeed = -weightsBuoyancy;
        transform().setPosition(transform().position() - axis::up * dt * diveSpeed);
    }
    if (bUnderWater && level && level->murkiness > 1.0f) {
        const float target = getPlayerDepth() > level->murkinessDepth ? level->fogDensity * level->murkiness
                                                                      : level->fogDensity;
        float& density = renderSettings().fogDensity;
        density += (target - density) * clamp01(dt);
    }
    // The fishing line follows the shaft once one has been fired; that comes with the shaft itself.
}

// ---------------------------------------------------------------------------------------------------
// Movement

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
    diveSpeed = finsDiveSpeed - calculateWeightBuoyancy() - calculateWetSuitBuoyancy();
    t.setPosition(t.position() + dt * 0.5f * (t.forward() * diveSpeed - t.up() * 0.5f * diveSpeed));
}

void PlayerController::swimUpWards() {
    const float dt = deltaTime();
    upSpeed = calculateWetSuitBuoyancy() + calculateWeightBuoyancy() + finsUpSpeed;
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
    if (!floor || !floor->compareTag("SeaFloor") || grounded) return;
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
    float d = getPlayerDepth();
    if (d > -0.05f) d = 0.0f;
    setRichText(childOf(depthBar, "DepthText"),
                ui::format(d, "N1") + " m / " + ui::format(d / 0.3048f, "N1") + " ft");
}

void PlayerController::setUnderWater(bool _underWater) {
    if (!dive::isRunning()) return;
    if (_underWater) {
        bUnderWater = true;
        if (surfaceAmbianceAS) surfaceAmbianceAS->stop();
        if (timeBar) timeBar->setActive(true);
        showCanvasChild("UpButton", true);
        showCanvasChild("DiveButton", false);
        return;
    }
    if (level && getPlayerDepth() <= level->waterBottomLevel) return;
    bUnderWater = false;
    invoke(&PlayerController::stopSwimUp, 0.05f);
    transform().setEulerAngles({0.0f, transform().eulerAngles().y, 0.0f});
    hideSpeargun();
    if (topPanel) topPanel->setActive(true);
    if (!blackout && !dive::isFailed(GameManager::ins->gameState)) {
        oxygenLevel = 1.0f;
        startRoutine(FillOxygenBarRoutine(1.0f, 0.002f));
        startRoutine(removeBlackoutRoutine());
        if (surfaceAmbianceAS) surfaceAmbianceAS->play();
        if (!huntedFish && bottomTime >= 30.0f) addLevelXp(0.01f);
        GameManager::ins->OnLevelCompletedAnimation();
    }
    showCanvasChild("UpButton", false);
    showCanvasChild("DiveButton", false);
    showCanvasChild("FireButton", false);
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
    bottomTime = 0.0f;
    movementFactor = 0.0f;
    bSwimUp = false;
    bDive = true;
    bFired = false;
    // The last dive's fish are cleared here once fish exist in the scene.
    invoke(&PlayerController::showSpeargun, 2.0f);
    if (speargun) speargun->clearSpearShafts();
    invoke(&PlayerController::initFishes, Random::range(0.0f, 1.0f));
    transform().setEulerAngles({0.0f, transform().eulerAngles().y, 0.0f});
}

void PlayerController::initFishes() {
    // Starts the level's fish spawning once the scene has a fish spawner.
}

void PlayerController::OnStartSwipUp() {
    bSwimUp = true;
    disableFollowCamera();
    invoke(&PlayerController::hideSpeargun, 0.5f);
}

void PlayerController::enableFog() {
    if (!renderSettings().fog) renderSettings().fog = true;
}

void PlayerController::disableFog() {
    renderSettings().fog = false;
}

// ---------------------------------------------------------------------------------------------------
// Breath

void PlayerController::burnOxygen() {
    const auto t = static_cast<float>(time());
    const float dt = deltaTime();
    // While the follow camera shows a shot the clock runs at 15 %.
    bottomTime += followCameraTime < t ? dt : 0.15f * dt;

    float r = oxygenConsumptionSpeed + wetsuitOxygenConsumptionSpeed + finsOxygenConsumptionSpeed +
              maskOxygenConsumptionSpeed;
    const float y = getPlayerDepth();
    if (y < -40.0f)
        r *= 1.4f;
    else if (y < -30.0f)
        r *= 1.3f;
    else if (y < -20.0f)
        r *= 1.2f;
    else if (y < -10.0f)
        r *= 1.1f;
    oxygenLevel = std::max(0.0f, oxygenLevel - r * dt * 0.02f);
    updateOxygenBar();

    if (oxygenLevel < 0.01f) {
        if (followCameraTime < t) blackoutTime = t + 10.0f;
    } else {
        blackoutTime = 0.0f;
    }
    if (oxygenLevel < 0.2f) {
        gulpForAir();
        return;
    }
    if (oxygenLevel < 0.3f && !bSwimUp && swimUpMessage <= 1 && nextFeedbackTime < t) {
        if (GameManager::ins)
            GameManager::ins->showFeedbackMessage(
                "You need swim to the surface before your oxygen level gets critical.", 10.0f, true);
        swimUpMessage += 1;
        saved::swimUpMessage.store(swimUpMessage);
        nextFeedbackTime = t + 1000.0f;
    }
}

void PlayerController::burnOxygenOnMove() {
    oxygenLevel = std::max(0.0f, oxygenLevel - oxygenConsumptionSpeed * deltaTime() * 0.1f);
}

void PlayerController::updateOxygenBar() {
    if (oxygenBar) oxygenBar->fillAmount = oxygenLevel;
    const int m = static_cast<int>(std::floor(bottomTime / 60.0f));
    const int s = static_cast<int>(std::floor(bottomTime - 60.0f * static_cast<float>(m)));
    setRichText(childOf(timeBar, "BottomTimeText"), ui::minutesSeconds(m, s));
}

void PlayerController::gulpForAir() {
    if (!dive::isRunning() || blackout || gulpTime > static_cast<float>(time())) return;
    if (Random::range(0, 500) < 496) return;
    if (SoundManager::ins)
        SoundManager::ins->playSound(SoundManager::ins->gulpSound, 1.0f, Random::range(0.7f, 1.3f));
    if (camera)
        if (auto* shake = camera->getComponent<CameraShake>()) shake->shakeCamera(0.5f, 1.0f);
    gulpTime = static_cast<float>(time()) + 1.0f;
}

void PlayerController::OnBlackout() {
    if (!dive::isRunning() || blackoutTime < static_cast<float>(time())) return;
    const float dt = deltaTime();
    hideSpeargun();
    if (!mpp) return;
    mpp->vignette = true;
    mpp->vignetteSoftness = 1.0f;
    const float darken = 0.99f - 0.05f * dt;
    Color& c = mpp->vignetteColor;
    c = {c.r * darken, c.g * darken, c.b * darken, c.a * darken};
    mpp->vignetteAmount += 0.03f * dt;
    if (mpp->vignetteAmount < 0.0f) {
        mpp->vignetteAmount = 0.0f;
        return;
    }
    if (mpp->vignetteAmount >= 0.6f) {
        mpp->vignetteAmount = std::min(mpp->vignetteAmount, 0.6f);
        GameManager::ins->OnLevelFailedAnimation();
        return;
    }
    if (mpp->vignetteAmount >= 0.48f && !blackout) {
        showCanvasChild("UpButton", false);
        if (SoundManager::ins) SoundManager::ins->playSound(SoundManager::ins->blackoutSound, 1.0f);
        bSwimUp = false;
        blackout = true;
        grounded = false;
    }
}

Routine PlayerController::FillOxygenBarRoutine(float targetLevel, float speed) {
    if (!oxygenBar) co_return;
    oxygenBar->fillAmount = 0.0f;
    co_await waitSeconds(0.5f);
    while (oxygenBar && oxygenBar->fillAmount < targetLevel) {
        oxygenBar->fillAmount += speed;
        co_await waitSeconds(0.01f);
    }
    if (oxygenBar) oxygenBar->fillAmount = targetLevel;
    co_await nextFrame();
}

Routine PlayerController::removeBlackoutRoutine() {
    co_await waitSeconds(1.0f);
    if (!mpp) co_return;
    if (mpp->vignetteAmount > 0.3f) co_await nextFrame();
    while (mpp && mpp->vignetteAmount > 0.0f) {
        mpp->vignetteAmount -= 0.05f * deltaTime();
        co_await waitSeconds(0.01f);
    }
    if (mpp) mpp->vignetteAmount = 0.0f;
    co_await nextFrame();
}

// ---------------------------------------------------------------------------------------------------
// Speargun

void PlayerController::showSpeargun() {
    bShowingSpeargun = true;
    bHidingSpeargun = false;
    if (speargun) speargun->rubbersLoaded();
    showCanvasChild("FireButton", true);
}

void PlayerController::hideSpeargun() {
    bShowingSpeargun = false;
    bHidingSpeargun = true;
    showCanvasChild("FireButton", false);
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
    showCanvasChild("FireButton", false);
}

// ---------------------------------------------------------------------------------------------------
// Hunt and experience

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
    GameObject* fillObject = childOf(xpBar, "Fill");
    Ref<ui::Image> fill = fillObject ? fillObject->getComponent<ui::Image>() : nullptr;
    if (!fill) co_return;
    fill->fillAmount = 0.0f;
    co_await waitSeconds(0.5f);
    while (fill && fill->fillAmount < targetLevel) {
        fill->fillAmount += speed;
        setRichText(childOf(xpBar, "AmountText"), ui::format(xp, "f0"));
        co_await waitSeconds(0.01f);
    }
    if (fill) fill->fillAmount = targetLevel;
    co_await nextFrame();
}
