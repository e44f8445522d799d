#pragma once
// A fish of the dive: its whole mind and motion. Spawned from a species template by `FishManager`, it
// wanders its path, grows curious about a still diver, builds up panic from the diver's distance,
// stealth and actions, flees when panicked, follows its flock leader, sidesteps other fish and pushes off
// rocks, and keeps level and inside the water. It moves by setting its own pose every physics tick; its
// rigid body only serves for contacts. What the rest of the game reads of it: its name, picture and
// weight, and the blood cloud it carries once struck.

#include <vector>

#include "fish/AIPath.h"
#include "fish/FishSettings.h"
#include "flow/Level.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"

class FishAI : public engine::Behaviour, public fish::SpeciesSettings {
public:
    FishAI() = default;
    explicit FishAI(const fish::SpeciesSettings& species) : fish::SpeciesSettings(species) {}

    engine::Ref<AIPath> aiPath;                  // set by init
    int determinedFlockSize = 0;                 // the flock size drawn for this fish as a leader
    engine::Ref<engine::Transform> bloodEffect;  // the blood cloud of the shot, removed near the surface
    float weight = 0.0f;                         // grams, set at spawn from the size

    // Resets the fish and places it at a spawn point; once, right after it is made.
    void init(AIPath* _aiPath, float _scaleFactor);
    // A random point of the level's fish band around the diver, at least minDist from it if one of 50
    // draws is.
    engine::Vec3 getSpawnPoint(float minDist) const;
    // At spawn: a body that neither moves nor touches anything. Five seconds later: one that touches.
    void disablePhysics();
    void enablePhysics();
    void setScale(float _scaleFactor, float _scale);
    float getScaleFactor() const { return scaleFactor; }

    // A new target node drawn at random from the path; a dead fish keeps the one it had.
    void getRandomAINode();

    // ---- flocks ----
    const std::vector<engine::Ref<FishAI>>& getFlock() const { return flock; }
    void addFlockFish(FishAI* fish) { flock.emplace_back(fish); }
    void clearFlock() { flock.clear(); }
    void setLeader(FishAI* _leader) { leader = _leader; }
    FishAI* getLeader() const { return leader.get(); }
    // Hands the flock to a member picked at random; a member already hit or dead only leaves it.
    void replaceLeader();

    // ---- the shot ----
    // The spear strikes: the fish takes the hit once, tells the diver and struggles on the line (or,
    // shot through the head, dies at once).
    void OnHit(bool headShot, bool spineShot, float damage, engine::GameObject* _spearShaft);
    bool isHeadShot() const { return bHeadShot; }
    bool isSpineShot() const { return bSpineShot; }
    float getDamageTaken() const { return damageTaken; }
    int getSpineHitDir() const { return spineHitDir; }
    float getLeanDir() const { return leanDir; }
    engine::GameObject* getSpearShaft() const { return spearShaft.get(); }

    // ---- health ----
    bool isDead() const { return bDead; }
    bool isHit() const { return bHit; }
    float getWeight() const { return weight; }
    float getHealth() const { return health; }
    void setDamageTaken(float damage) { damageTaken = damage; }
    // A head shot's fish goes limp a moment after the hit: no tail beat, no way on.
    void stopAnimation();

    // What tests and the debug overlay read.
    float getPanicLevel() const { return panicLevel; }
    float getCurrentSpeed() const { return currentSpeed; }
    AINode* getCurrentAINode() const { return currentAINode.get(); }
    const std::vector<engine::Ref<AINode>>& getAINodes() const { return aiNodes; }
    engine::Vec3 getEscapeVector() const { return escapePoint; }
    float getNextPanicThinkTime() const { return nextPanicThinkTime; }
    float getMoveToPlayerTime() const { return moveToPlayerTime; }
    float getNextThinkTime() const { return nextThinkTime; }
    float getPlayerDist() const { return playerDist; }
    bool isTrophy() const { return bTrophy; }
    // Fleeing: panicked, or still on an escape vector taken earlier.
    bool isPanicked(float now) const { return panicLevel > panicLevelThreshold || now < nextPanicThinkTime; }

protected:
    void awake() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionStay(const engine::Collision& collision) override;

private:

    // Whether the diver and the level the fish reads are there (without a game state the dive counts as
    // paused).
    bool canBehave() const;
    void checkPanicLevel();
    void swim();
    void swimPanicked();
    void followLeader(FishAI& lead, float sideReach, float minAimTime, float maxAimTime);
    void turnAndMove();
    engine::Vec3 getEscapePoint();
    void checkCollisionAngle();
    void updatePhysics();
    // Motion cleared; a kinematic body touches nothing, a dynamic one takes part in contacts.
    void resetBody(bool kinematic);
    void clampAngles();
    void swimHit();
    void swimWithShaft();
    void swimDead();
    void keepInWater();
    float animSpeed() const;
    void setAnimSpeed(float speed);

    engine::Ref<engine::Transform> tail;
    std::vector<engine::Ref<AINode>> aiNodes;
    engine::Ref<AINode> currentAINode;
    float currentSpeed = 0.0f;
    int currentAINodeIndex = 0;
    float panicLevel = 0.0f;
    float moveToPlayerTime = 0.0f;
    float escapeCollisionTime = 0.0f;
    engine::Ref<engine::GameObject> player;
    engine::Ref<Level> level;
    float health = 100.0f;
    bool bDead = false;
    bool bHit = false;
    bool bTrophy = false;
    float scaleFactor = 0.0f;
    bool bHeadShot = false;
    bool bSpineShot = false;
    float damageTaken = 0.0f;
    float nextThinkTime = 0.0f;
    float nextPanicThinkTime = 0.0f;
    engine::Quat targetRotation = engine::identityQuat();
    float panicLevelThreshold = 0.7f;
    engine::Vec3 escapePoint{0.0f};
    engine::Ref<FishAI> leader;
    std::vector<engine::Ref<FishAI>> flock;
    float playerDist = 0.0f;
    float updatePhysicsTime = 0.0f;
    float changeRotationTime = 0.0f;
    engine::Quat lookAtRotation = engine::identityQuat();
    int spineHitDir = 0;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> spearShaft;
    float leanDir = 0.0f;
    float leanDirTime = 0.0f;
    // The physics tick's copy of the fish's pose and of where the diver is.
    engine::Vec3 position{0.0f};
    engine::Quat rotation = engine::identityQuat();
    engine::Vec3 diverPosition{0.0f};
};
