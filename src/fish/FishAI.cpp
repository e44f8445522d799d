/*
 * Runs a fish as a small state machine on the physics tick. Each unpaused tick copies the pose,
 * picks one of dead, hit, panicked or calm swimming, lets that step change the copied position and
 * rotation, then writes the pose back if it changed. Timers are absolute times on the engine
 * clock, so a step asks whether a deadline has passed instead of counting down. init has to run
 * first, because the tick does nothing until a level and a diver are known. Contacts and the
 * spear's hit arrive outside the tick and steer it through shared fields such as the current node,
 * the speed, the deadlines and the hit flags.
 */
#include "fish/FishAI.h"

#include <algorithm>

#include "diver/PlayerController.h"
#include "fish/FishManager.h"
#include "fish/SpawnPoint.h"
#include "flow/DiveState.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

using namespace engine;
namespace {

// Beyond this a fish's body is left out of contacts: nobody sees it bump into anything.
constexpr float kContactRange = 50.0f;
constexpr float kPhysicsDelay = 5.0f;  // seconds after spawn before the body touches anything

float now() {
    return engine::time();
}

Quat heading(Vec3 direction) {
    return lookRotation(direction, axis::up);
}

// Leaves height out because nodes steer only sideways: a fish held in its depth band might never
// come near a node far above or below it if height counted.
float horizontalDistance(Vec3 a, Vec3 b) {
    return distance(Vec2(a.x, a.z), Vec2(b.x, b.z));
}

float uniform(float lo, float hi) {
    return Random::range(lo, hi);
}

}  // namespace

// The diver may not exist yet at this point, so init looks again. A model without a "Tail" child
// leaves tail unset, and followers then measure from the fish's own position.
void FishAI::awake() {
    if (PlayerController::ins) player = &PlayerController::ins->gameObject();
    rb = getComponent<Rigidbody>();
    animator = getComponent<Animator>();
    if (Transform* t = transform().find("Tail")) tail = t;
}

// The order matters: the flags are cleared before a node is drawn, since getRandomAINode refuses a
// dead fish, and the level and diver are found before getSpawnPoint needs them. Meant to run once
// per fish, because spookiness is scaled in place and a second call would scale it again.
void FishAI::init(AIPath* _aiPath, float _scaleFactor) {
    disablePhysics();
    flock.clear();
    leader.reset();
    bloodEffect.reset();
    health = 100.0f;
    bDead = bHit = bHeadShot = bSpineShot = false;
    moveToPlayerTime = escapeCollisionTime = damageTaken = 0.0f;
    nextThinkTime = nextPanicThinkTime = changeRotationTime = 0.0f;
    spearShaft.reset();
    leanDir = 1.0f;
    leanDirTime = 0.0f;

    scaleFactor = _scaleFactor;
    bTrophy = scaleFactor > 2.0f;
    aiPath = _aiPath;
    weight = fish::weightAt(defaultWeight, scaleFactor);

    aiNodes.clear();
    if (_aiPath) {
        for (AINode* node : _aiPath->nodes())
            aiNodes.emplace_back(node);
    }
    panicLevel = 0.0f;
    // Reset before the draw, which leaves the old node standing when the list is empty. A fish
    // with no nodes then has no target and swims straight on.
    currentAINode.reset();
    currentAINodeIndex = 0;
    getRandomAINode();
    currentSpeed = normalSwimSpeed;

    // The dive's own site when there is one: a search of the scene for every fish spawned adds up.
    level = Game::ins && Game::ins->getLevel() ? Game::ins->getLevel() : findObjectOfType<Level>();
    if (!player && PlayerController::ins) player = &PlayerController::ins->gameObject();
    // These writes go to the shared level and manager, so they also hold for fish spawned later.
    // They come before the two lines that read them: with the factor at 0.2, a species spookiness
    // of 0.5 becomes 0.1 for this fish.
    if (fish::beginnerDive()) {
        if (level) level->minimumSpawnDistance = 15.0f;
        if (FishManager::ins) FishManager::ins->levelSpookinessFactor = 0.2f;
    }
    if (FishManager::ins) spookiness *= FishManager::ins->levelSpookinessFactor;
    if (level) transform().setPosition(getSpawnPoint(level->minimumSpawnDistance));

    // The tick's own updatePhysics waits for the same moment as the delayed call. Without this
    // deadline the first tick would turn contacts on for a fish within 50 units of the diver.
    updatePhysicsTime = now() + kPhysicsDelay;
    invoke(&FishAI::enablePhysics, kPhysicsDelay);
}

