/*
 * Spawns the dive's fish species by species in a coroutine: a count is drawn, then leaders are
 * made one at a time, each followed at once by its flock, until the count is reached. Leader and
 * followers go through the same steps: made from the template, scaled, put under the "Fishes"
 * object, initialised and added to one list. Clearing walks that list and destroys what is still
 * there.
 */
#include "fish/FishManager.h"

#include <array>
#include <string>

#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"

using namespace engine;

FishManager* FishManager::ins = nullptr;

namespace fish {

bool beginnerDive() {
    // Without a game manager the dive does not count as a beginner's.
    return GameManager::ins && GameManager::ins->getLevelsPlayed() <= 1;
}

float sizeMultiplier(int draw) {
    // Of the 50 draws, 49 and 50 give 1.7, 48 gives 1.5, 46 and 47 give 1.3; the other 45 leave
    // the size as it is.
    if (draw >= 49) return 1.7f;
    if (draw == 48) return 1.5f;
    if (draw >= 46) return 1.3f;
    return 1.0f;
}

}  // namespace fish

void FishManager::awake() {
    ins = this;
    allFishes.clear();
}

void FishManager::onDestroy() {
    // Clears the pointer only if it is still this manager's, so a newer one that took it over in
    // awake keeps it.
    if (ins == this) ins = nullptr;
}

void FishManager::initFishes() {
    startRoutine(initFishesRoutine());
}

Routine FishManager::initFishesRoutine() {
    GameObject* root = find("Fishes");
    if (!root) {
        log::error("No \"Fishes\" object in the scene: no fish are spawned");
        co_return;
    }
    fishes = &root->transform();
    // Each row refers to this manager's template instead of copying it, so the manager has to
    // outlive the running coroutine.
    const std::array<Species, 4> species{{
        {"seabass", seaBassTemplate, seaBassCount, seaBassAIPath, 2, true},
        {"orata", orataTemplate, orataCount, orataAIPath, 2, false},
        {"barracuda", barracudaTemplate, barracudaCount, barracudaAIPath, 0, false},
        {"amberjack", amberjackTemplate, amberjackCount, amberjackAIPath, 2, false},
    }};
    for (const Species& s : species) {
        // The upper bound is exclusive, hence the + 1: a count of 6 draws 0 to 6.
        int n = Random::range(0, s.count + 1);
        const auto logCount = [&] { log::info(std::string(s.name) + ": " + std::to_string(n)); };
        if (s.logsDrawnCount) logCount();
        // A beginner's count replaces the draw, even a draw of 0; for the barracuda it is 0, so
        // none appear.
        if (fish::beginnerDive()) n = s.beginnerCount;
        if (!s.logsDrawnCount) logCount();
        if (n > 0 && !s.path)
            log::warning(std::string("No path for the ") + s.name + ": its fish swim straight on");

        for (int i = 0; i < n;) {
            FishAI* fish = makeFish(s.model);
            if (i == 0) reportMissingParts(*fish, s.name);
            const float scale = getRandomScale(*fish);
            fish->transform().setLocalScale(fish->transform().localScale() * scale);
            placeUnderFishes(*fish);
            fish->init(s.path.get(), scale);
            allFishes.emplace_back(fish);
            // Flocks of up to the species' own size, or half the count when that is smaller. Under three
            // fish the bound is 0, below the minimum, and the generator's answer to such a range still
            // gives a follower or two. The last flock is never cut short.
            const int most = n < 3 ? 0 : (fish->maxFlockSize < n - 1 ? fish->maxFlockSize : n / 2);
            // With a maximum of 10, a count of 12 gives a bound of 10 and a count of 8 gives 4.
            createFlock(fish, s.model, s.path.get(), Random::range(fish->minFlockSize, most));
            // Followers count towards n as well as the leader. With n at 5 and two followers per
            // flock, i goes from 0 to 3 to 6, so six fish are made.
            i += static_cast<int>(fish->getFlock().size());
            co_await waitSeconds(0.02f);
            ++i;
        }
    }
    log::info("init fishes completed");
    co_await nextFrame();
}

