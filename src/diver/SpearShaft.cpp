/*
 * Brakes a fired shaft on each physics tick and turns its first hard enough contact with a fish
 * into a strike. The tick records the braked velocity, which the contact handler uses to judge the
 * blow. The collider's name then settles damage and shot type. After a strike the body is
 * kinematic, so braking and further strikes stop.
 */
#include "diver/SpearShaft.h"

#include "camera/ParticleManager.h"
#include "fish/FishAI.h"
#include "flow/DiveState.h"
#include "flow/Game.h"
#include "flow/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

using namespace engine;

SpearShaft::Strike SpearShaft::strikeZone(std::string_view colliderName) {
    // A lost roll scores like a plain body hit: on a head, 2 gives damage 1 and no head shot,
    // while 3 gives both.
    Strike s;
    if (colliderName.find("Head") != std::string_view::npos) {
        const int r = Random::range(1, 10);
        s.headShot = r > 2;
        s.damage = r < 3 ? 1.0f : 1000000.0f;
    } else if (colliderName.find("Spine") != std::string_view::npos) {
        const int r = Random::range(1, 10);
        s.spineShot = r > 4;
        s.damage = r < 5 ? 1.0f : 4.0f;
    }
    return s;
}

void SpearShaft::awake() {
    rb = getComponent<Rigidbody>();
}

void SpearShaft::start() {
    bHit = false;
    if (Game::ins && Game::ins->getLevel()) waterBottom = Game::ins->getLevel()->waterBottomLevel;
}

void SpearShaft::fixedUpdate() {
    if (!rb || rb->isKinematic()) return;
    // A paused dive holds the shaft where it is, and lets it fly on as it was when play resumes.
    if (dive::isPaused()) {
        // Stored on the first paused tick only, since later ticks would read back the zero set
        // below.
        if (!held) heldVelocity = rb->velocity();
        held = true;
        rb->setVelocity(Vec3(0.0f));
        rb->setAngularVelocity(Vec3(0.0f));
        return;
    }
    if (held) {
        rb->setVelocity(heldVelocity);
        held = false;
    }
    // Water brakes the shaft hard: at a 0.02 s step it keeps 93 % a step.
    rb->setVelocity(rb->velocity() * (0.95f - fixedDeltaTime()));
    flightVelocity = rb->velocity();
}

void SpearShaft::onCollisionEnter(const Collision& collision) {
    if (bHit || !rb || !collision.collider) return;
    // Only speed along the shaft's own z axis counts, so one drifting sideways at 5 m/s strikes
    // nothing.
    const Vec3 local = rotate(inverse(transform().rotation()), flightVelocity);
    if (local.z < kStrikeSpeed) return;
    GameObject& struck = collision.rigidbody ? collision.rigidbody->gameObject() : *collision.gameObject;
    FishAI* fish = struck.getComponent<FishAI>();
    // bHit stays false here, so a shaft that touched something else first can still strike a fish.
    if (!fish) return;

    rb->setKinematic(true);
    rb->setDetectCollisions(false);
    bHit = true;
    Collider& zone = *collision.collider;
    const Strike s = strikeZone(zone.gameObject().name());

    transform().setParent(&zone.transform(), true);
    transform().setLocalPosition(Vec3(0.0f));
    fish->OnHit(s.headShot, s.spineShot, s.damage, &gameObject());

    if (SoundManager::ins) SoundManager::ins->playSound(SoundManager::ins->spearHitSound);
    if (ParticleManager* pm = ParticleManager::ins; pm && pm->bloodParticle)
        fish->bloodEffect = pm->createParticle(pm->bloodParticle, zone.transform(),
                                               zone.transform().position(), identityQuat(), 30.0f);
}
