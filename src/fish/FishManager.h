#pragma once
// The spawner and registry of the dive's fish. At the start of every dive the diver has it clear the last
// dive's fish and, a moment later, spawn the four species (sea bass, orata, barracuda, amberjack) in
// flocks: a leader with followers of nearly its size. Every fish lives under the scene object "Fishes"
// and is owned here until the next dive clears it.

#include <string>
#include <vector>

#include "fish/AIPath.h"
#include "fish/FishAI.h"
#include "fish/FishSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Routine.h"

namespace fish {

// A species as the spawner makes it: the model (a rigid body, the body's colliders with "Head" and
// "Spine" beside them, a "Tail" child, the eyes, the animator) and the values its `FishAI` is made of.
struct FishTemplate {
    engine::Prefab prefab;
    SpeciesSettings settings;
};

// A beginner's dive (at most one dive completed): fewer, tamer fish that come closer.
bool beginnerDive();

// How a size draw of 1 to 50 stretches the base size: the top few draws make the big ones.
float sizeMultiplier(int draw);

}  // namespace fish

class FishManager : public engine::Behaviour {
public:
    static FishManager* ins;

    fish::FishTemplate seaBassTemplate;
    int seaBassCount = 0;  // at most this many are drawn for a dive
    engine::Ref<AIPath> seaBassAIPath;
    fish::FishTemplate orataTemplate;
    int orataCount = 0;
    engine::Ref<AIPath> orataAIPath;
    fish::FishTemplate barracudaTemplate;
    int barracudaCount = 0;
    engine::Ref<AIPath> barracudaAIPath;
    fish::FishTemplate amberjackTemplate;
    int amberjackCount = 0;
    engine::Ref<AIPath> amberjackAIPath;
    // Scales every spawned fish's spookiness; the fish set it to 0.2 for a beginner.
    float levelSpookinessFactor = 1.0f;

    void initFishes();
    // Spawns every species, one flock at a time, a physics step apart.
    engine::Routine initFishesRoutine();
    // Makes `flockCount` followers for `leader` around it, each within a tenth of its size.
    void createFlock(FishAI* leader, const fish::FishTemplate& memberType, AIPath* aiPath, int flockCount);
    float getRandomScale(const FishAI& fish) const;
    // Puts `member` in `leader`'s flock when there is room and their sizes match; returns the fish that
    // leads the next member: the leader, or the member itself when the flock was full.
    FishAI* addflockMember(FishAI* leader, FishAI* member);
    void clearFishes();

    const std::vector<engine::Ref<FishAI>>& getAllFishes() const { return allFishes; }

protected:
    void awake() override;
    void onDestroy() override;

private:
    struct Species {
        const char* name;
        const fish::FishTemplate& model;
        int count;
        engine::Ref<AIPath> path;
        int beginnerCount;
        bool logsDrawnCount;  // its log line shows the count drawn, before the beginner rule
    };
    // A fish of the species, not yet sized, placed or initialised.
    FishAI* makeFish(const fish::FishTemplate& model);
    void placeUnderFishes(FishAI& fish);
    void reportMissingParts(const FishAI& fish, const char* species) const;

    std::vector<engine::Ref<FishAI>> allFishes;
    engine::Ref<engine::Transform> fishes;
};