// Falls back to the fish's present position when there is no level or no diver to search around.
Vec3 FishAI::getSpawnPoint(float minDist) const {
    const Level* band = level ? level.get() : findObjectOfType<Level>();
    if (!band || !player) return transform().position();
    return fish::searchSpawnPoint(player->transform().position(), minDist, band->maxFishSpawnDepth,
                                  band->minFishSpawnDepth, uniform);
}

void FishAI::disablePhysics() {
    resetBody(true);
}

void FishAI::enablePhysics() {
    resetBody(false);
}

// Kinematic and collision detection are always switched as opposites. Once the spawn delay is over
// updatePhysics calls this every unpaused tick, so speed that a contact gave the body does not
// build up.
void FishAI::resetBody(bool kinematic) {
    if (!rb) return;
    // The body has no rotation of its own: the fish's pose is its transform's, so only the motion goes and
    // the pose the swimming step set stands.
    rb->setVelocity(Vec3(0.0f));
    rb->setAngularVelocity(Vec3(0.0f));
    rb->setKinematic(kinematic);
    rb->setDetectCollisions(!kinematic);
}

// Stores the factor but leaves weight and bTrophy alone; those are worked out from it only in
// init.
void FishAI::setScale(float _scaleFactor, float _scale) {
    scaleFactor = _scaleFactor;
    transform().setLocalScale(Vec3(_scale));
}

// The zeros last, because the head shot branch of swimDead touches neither the animation nor the
// speed.
void FishAI::stopAnimation() {
    setAnimSpeed(0.0f);
    currentSpeed = 0.0f;
}

void FishAI::getRandomAINode() {
    if (bDead || aiNodes.empty()) return;
    // Relies on the integer draw leaving out its upper bound: five nodes must give 0 to 4. The
    // same node can come up twice running.
    currentAINodeIndex = Random::range(0, static_cast<int>(aiNodes.size()));
    currentAINode = aiNodes[static_cast<std::size_t>(currentAINodeIndex)];
}

// ---------------------------------------------------------------------------------------------------
// The physics tick

bool FishAI::canBehave() const {
    // The steps of the tick use level, player and the diver's controller without checking them
    // again, so a new step that needs another object should have it tested here.
    return level && player && PlayerController::ins;
}

void FishAI::fixedUpdate() {
    if (!canBehave()) return;
    if (dive::isPaused()) {
        // A paused dive stands still: a push from a contact must not carry the body off meanwhile.
        if (rb) rb->setVelocity(Vec3(0.0f));
        return;
    }
    // The tick works on its own copy of the pose and writes it back once.
    Transform& self = transform();
    position = self.position();
    rotation = self.rotation();
    const Vec3 startPosition = position;
    const Quat startRotation = rotation;
    diverPosition = player->transform().position();
    playerDist = distance(diverPosition, position);

    const bool free = !bDead && !bHit;
    // Death is tested first because a fish that dies of its wound keeps bHit set as well.
    if (bDead) {
        swimDead();
    } else if (bHit) {
        swimHit();
    } else {
        // Runs before the choice below, so a fright felt in this tick already makes the fish flee
        // in this tick.
        checkPanicLevel();
        if (isPanicked(now())) {
            swimPanicked();
        } else {
            swim();
        }
    }
    updatePhysics();
    // Hit and dead fish are left out so that their struggling and tumbling can tip them past the
    // pitch limits.
    if (free) clampAngles();
    if (position != startPosition || rotation != startRotation)
        self.setPositionAndRotation(position, rotation);

    if (bloodEffect && position.y > -1.0f) {
        destroy(&bloodEffect->gameObject());
        bloodEffect.reset();
    }
}