void FishManager::createFlock(FishAI* leader, const fish::FishTemplate& memberType, AIPath* aiPath,
                              int flockCount) {
    if (!leader) return;
    leader->determinedFlockSize = flockCount;
    for (int i = 0; i < flockCount; ++i) {
        FishAI* member = makeFish(memberType);
        // One draw serves both the visible scale and the scale factor given to init, so the two
        // stay in step.
        const float r = Random::range(-0.1f, 0.1f);
        member->transform().setLocalScale(leader->transform().localScale() * (1.0f + r));
        placeUnderFishes(*member);
        member->init(aiPath, leader->getScaleFactor() * (1.0f + r));
        leader->addFlockFish(member);
        member->setLeader(leader);
        const float x = Random::range(-2.0f, 2.0f);
        const float y = Random::range(-2.0f, 2.0f);
        const float z = Random::range(-2.0f, 2.0f);
        // Comes after init, which puts the fish at a spawn point of its own; set earlier, this
        // place beside the leader would be lost.
        member->transform().setPosition(leader->transform().position() + Vec3(x, y, z));
        allFishes.emplace_back(member);
    }
}

float FishManager::getRandomScale(const FishAI& fish) const {
    // With the default bounds of 0.5 and 2.5 the base lies between 0.5 and 1.5, and the top
    // multiplier takes it to 2.55 at most.
    const float s = Random::range(fish.minScale, 0.6f * fish.maxScale);
    return fish::sizeMultiplier(Random::range(1, 51)) * s;
}

FishAI* FishManager::addflockMember(FishAI* leader, FishAI* member) {
    if (!member) return leader;
    // No leader yet, or a flock that has reached its drawn size: the member starts a flock of its
    // own and draws that flock's size.
    if (!leader || static_cast<int>(leader->getFlock().size()) >= leader->determinedFlockSize) {
        member->setLeader(nullptr);
        member->determinedFlockSize = Random::range(member->minFlockSize, member->maxFlockSize);
        return member;
    }
    const bool room = static_cast<int>(leader->getFlock().size()) < leader->maxFlockSize;
    // A member whose scale factor differs by more than 0.25 stays out of the flock, yet the same
    // leader is returned for the next one.
    if (room && std::abs(leader->getScaleFactor() - member->getScaleFactor()) <= 0.25f) {
        leader->addFlockFish(member);
        member->setLeader(leader);
    }
    return leader;
}

void FishManager::clearFishes() {
    for (const Ref<FishAI>& fish : allFishes) {
        if (fish) destroy(&fish->gameObject());
    }
    allFishes.clear();
}

FishAI* FishManager::makeFish(const fish::FishTemplate& model) {
    GameObject& go = instantiate(model.prefab);
    FishAI* fish = go.getComponent<FishAI>();
    if (!fish) return &go.addComponent<FishAI>(model.settings);
    // Assigns only the settings part of a fish the prefab already carries, leaving the rest of its
    // state alone.
    static_cast<fish::SpeciesSettings&>(*fish) = model.settings;
    return fish;
}

void FishManager::placeUnderFishes(FishAI& fish) {
    // Looked up here too, so that createFlock also works before the spawning routine has found the
    // object.
    if (!fishes) {
        if (GameObject* root = find("Fishes")) fishes = &root->transform();
    }
    if (fishes) fish.transform().setParent(fishes.get(), true);
}

void FishManager::reportMissingParts(const FishAI& fish, const char* species) const {
    const GameObject& go = fish.gameObject();
    std::string missing;
    if (!go.getComponent<Rigidbody>()) missing += " a rigid body,";
    if (!go.getComponent<Animator>()) missing += " an animator,";
    if (!go.transform().find("Tail")) missing += " a \"Tail\" child,";
    if (missing.empty()) return;
    // Each entry ends in a comma; the last one is dropped.
    missing.pop_back();
    log::warning(std::string("The ") + species + " template lacks" + missing);
}
