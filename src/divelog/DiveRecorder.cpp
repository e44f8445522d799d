/*
 * Records a dive while it is played and logs it when the level ends. fixedUpdate opens the record
 * once the diver is diving or under water, then runs the clock, notes the shot, the blackout and
 * the struck fish on the step each shows, and samples depth and breath every few steps. lateUpdate
 * waits for the game manager to report the level completed or failed, then has the record
 * finished, logged, saved and shown, once.
 */
#include "divelog/DiveRecorder.h"

#include <algorithm>

#include "content/ui/DiveCanvas.h"
#include "divelog/DiveChart.h"
#include "diver/ItemInfo.h"
#include "diver/PlayerController.h"
#include "fish/FishAI.h"
#include "fish/FishManager.h"
#include "flow/DiveState.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/ui/Format.h"
#include "platform/ui/Lookup.h"

using namespace engine;
using divelog::DiveLog;

DiveRecorder* DiveRecorder::ins = nullptr;

namespace {

float depthOf(const PlayerController& diver) {
    // As the heads-up display reads it: barely under the surface is no depth.
    const float y = diver.getPlayerDepth();
    return y > -0.05f ? 0.0f : -y;
}

// An empty slot, or an item without info or a name, adds nothing to the list.
void addGear(std::vector<std::string>& gear, const Component* slot) {
    if (!slot) return;
    if (const auto* info = slot->gameObject().getComponent<ItemInfo>(); info && !info->itemName.empty())
        gear.push_back(info->itemName);
}

}  // namespace

void DiveRecorder::onDestroy() {
    if (ins == this) ins = nullptr;
}

void DiveRecorder::begin() {
    recording = true;
    dive = {};
    PlayerController* diver = PlayerController::ins;
    const int level = Game::ins ? Game::ins->getLevelToLoad() : 1;
    dive.level = level;
    // Levels count from 1 and the names from 0; a level without a name leaves the site empty, and
    // the log screen then shows its number.
    if (level >= 1 && static_cast<std::size_t>(level) <= siteNames.size())
        dive.site = siteNames[static_cast<std::size_t>(level - 1)];
    dive.date = divelog::dateText(application::localDateTimeTicks());
    if (Game::ins && Game::ins->getLevel())
        dive.floorDepth = std::max(0.0f, -Game::ins->getLevel()->waterBottomLevel);
    dive.sampleInterval = kStepsPerSample * fixedDeltaTime();
    addGear(dive.gear, diver->getSpeargun());
    addGear(dive.gear, diver->getWetsuit());
    addGear(dive.gear, diver->getFins());
    addGear(dive.gear, diver->getMask());
    addGear(dive.gear, diver->getWeights());
    // Taken before the clock first advances, so the profile opens with the diver's state at time
    // 0.
    sample();
}

void DiveRecorder::sample() {
    const PlayerController& diver = *PlayerController::ins;
    if (dive.profile.size() >= kMaxSamples) {
        // An endless dive keeps its whole shape at half the detail.
        for (std::size_t i = 0; 2 * i < dive.profile.size(); ++i)
            dive.profile[i] = dive.profile[2 * i];
        dive.profile.resize((dive.profile.size() + 1) / 2);
        dive.sampleInterval *= 2.0f;
    }
    const divelog::Sample s{depthOf(diver), std::clamp(diver.getOxygenLevel(), 0.0f, 1.0f)};
    dive.profile.push_back(s);
    // Both extremes come from sampled moments, so a peak between two samples does not count.
    dive.maxDepth = std::max(dive.maxDepth, s.depth);
    dive.lowestBreath = std::min(dive.lowestBreath, s.breath);

    // A species is seen when one of its fish is within range at the moment of a sample and the
    // diver is under water.
    if (FishManager::ins && diver.isUnderWater()) {
        const Vec3 at = diver.getPosition();
        for (const Ref<FishAI>& fish : FishManager::ins->getAllFishes())
            if (fish && distance(fish->transform().position(), at) <= seenDistance)
                seen.insert(fish->fishName);
    }
}