// Raises panic from what the diver does, picks a speed and tail beat to match, then lets the level
// fade or grow. A follower returns early and copies its leader instead; its speed is left alone
// for a second after a contact, so that the slowing from onCollisionStay is not undone at once.
void FishAI::checkPanicLevel() {
    const float dt = deltaTime();
    const float t = now();
    const float threshold = panicLevelThreshold;
    if (FishAI* lead = leader.get()) {
        // A follower feels what its leader feels; it does not watch the diver itself.
        if (t > escapeCollisionTime) currentSpeed = lerp(currentSpeed, lead->currentSpeed, dt);
        panicLevel = lerp(panicLevel, lead->panicLevel, 5.0f * dt);
        return;
    }
    PlayerController& diver = *PlayerController::ins;
    const float d = playerDist;
    // Stealth shortens the range: a spook distance of 10 with stealth 3 reacts only within 7. The
    // rise is scaled by the diver's movement, so a factor of 0 adds nothing.
    if (d < spookDistance - diver.getStealth()) {
        panicLevel += diver.getMovementFactor() * dt * spookiness;
        if (d < 2.0f) {
            // Growth in proportion to the level already there, so a panic of 0 stays 0 even at
            // this distance.
            panicLevel *= 1.0f + dt * uniform(2.0f, 5.0f);
            moveToPlayerTime = 0.0f;
        }
    }
    if (diver.isSwimmingUp()) {
        panicLevel = 1.0f;
        moveToPlayerTime = 0.0f;
    }
    if (d < 7.0f && diver.isDiving() && diverPosition.y <= position.y + 1.0f) {
        panicLevel = 1.0f;
        moveToPlayerTime = 0.0f;
    }
    if (diver.isFired()) {
        panicLevel = 1.0f;
        moveToPlayerTime = 0.0f;
    }

    // With the default threshold of 0.7, a level above 0.7 speeds the fish up to panic speed, one
    // above 0.21 draws it to normal speed and anything lower to slow speed. The change to panic
    // speed is five times as quick as the others.
    const float p = panicLevel;
    if (p > threshold && currentSpeed < panicSwimSpeed) {
        currentSpeed = lerp(currentSpeed, panicSwimSpeed, 5.0f * dt);
        setAnimSpeed(panicAnimSpeed);
        moveToPlayerTime = 0.0f;
    } else if (p > 0.3f * threshold && currentSpeed != normalSwimSpeed) {
        currentSpeed = lerp(currentSpeed, normalSwimSpeed, dt);
        setAnimSpeed(normalAnimSpeed);
    } else if (p <= 0.3f * threshold && currentSpeed != slowSwimSpeed) {
        currentSpeed = lerp(currentSpeed, slowSwimSpeed, dt);
        setAnimSpeed(slowAnimSpeed);
    }

    // Clamped first because the factor below is built from it. With a tick of 0.02 s, spookiness 1
    // multiplies panic by 1.03 and 0.5 multiplies it by 0.98. The factor applies per tick, so
    // another step length changes how fast panic fades.
    spookiness = clamp01(spookiness);
    // Timid settings let a panic fade; above 0.7 a raised panic feeds on itself.
    panicLevel = clamp01(panicLevel * (1.05f - 0.1f * (1.0f - spookiness) - dt));
}

// Later choices of direction overwrite earlier ones: the node first, then the diver while the fish
// is curious, then the leader.
void FishAI::swim() {
    const float t = now();
    const float d = playerDist;

    // Without a node to head for the fish swims straight on.
    targetRotation = rotation;
    if (AINode* node = currentAINode.get()) {
        Vec3 nodePosition = node->transform().position();
        // Arrival is judged by speed: a fish doing 2 units a second counts as there within 2
        // units, about one second of swimming.
        if (horizontalDistance(position, nodePosition) < currentSpeed) {
            getRandomAINode();
            if (AINode* next = currentAINode.get()) nodePosition = next->transform().position();
        }
        Vec3 toNode = nodePosition - position;
        toNode.y = 0.0f;  // nodes steer only sideways; the height comes from the band
        targetRotation = heading(toNode);
    }

    // A calm fish, below 0.49 with the default threshold, decides every 2 to 8 seconds whether to
    // approach. Drawing 13 or more from 1 to 19 succeeds 7 times in 19.
    if (d < 50.0f && nextThinkTime < t && panicLevel < 0.7f * panicLevelThreshold) {
        nextThinkTime = t + uniform(2.0f, 8.0f);
        const bool curious = Random::range(1, 20) >= 13;
        if (curious && moveToPlayerTime < t) moveToPlayerTime = t + uniform(3.0f, 20.0f);
    }
    // Renewed every tick, so a beginner's leaderless fish keeps heading for the diver. The check
    // for closeness has to follow it, or the fish would never break off.
    if (fish::beginnerDive() && !leader) moveToPlayerTime = t + 30.0f;
    if (d < 4.0f) {
        nextThinkTime = t + uniform(10.0f, 20.0f);
        moveToPlayerTime = 0.0f;
    }
    if (moveToPlayerTime > t) targetRotation = heading(diverPosition - position);
    if (FishAI* lead = leader.get()) followLeader(*lead, 1.0f, 1.0f, 3.0f);

    turnAndMove();
    // Depths are heights here, so maxFishSpawnDepth is the lower bound and minFishSpawnDepth the
    // upper one.
    position.y = clamp(position.y, level->maxFishSpawnDepth, level->minFishSpawnDepth);
    checkCollisionAngle();
}

