#pragma once
// The diver: the player's body in the water. It carries the first-person camera and the equipment
// models, and holds all state of one dive: position control, oxygen, bottom time, experience and the
// hunted fish. It has no rigid body; every move is a direct change of position by a speed times the
// physics time step. Its concerns each have a source file of their own beside this header (equipment,
// movement, breath, speargun, hunt); the heads-up display it drives is its DiverHud.

#include <vector>

#include "camera/HelicopterCamera.h"
#include "diver/DiverHud.h"
#include "diver/ItemInfo.h"
#include "diver/Slots.h"
#include "diver/Speargun.h"
#include "fish/FishAI.h"
#include "flow/Level.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ScreenEffect.h"

class PlayerController : public engine::Behaviour {
public:
    static PlayerController* ins;

    // What grounds the diver; it never passes through it.
    static constexpr const char* kSeaFloorTag = "SeaFloor";
    // The slowest descent and ascent (m/s, before the moves' own halving) whatever the gear: within
    // the items' ranges their sum can point the wrong way.
    static constexpr float kMinDiveSpeed = 0.5f;
    static constexpr float kMinUpSpeed = 0.5f;

    // ---- equipment and stats ----
    void initSpeargun();
    void initWetsuit();
    void initFins();
    void initMask();
    void initWeights();
    float calculateWetSuitBuoyancy() const;
    float calculateWeightBuoyancy() const;
    void calculateOxygenConsumptionSpeed();
    float getStealth();
    void setMovementFactor(float _movementFactor);
    float getMovementFactor() const { return movementFactor; }

    // ---- movement ----
    void setUnderWater(bool _underWater);
    void OnStartDive();
    void OnStartSwipUp();
    void stopSwimUp();
    void stopDive();
    void initFishes();
    bool isDiving() const { return bDive; }
    bool isSwimmingUp() const { return bSwimUp; }
    void updateDepth();
    engine::Vec3 getPosition() const;
    float getPlayerDepth() const;
    int getStayStillMessageCount() const { return stayStillMessage; }

    // ---- breath ----
    void burnOxygenOnMove();
    float getBottomTime() const { return bottomTime; }
    engine::Routine FillOxygenBarRoutine(float targetLevel, float speed);
    engine::Routine removeBlackoutRoutine();

    // ---- speargun ----
    void fireSpeargun();
    bool isFired() const { return bFired; }
    // The shaft the last shot fired; its line is drawn from now on.
    void setSpearShaft(engine::GameObject* _spearShaft);
    void showSpeargun();
    void hideSpeargun();
    void hideSpeargunFast();

    // ---- hunt and experience ----
    FishAI* getHuntedFish() const { return huntedFish.get(); }
    void setHuntedFish(FishAI* fish);
    // The struck fish reports itself: the diver hunts it, books its coins and experience.
    void OnHitFish(FishAI& fish);
    // What a landed fish of `weight` grams pays, its kind weighing `defaultWeight` as a rule.
    static int catchCoins(float weight, float defaultWeight);
    void activateFollowCamera(engine::GameObject* target);
    void disableFollowCamera();
    void addXp(float amount);
    void addLevelXp(float amount);
    void saveXp();
    float getXp() const { return xp; }
    float getLevelXp() const { return levelXp; }
    engine::Routine FillXpBarRoutine(float targetLevel, float speed);

