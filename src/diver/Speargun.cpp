/*
 * Fires shafts and keeps the gun's look in step with its state: loaded rubbers and a resting shaft
 * before the shot, slack rubbers and none after it. fire works out the power, launches the shaft,
 * swaps the models and hands the shaft to the diver's controller. The gun stays in the fired look
 * until rubbersLoaded runs again, which show also does. Fired shafts are kept in a list until
 * clearSpearShafts destroys them.
 */
#include "diver/Speargun.h"

#include "camera/CameraShake.h"
#include "camera/ParticleManager.h"
#include "diver/ItemInfo.h"
#include "diver/PlayerController.h"
#include "diver/SpearShaft.h"
#include "flow/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

using namespace engine;

namespace {
void showAll(const std::vector<Ref<GameObject>>& objects, bool shown) {
    for (const auto& o : objects)
        if (o) o->setActive(shown);
}
void showFirst(const std::vector<Ref<GameObject>>& objects, bool shown) {
    if (!objects.empty() && objects.front()) objects.front()->setActive(shown);
}
}  // namespace

void Speargun::start() {
    itemInfo = getComponent<ItemInfo>();
    rubbersLoaded();
    // The camera is looked up beside the gun, under the same parent; without one the gun neither
    // sways nor shakes it.
    if (Transform* parent = transform().parent())
        if (Transform* cam = parent->find("SpeargunCamera"))
            cameraShake = cam->gameObject().getComponent<CameraShake>();
    setRubberColor();
}

void Speargun::fixedUpdate() {
    if (cameraShake) cameraShake->swayCamera();
}

// Does nothing without a "ShaftRoot" child or a template, so the gun then keeps its loaded look.
void Speargun::fire() {
    Transform* root = transform().find("ShaftRoot");
    if (!root || !spearShaftTemplate) return;
    GameObject& shot = instantiate(*spearShaftTemplate, root->position(), transform().rotation());
    // Moved one unit ahead of the root before the push.
    shot.transform().setPosition(root->position() + root->forward());
    if (auto* body = shot.getComponent<Rigidbody>())
        body->addForce(shot.transform().forward() * calculatePower(), ForceMode::Impulse);
    if (auto* shaft = shot.getComponent<SpearShaft>()) spearShafts.emplace_back(shaft);
    rubbersFired();
    if (ParticleManager* pm = ParticleManager::ins; pm && pm->bubbleParticle)
        pm->createParticle(pm->bubbleParticle, transform().position() + transform().forward() * 1.5f,
                           pm->bubbleParticle->rotation, 5.0f);
    if (SoundManager::ins) {
        SoundManager::ins->playSound(SoundManager::ins->speargunFire, 1.0f);
        SoundManager::ins->playSound(SoundManager::ins->bubbleExhaleSound);
    }
    if (cameraShake) cameraShake->shakeCamera(0.2f, 2.0f);
    if (PlayerController::ins) PlayerController::ins->setSpearShaft(&shot);
}

// Starts from the item's power on each call, so reductions do not pile up. Power 10 at a depth of
// -25 fails the first two tests, passes the third and gives 8.
float Speargun::calculatePower() {
    power = itemInfo ? itemInfo->power : 0.0f;
    const float y = PlayerController::ins ? PlayerController::ins->getPlayerDepth() : 0.0f;
    // Rubber loses punch with depth; the first match wins.
    if (y < -40.0f)
        power *= 0.6f;
    else if (y < -30.0f)
        power *= 0.7f;
    else if (y < -20.0f)
        power *= 0.8f;
    else if (y < -10.0f)
        power *= 0.9f;
    return power;
}

// The whole list is switched first and the single-rubber exception after it; the other way round
// the first model would come back.
void Speargun::rubbersLoaded() {
    showAll(loadedRubbers, true);
    showAll(rubbers, false);
    if (rubberCount == 1) showFirst(loadedRubbers, false);
    if (dummySpearShaft) dummySpearShaft->setActive(true);
}

void Speargun::rubbersFired() {
    showAll(loadedRubbers, false);
    showAll(rubbers, true);
    if (rubberCount == 1) showFirst(rubbers, false);
    if (dummySpearShaft) dummySpearShaft->setActive(false);
}

// Inactive rubbers depend on what the child search returns, so the order of colouring and showing
// can matter.
void Speargun::setRubberColor() {
    for (const auto* list : {&loadedRubbers, &rubbers})
        for (const auto& rubber : *list) {
            if (!rubber) continue;
            // Only what is shown takes the colour; the wishbone keeps its metal.
            for (MeshRenderer* r : rubber->getComponentsInChildren<MeshRenderer>())
                if (r->gameObject().name().find("Wishbone") == std::string::npos)
                    r->material().setColor(rubberColor);
        }
}

void Speargun::showCrosshair() {
    if (crossHair) crossHair->gameObject().setActive(true);
}

void Speargun::hideCrosshair() {
    if (crossHair) crossHair->gameObject().setActive(false);
}

// A shaft destroyed elsewhere leaves an empty reference here, hence the test before it is used.
void Speargun::clearSpearShafts() {
    for (const auto& shaft : spearShafts)
        if (shaft) destroy(&shaft->gameObject());
    spearShafts.clear();
}

// Bringing the gun out also reloads its look, whatever it was when hidden.
void Speargun::show() {
    gameObject().setActive(true);
    rubbersLoaded();
    showCrosshair();
}

// The crosshair is switched on its own here, as in show, since it is a reference to a separate
// image.
void Speargun::hide() {
    gameObject().setActive(false);
    hideCrosshair();
}