void FishAI::swimPanicked() {
    targetRotation = heading(getEscapePoint());
    moveToPlayerTime = 0.0f;
    // A follower flees with its leader rather than on its own escape vector.
    if (FishAI* lead = leader.get()) followLeader(*lead, 0.25f, 0.1f, 0.5f);
    turnAndMove();
    // A fleeing fish may use nearly the whole water column, not just the spawn band that swim
    // keeps to.
    position.y = clamp(position.y, level->waterBottomLevel + 0.1f, level->waterSurfaceLevel - 2.0f);
    checkCollisionAngle();
    // One chance in 499 per tick, about once in ten seconds at 50 ticks a second, that a fleeing
    // leader passes its flock on and becomes a follower.
    if (Random::range(1, 500) == 499 && !leader) replaceLeader();
}

// Aims at a random spot beside the leader and keeps that heading until the timer runs out. The
// heading is kept in lookAtRotation because the caller has already overwritten targetRotation. The
// smaller reach and shorter times passed in panic hold the flock tighter.
void FishAI::followLeader(FishAI& lead, float sideReach, float minAimTime, float maxAimTime) {
    const float t = now();
    const Transform& leadTransform = lead.transform();
    const Vec3 leadPosition = leadTransform.position();
    if (changeRotationTime < t) {
        const Quat leadRotation = leadTransform.rotation();
        const float lift = uniform(-1.0f, 1.0f);
        const float side = uniform(-sideReach, sideReach);
        const Vec3 aim =
            leadPosition + rotate(leadRotation, axis::up) * lift + rotate(leadRotation, axis::right) * side;
        targetRotation = heading(aim - position);
        lookAtRotation = targetRotation;
        changeRotationTime = t + uniform(minAimTime, maxAimTime);
    } else {
        targetRotation = lookAtRotation;
    }
    const Vec3 leadTail = lead.tail ? lead.tail->position() : leadPosition;
    // Fallen behind the leader's tail: catch up.
    const float k = distance(position, leadTail) > 0.5f ? 1.5f : 1.0f;
    // With the leader at speed 2, a follower more than 0.5 from its tail works up towards 3, and a
    // closer one settles towards 2.
    currentSpeed = lerp(currentSpeed, k * lead.currentSpeed, deltaTime());
}

// The turn rate grows with speed: at speed 2 and a tick of 0.02 s the fish covers 0.02 of the
// remaining turn. It moves along the heading it has just turned to, and at speed 0 it neither
// turns nor moves.
void FishAI::turnAndMove() {
    const float dt = deltaTime();
    rotation = slerp(rotation, targetRotation, currentSpeed * 0.5f * dt);
    position += rotate(rotation, axis::forward) * (dt * currentSpeed);
}

void FishAI::setAnimSpeed(float speed) {
    if (animator) animator->speed = speed;
}

float FishAI::animSpeed() const {
    return animator ? animator->speed : 0.0f;
}