    // What tests and the debug overlay read.
    float getOxygenLevel() const { return oxygenLevel; }
    bool isUnderWater() const { return bUnderWater; }
    bool isGrounded() const { return grounded; }
    bool isBlackout() const { return blackout; }
    bool isDuckDiveCompleted() const { return bDuckDiveCompleted; }
    float getOxygenConsumptionSpeed() const { return oxygenConsumptionSpeed; }
    float getBlackoutTime() const { return blackoutTime; }
    Speargun* getSpeargun() const { return speargun.get(); }
    Wetsuit* getWetsuit() const { return wetsuit.get(); }
    Fins* getFins() const { return fins.get(); }
    Mask* getMask() const { return mask.get(); }
    Weights* getWeights() const { return weights.get(); }
    bool hasNoFins() const { return bNoFins; }
    float getFinsDiveSpeed() const { return finsDiveSpeed; }
    float getFinsUpSpeed() const { return finsUpSpeed; }
    float getDiveSpeed() const { return diveSpeed; }
    float getUpSpeed() const { return upSpeed; }
    float getWetsuitBuoyancy() const { return wetsuitBuoyancy; }
    float getWeightsBuoyancy() const { return weightsBuoyancy; }
    engine::ScreenEffect* getScreenEffect() const { return mpp.get(); }
    engine::GameObject* getSpearShaft() const { return spearShaft.get(); }
    HelicopterCamera* getFollowCamera() const { return followCamera.get(); }
    float getFollowCameraTime() const { return followCameraTime; }

protected:
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;

private:
    template <class T, class Take>
    engine::Ref<T> fillSlot(const char* root, std::vector<engine::Ref<T>>& candidates, Take take);
    void selectSpeargun(Speargun& gun);
    void positionSpeargun();
    void updateFishingLine();
    void checkGround();
    // Moves the diver by `step`, stopping on the sea floor if the step would cross it.
    void moveThroughWater(engine::Vec3 step);
    void dive();
    void swimUpWards();
    void burnOxygen();
    void updateOxygenBar();
    void gulpForAir();
    void OnBlackout();
    void sinkBlackedOut();
    void enableFog();
    void disableFog();
    void thickenFogInMurk();

    std::vector<engine::Ref<Speargun>> spearguns;
    std::vector<engine::Ref<Wetsuit>> wetsuits;
    std::vector<engine::Ref<Fins>> allFins;
    std::vector<engine::Ref<Mask>> masks;
    std::vector<engine::Ref<Weights>> allWeights;
    float movementFactor = 0.0f;
    bool bUnderWater = false;
    bool bSwimUp = false;
    bool bDive = false;
    bool bDuckDiveCompleted = false;
    bool bFired = false;
    float defaultSpeargunPower = 20.0f;
    engine::Ref<Level> level;
    engine::Ref<engine::AudioSource> surfaceAmbianceAS;
    int speargunIndex = 0;
    engine::Ref<Speargun> speargun;
    engine::Ref<Wetsuit> wetsuit;
    engine::Ref<Fins> fins;
    engine::Ref<Mask> mask;
    engine::Ref<Weights> weights;
    bool bShowingSpeargun = false;
    bool bHidingSpeargun = false;
    engine::Vec3 defaultSpeargunPos{0.0f};
    engine::Vec3 defaultSpeargunHidePos{0.0f};
    engine::Quat defaultSpeargunRot = engine::identityQuat();
    engine::Quat defaultSpeargunHideRot = engine::identityQuat();
    engine::Ref<FishAI> huntedFish;
    DiverHud hud;
    float oxygenLevel = 0.0f;
    float oxygenConsumptionSpeed = 0.0f;
    float xp = 0.0f;
    float levelXp = 0.0f;
    float bottomTime = 0.0f;
    float followCameraTime = 0.0f;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::ScreenEffect> mpp;
    float blackoutTime = 0.0f;
    bool blackout = false;
    float gulpTime = 0.0f;
    bool grounded = false;
    float bubbleExhaleTime = 0.0f;
    float noFinsDiveSpeed = 0.6f;
    float noFinsUpSpeed = 0.5f;
    float finsDiveSpeed = 0.0f;
    float finsUpSpeed = 0.0f;
    bool bNoFins = false;
    float diveSpeed = 0.0f;
    float upSpeed = 0.0f;
    float totalStealth = 0.0f;
    float wetsuitBuoyancy = 0.0f;
    float wetsuitStealth = 0.0f;
    float weightsBuoyancy = 0.0f;
    float speargunBuoyancy = 0.0f;
    float finsBuoyancy = 0.0f;
    float wetsuitOxygenConsumptionSpeed = 0.0f;
    float finsOxygenConsumptionSpeed = 0.0f;
    float maskOxygenConsumptionSpeed = 0.0f;
    float finsStealth = 0.0f;
    float maskStealth = 0.0f;
    float speargunStealth = 0.0f;
    int stayStillMessage = 0;
    int swimUpMessage = 0;
    float nextFeedbackTime = 0.0f;
    engine::Ref<engine::GameObject> spearShaft;
    engine::Ref<engine::GameObject> lineConnection;
    engine::Ref<engine::GameObject> speargunMuzzle;
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<HelicopterCamera> followCamera;
};