void DiveRecorder::fixedUpdate() {
    PlayerController* diver = PlayerController::ins;
    if (!diver || ended) return;
    if (!recording) {
        if (diver->isDiving() || diver->isUnderWater()) begin();
        return;
    }
    if (dive::isOver()) {
        // Stops the clock and the sampling for good; lateUpdate does not look at this flag and can
        // still log the dive.
        ended = true;
        return;
    }
    // A pause holds the clock and the step count together, so the profile carries on without a
    // gap.
    if (dive::isPaused()) return;
    elapsed += fixedDeltaTime();
    dive.diveTime = elapsed;

    // The diver's own flags say when each thing happened; the recorder only notes the moment.
    if (diver->isFired() && !wasFired) dive.shot = divelog::Shot{elapsed, std::nullopt};
    // Updated after the test, so the shot is noted only on the step the flag rises; if it falls
    // and rises again, the later shot replaces the earlier.
    wasFired = diver->isFired();
    if (diver->isBlackout() && !wasBlackout) dive.blackoutTime = elapsed;
    wasBlackout = diver->isBlackout();
    // Comes after the shot is noted, so a fish struck on the same step still finds a shot to give
    // its distance to. Only the first strike is measured.
    if (FishAI* fish = diver->getHuntedFish(); fish && !hadFish) {
        hadFish = true;
        noteStrike(*diver, *fish);
    }

    if (++steps % kStepsPerSample == 0) sample();
}

// Without a shaft the fish's own position is used and the zone is the body. The zone waits in the
// recorder until finish copies it into the catch.
void DiveRecorder::noteStrike(const PlayerController& diver, const FishAI& fish) {
    // The shaft sticks in the collider it struck, whose name says the zone: "Head", "Spine" or the body.
    Vec3 struck = fish.transform().position();
    zone = divelog::HitZone::Body;
    if (const GameObject* shaft = diver.getSpearShaft()) {
        struck = shaft->transform().position();
        if (const Transform* collider = shaft->transform().parent()) {
            const std::string& name = collider->gameObject().name();
            if (name.find("Head") != std::string::npos)
                zone = divelog::HitZone::Head;
            else if (name.find("Spine") != std::string::npos)
                zone = divelog::HitZone::Spine;
        }
    }
    if (dive.shot) dive.shot->distance = distance(struck, diver.getPosition());
}

void DiveRecorder::notePhoto(divelog::Photo photo) {
    // Pictures from before the dive starts or after it is logged are dropped, and a full record
    // keeps its earliest ones.
    if (!recording || logged || dive.photos.size() >= divelog::kMaxPhotos) return;
    // The recorder's clock overrides any time the caller set, so pictures, shot and blackout share
    // one time scale.
    photo.time = elapsed;
    dive.photos.push_back(std::move(photo));
}

void DiveRecorder::lateUpdate() {
    // The end state can last for many frames; without the logged flag the dive would be added
    // again on each.
    if (!recording || logged || !GameManager::ins) return;
    const auto state = GameManager::ins->gameState;
    if (state != GameManager::GameState::LevelCompleted && state != GameManager::GameState::LevelFailed)
        return;
    finish();
}

void DiveRecorder::finish() {
    logged = true;
    PlayerController* diver = PlayerController::ins;
    const bool completed = GameManager::ins->gameState == GameManager::GameState::LevelCompleted;
    dive.result = completed ? divelog::Result::Completed : divelog::Result::Blackout;
    dive.bottomTime = divelog::phases(dive).bottomTime();
    // A blackout keeps the zero that begin left here.
    if (completed) dive.coins = GameManager::ins->getEarnedCoins();
    if (diver) {
        dive.xp = diver->getLevelXp();
        if (FishAI* fish = diver->getHuntedFish()) {
            divelog::Catch c;
            c.species = fish->fishName;
            c.weight = fish->getWeight();
            c.zone = zone;
            // A fish still held at a blackout is recorded too, as lost.
            c.landed = completed;
            c.trophy = c.weight > fish->trophyWeight;
            dive.fish = c;
        }
    }

    DiveLog log = DiveLog::load();
    for (const std::string& species : seen)
        log.markSeen(species);
    // The result is kept because showOnLevelEnd reads it for the note of new bests.
    beaten = log.add(dive);
    log.save();
    showOnLevelEnd();
}

void DiveRecorder::showOnLevelEnd() {
    namespace paths = content::divePaths;
    if (auto* chart = ui::component<divelog::DiveChart>(GameManager::ins->canvasChild(paths::kProfileChart)))
        chart->show(dive);
    ui::setText(GameManager::ins->canvasChild(paths::kDiveFiguresText), divelog::figuresLine(dive));
    ui::setText(GameManager::ins->canvasChild(paths::kBestsText), divelog::bestsNote(dive, beaten));
}