// One draw lasts 5 to 30 seconds, and isPanicked stays true for as long, so a flight goes on even
// after the panic level has dropped.
Vec3 FishAI::getEscapePoint() {
    const float t = now();
    if (t < nextPanicThinkTime) return escapePoint;
    nextPanicThinkTime = t + uniform(5.0f, 30.0f);
    escapePoint = position;
    // Where the diver is, seen from the fish: x to its right, z ahead.
    const Vec3 diver = rotate(inverse(rotation), diverPosition - position);
    const Vec3 forward = rotate(rotation, axis::forward);
    const Vec3 right = rotate(rotation, axis::right);
    // A diver ahead and to the right gives 50 back plus 50 to the left. swimPanicked uses the
    // result as a direction, not as a place to reach.
    if (diver.z < 0.0f) {
        escapePoint = 50.0f * forward;
    } else if (diver.z > 0.0f) {
        escapePoint = -50.0f * forward;
    }
    if (diver.x < 0.0f) {
        escapePoint += 50.0f * right;
    } else if (diver.x > 0.0f) {
        escapePoint -= 50.0f * right;
    }
    return escapePoint;
}

// Eases the fish level by the shorter way round: a pitch of 30 goes down to 0, one of 330 goes up
// to 360. Roll is righted ten times as fast as pitch. Nothing happens for a second after a
// contact, so the lifted nose from onCollisionStay is not pulled down at once.
void FishAI::checkCollisionAngle() {
    if (now() < escapeCollisionTime) return;
    const float dt = deltaTime();
    Vec3 e = eulerAngles(rotation);
    const Vec3 before = e;
    if (e.x > 10.0f && e.x < 180.0f) {
        e.x = lerp(e.x, 0.0f, dt);
    } else if (e.x > 180.0f && e.x < 350.0f) {
        e.x = lerp(e.x, 360.0f, dt);
    }
    if (e.z > 5.0f && e.z < 180.0f) {
        e.z = lerp(e.z, 0.0f, 10.0f * dt);
    } else if (e.z > 180.0f && e.z < 355.0f) {
        e.z = lerp(e.z, 360.0f, 10.0f * dt);
    }
    if (e != before) rotation = euler(e);
}

void FishAI::updatePhysics() {
    if (now() >= updatePhysicsTime) resetBody(playerDist > kContactRange);
}

// Keeps pitch within 50 degrees of level, with angles running from 0 to 360: 70 becomes 50 and 300
// becomes 310.
void FishAI::clampAngles() {
    // The pitch alone decides, and nearly every tick it is within bounds: yaw and roll are read only
    // when it is not.
    const float pitch = eulerPitch(rotation);
    float clamped = pitch;
    if (pitch > 180.0f) {
        clamped = clamp(pitch, 310.0f, 360.0f);
    } else if (pitch < 180.0f) {
        clamped = clamp(pitch, 0.0f, 50.0f);
    }
    if (clamped == pitch) return;
    Vec3 e = eulerAngles(rotation);
    e.x = clamped;
    rotation = euler(e);
}

// ---------------------------------------------------------------------------------------------------
// Contacts

void FishAI::onCollisionEnter(const Collision& collision) {
    (void)collision;
    if (!canBehave() || dive::isPaused()) return;
    getRandomAINode();
}

// Writes to the transform itself, not to the tick's copy, which is loaded afresh from the
// transform when the next tick begins.
void FishAI::onCollisionStay(const Collision& collision) {
    if (!canBehave() || dive::isPaused()) return;
    const float dt = deltaTime();
    const float t = now();
    Transform& self = transform();
    const GameObject& other = collision.rigidbody ? collision.rigidbody->gameObject() : *collision.gameObject;
    if (other.getComponent<FishAI>()) {
        const Vec3 local = self.inverseTransformPoint(other.transform().position());
        // Only a fish ahead is in the way; slide to the side away from it.
        if (local.z > 0.0f) {
            // At a tick of 0.02 s each contact tick leaves 96 percent of the speed.
            currentSpeed *= 0.98f - dt;
            // A fish on the right sends this one left and slightly down, one on the left sends it
            // right and slightly up.
            const float away = local.x > 0.0f ? -1.0f : 1.0f;
            self.setPosition(self.position() + self.right() * (away * 0.5f * dt) +
                             self.up() * (away * 0.1f * dt));
        }
    } else {
        // Pressed against a rock or the floor: nose up and rise off it.
        Vec3 e = self.eulerAngles();
        e.x -= 5.0f * currentSpeed * dt;
        self.setEulerAngles(e);
        self.setPosition(self.position() + axis::up * (0.1f * currentSpeed * dt));
    }
    // While contact lasts, a new node is drawn at most once a second. The same deadline holds off
    // the levelling in checkCollisionAngle.
    if (t >= escapeCollisionTime) {
        escapeCollisionTime = t + 1.0f;
        getRandomAINode();
    }
}

