#pragma once
// The dive scene with a fish spawner and hand-made species, for tests of the fish. The diver is a
// player who has finished a few dives (no beginner rules) unless a test says otherwise; the clock the
// dive seeds itself from and the random generator once the scene is up are the test's, so every run
// swims the same way.

#include <span>
#include <string>
#include <vector>

#include "diver/PlayerController.h"
#include "fish/AIPath.h"
#include "fish/FishAI.h"
#include "fish/FishManager.h"
#include "flow/GameManager.h"
#include "flow/Level.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "support/DiveScene.h"
#include "support/FishTemplates.h"

namespace testing_support {

struct FishScene : DiveScene {
    static constexpr float kTick = 0.02f;  // one physics step a frame

    ~FishScene() override { engine::application::setClock(nullptr); }

    // Loads the dive with `levelsPlayed` completed dives and adds the spawner with four test species.
    void loadWithFish(int levelsPlayed = 5, int seed = 7) {
        store->setInt("LevelsPlayed", levelsPlayed);
        // The dive seeds itself from the clock at creation; a clock of the test's own replays it.
        engine::application::setClock([seed] { return std::int64_t{seed}; });
        load();
        // Onto the physics clock: from here on each frame is one step and ends on its time.
        engine.frame(kTick - 1.0f / 60.0f);
        engine::Random::initState(seed);
        auto& m = engine::createObject("FishManager").addComponent<FishManager>();
        m.seaBassTemplate = fishTemplate("SeaBass");
        m.orataTemplate = fishTemplate("Orata");
        m.barracudaTemplate = fishTemplate("Barracuda");
        m.amberjackTemplate = fishTemplate("Amberjack");
        manager = &m;
    }

    PlayerController& diver() { return *PlayerController::ins; }
    Level& level() { return *engine::findObjectOfType<Level>(); }
    void placeDiver(engine::Vec3 at) { diver().transform().setPosition(at); }

    AIPath& path(std::span<const engine::Vec3> nodes, std::string name = "Path") {
        return fish::buildPath(engine.scene(), std::move(name), nodes);
    }
    AIPath& path(std::initializer_list<engine::Vec3> nodes, std::string name = "Path") {
        return path(std::span<const engine::Vec3>(nodes.begin(), nodes.size()), std::move(name));
    }

    // One fish of the given settings, initialised on `path` with a scale factor of 1 and then put at
    // `at` facing `heading`, the way the spawner puts followers where it wants them.
    FishAI& fishAt(engine::Vec3 at, AIPath* onPath, fish::SpeciesSettings settings = {},
                   engine::Quat heading = engine::identityQuat()) {
        FishAI& f = spawnFish({fishModel(), std::move(settings)}, onPath);
        f.transform().setPositionAndRotation(at, heading);
        return f;
    }

    // Frames of one physics step each.
    void ticks(int n) { frames(n, kTick); }
    float now() const { return static_cast<float>(engine.time()); }

    // Seeds the generator so that its next integer draw in [lo, hi) gives `want`.
    static void seedForNextDraw(int lo, int hi, int want) {
        for (int seed = 1;; ++seed) {
            engine::Random::initState(seed);
            if (engine::Random::range(lo, hi) != want) continue;
            engine::Random::initState(seed);
            return;
        }
    }

    std::vector<FishAI*> fishOf(const std::string& species) const {
        std::vector<FishAI*> out;
        for (const auto& f : manager->getAllFishes())
            if (f && f->fishName == species) out.push_back(f.get());
        return out;
    }

    FishManager* manager = nullptr;
};

}  // namespace testing_support