// ---------------------------------------------------------------------------------------------------
// Flocks

void FishAI::replaceLeader() {
    if (leader || flock.empty()) return;
    const auto index = static_cast<std::size_t>(Random::range(0, static_cast<int>(flock.size())));
    FishAI* member = flock[index].get();
    flock.erase(flock.begin() + static_cast<std::ptrdiff_t>(index));
    // A member already hit or dead only leaves: the rest stay with this fish.
    if (!member || member->isHit() || member->isDead()) return;
    // If the flock is A, B and C and B is drawn, B ends up leading A, C and this fish. Members
    // that no longer exist are dropped on the way.
    member->flock.clear();
    member->leader.reset();
    for (const Ref<FishAI>& f : flock) {
        if (FishAI* fish = f.get()) {
            member->flock.emplace_back(fish);
            fish->leader = member;
        }
    }
    member->flock.emplace_back(this);
    leader = member;
    flock.clear();
}

// ---------------------------------------------------------------------------------------------------
// The shot

void FishAI::OnHit(bool headShot, bool spineShot, float damage, GameObject* _spearShaft) {
    if (bHit) return;  // a second spear changes nothing
    // Done while this fish is not yet marked as hit, so the flock can pass to another member
    // before the struggle starts.
    replaceLeader();
    // Health lost per second, not at once: swimHit takes 20 off 100 in a second when this is 20,
    // so the fish lasts about five seconds.
    damageTaken = damage;
    bHeadShot = headShot;
    bSpineShot = spineShot;
    spearShaft = _spearShaft;
    leanDirTime = now() + uniform(5.0f, 15.0f);
    leanDir = 1.0f;
    if (Random::range(1, 10) >= 6) leanDir = -1.0f;

    bHit = true;
    panicLevel = 1.0f;
    setAnimSpeed(hitAnimSpeed);
    moveToPlayerTime = 0.0f;
    currentSpeed = hitSwimSpeed;
    // The diver is told before bDead is set, so during this call a fish shot through the head is
    // hit but not yet dead.
    if (PlayerController::ins) PlayerController::ins->OnHitFish(*this);
    spineHitDir = Random::range(0, 10) > 4 ? 1 : -1;

    if (bHeadShot) {
        if (rb) {
            rb->setKinematic(true);
            rb->setFreezeRotation(false);
        }
        bDead = true;
        setAnimSpeed(hitAnimSpeed);
        currentSpeed = 0.1f;
        invoke(&FishAI::stopAnimation, 0.1f);
        if (GameManager::ins) GameManager::ins->showFeedbackMessage("STONED!\n+0.2 XP", 5.0f, true);
        if (PlayerController::ins) PlayerController::ins->addLevelXp(0.2f);
    } else if (bSpineShot) {
        setAnimSpeed(2.0f * hitAnimSpeed);
        currentSpeed = 0.5f;
        if (GameManager::ins) GameManager::ins->showFeedbackMessage("SPINE SHOT!\n+0.1 XP", 5.0f, true);
        if (PlayerController::ins) PlayerController::ins->addLevelXp(0.1f);
    }
}

void FishAI::keepInWater() {
    position.y = clamp(position.y, level->waterBottomLevel + 0.1f, level->waterSurfaceLevel - 1.0f);
}

// Drains health and plays out the struggle. When health runs out it marks the fish dead and
// returns without moving it; swimDead takes over on the next tick.
void FishAI::swimHit() {
    const float dt = deltaTime();
    const float t = now();
    const float d = playerDist;
    health -= dt * damageTaken;
    if (health <= 0.05f) {
        health = 0.0f;
        bDead = true;
        currentSpeed = lerp(currentSpeed, 0.1f, 0.05f * dt);
        setAnimSpeed(0.1f);
        return;
    }
    currentSpeed = lerp(currentSpeed, 0.1f, 0.04f * dt);
    float anim = animSpeed();
    // The tail beat weakens only below 30 health, and the line after keeps it from dropping under
    // 0.1.
    if (anim > 0.3f && health < 30.0f) anim -= 0.1f * dt;
    setAnimSpeed(std::max(anim, 0.1f));

    // Thrashing: a new node to head for every tick, the diver while the line is long.
    getRandomAINode();
    if (AINode* node = currentAINode.get()) targetRotation = heading(node->transform().position() - position);
    // Two distances keep the heading from flickering: beyond 7 the fish turns to the diver, and it
    // goes on doing so until it is within 4 or three seconds have passed since it was last beyond
    // 7.
    if (d > 7.0f) moveToPlayerTime = t + 3.0f;
    if (moveToPlayerTime > t && d > 4.0f) targetRotation = heading(diverPosition - position);
    rotation = slerp(rotation, targetRotation, currentSpeed * 0.2f * dt);
    position += rotate(rotation, axis::forward) * (dt * currentSpeed);
    if (d > 10.0f) position = lerp(position, diverPosition, 0.5f * dt);  // the line drags it in

    if (bSpineShot && health > 50.0f) {
        Vec3 e = eulerAngles(rotation);
        e.z += 30.0f * static_cast<float>(spineHitDir) * dt;
        rotation = euler(e);
    }
    // Comes before swimWithShaft, which judges the fish's height from the corrected position.
    keepInWater();
    swimWithShaft();
}

void FishAI::swimWithShaft() {
    if (!spearShaft || !player) return;
    const float t = now();
    const Transform& shaft = spearShaft->transform();
    const Transform& diver = player->transform();
    const float y = position.y;
    // The distance between two unit vectors stands in for the angle: more than 0.8 means the
    // directions are over about 47 degrees apart.
    const bool across = distance(shaft.forward(), diver.forward()) > 0.8f;
    const bool facing = std::abs(deltaAngle(shaft.eulerAngles().y, diver.eulerAngles().y)) < 90.0f;
    const bool atDiverHeight = y > diverPosition.y - 2.0f && y < diverPosition.y + 2.0f;
    const bool inWater = y > level->waterBottomLevel + 0.5f && y < level->waterSurfaceLevel - 1.0f;
    if (!across || !facing || !atDiverHeight || !inWater) return;

    // A tick of 0.02 s gives 0.6, so the lean below is 1.8 degrees per tick. The clamp stops a
    // long tick from tipping the fish further than 3 degrees.
    const float k = clamp01(30.0f * deltaTime());
    Vec3 e = eulerAngles(rotation);
    e.z += 3.0f * leanDir * k;  // leaning over to one side
    if (leanDirTime < t && !bHeadShot && !bSpineShot) {
        leanDir = -leanDir;
        leanDirTime = t + uniform(5.0f, 15.0f);
    }
    if ((y < level->waterBottomLevel + 1.0f || y > level->waterSurfaceLevel - 2.0f) && health > 1.0f)
        e.x -= 2.0f * k;  // the nose lifts off the floor and away from the surface
    rotation = euler(e);
}

void FishAI::swimDead() {
    const float dt = deltaTime();
    if (bHeadShot) {
        // Limp: a slow tumble and no way on.
        Vec3 e = eulerAngles(rotation);
        e.x -= 5.0f * dt;
        e.y -= 5.0f * dt;
        rotation = euler(e);
        // Read back after the first turn, so the roll is added to the angles of the pose just set.
        e = eulerAngles(rotation);
        e.z += 10.0f * static_cast<float>(spineHitDir) * dt;
        rotation = euler(e);
    } else {
        currentSpeed = lerp(currentSpeed, 0.0f, 0.05f * dt);
        if (currentSpeed < 1.0f) setAnimSpeed(0.1f);
        position += rotate(rotation, axis::forward) * (dt * currentSpeed);
    }
    // A dead fish is hauled in from beyond 7 units, where a struggling one is dragged only from
    // beyond 10.
    if (playerDist > 7.0f) position = lerp(position, diverPosition, 0.5f * dt);
    keepInWater();
}
