#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "diver/PlayerController.h"
#include "fish/FishAI.h"
#include "fish/FishManager.h"
#include "platform/app/InputScript.h"
#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "support/DiveScene.h"
#include "support/SeededDive.h"

using namespace engine;
using testing_support::DiveScene;

namespace {

constexpr std::uint32_t kSeed = 7;
constexpr float kFrame = 1.0f / 60.0f;

// Whole dives on the first site, played as a player plays them: the scene's own controls through
// scripted input, the run seeded the way `apnea --seed` seeds it. The test only watches: where the
// fish are, how far from the diver, how frightened.
struct FishEndToEnd : DiveScene {
    ~FishEndToEnd() override { application::setClock(nullptr); }

    void start(int levelsPlayed) {
        store->setInt("LevelsPlayed", levelsPlayed);
        equipDefaultGear();
        // The seeded run's clock: the dive reseeds itself from it, so the same dive comes out each time.
        testing_support::seedAsApneaDoes(engine, kSeed);
        load();
    }
    void play(const std::string& script) {
        auto parsed = app::InputScript::parse(script);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        systems.script().play(parsed.script);
    }
    PlayerController& diver() { return *PlayerController::ins; }
    std::vector<FishAI*> fish() const { return testing_support::diveFish(); }
    // Within this distance a moving diver raises a fish's panic: its species' spook distance less the
    // diver's stealth.
    float spookReach(const FishAI& f) { return f.spookDistance - diver().getStealth(); }
    float distanceTo(const FishAI& f) {
        return distance(f.transform().position(), diver().transform().position());
    }
    void untilGrounded(double limit) {
        while (engine.time() < limit && !diver().isGrounded())
            engine.frame(kFrame);
    }
};

// Lying still on the floor, the diver is a curiosity: within a minute a fish swims in closer than the
// distance at which a moving diver would frighten it, and once the fright of the descent has passed no
// fish flees.
TEST_F(FishEndToEnd, FishComeCloseToADiverLyingStillOnTheFloor) {
    start(3);
    play("0.5 click Canvas/DiveButton\n");
    untilGrounded(90.0);
    ASSERT_TRUE(diver().isGrounded()) << "never reached the sea floor";
    EXPECT_TRUE(log.contains("init fishes completed"));
    EXPECT_FALSE(log.contains("template lacks"));
    ASSERT_FALSE(fish().empty());

    // A fish counts once it swims in from outside its spook distance after the diver has landed, calm.
    const double landed = engine.time();
    std::map<const FishAI*, bool> wasOutside;
    double within = -1.0;
    float closest = 1e9f;
    std::string who;
    float reach = 0.0f;
    int frightenedLate =
        0;  // fish fleeing more than 31 s after landing, when any fright of the descent is over
    while (engine.time() < landed + 60.0) {
        engine.frame(kFrame);
        const float now = static_cast<float>(engine.time());
        for (FishAI* f : fish()) {
            const float d = distanceTo(*f);
            if (engine.time() > landed + 31.0 && f->isPanicked(now)) ++frightenedLate;
            if (d < closest) {
                closest = d;
                who = f->fishName;
            }
            if (d >= spookReach(*f)) {
                wasOutside[f] = true;
            } else if (within < 0.0 && wasOutside[f] && !f->isPanicked(now)) {
                within = engine.time() - landed;
                reach = spookReach(*f);
            }
        }
        EXPECT_TRUE(diver().isGrounded());
    }
    std::printf(
        "[ figures  ] still diver: %zu fish; the first within its spook distance (%.1f m) %.1f s after "
        "landing; closest %.1f m (%s)\n",
        fish().size(), reach, within, closest, who.c_str());
    EXPECT_GE(within, 0.0) << "no fish came within its spook distance; closest " << closest << " m";
    EXPECT_EQ(frightenedLate, 0);
}

// A diver who keeps turning the view and then swims up frightens them: fish that had come within their
// spook distance panic and race away, out past it.
TEST_F(FishEndToEnd, FishFleeADiverSwimmingAbout) {
    start(3);
    // Down to the floor, looking round all the way, then sweeping the view back and forth on the floor
    // and swimming up at the end.
    std::string script = "0.5 click Canvas/DiveButton\n";
    for (int i = 0; i < 60; ++i) {
        const double t = 3.0 + i * 1.0;
        const int x = i % 2 ? 250 : 550;
        script += std::to_string(t) + " down 0 400 400\n" + std::to_string(t + 0.1) + " move 0 " +
                  std::to_string(x) + " 400\n" + std::to_string(t + 0.6) + " up 0 " + std::to_string(x) +
                  " 400\n";
    }
    script += "64 click Canvas/UpButton\n";
    play(script);

    struct Seen {
        bool panicked = false;
        const char* phase = "";
        float at = 0.0f;        // its distance when it first panicked
        float farthest = 0.0f;  // its farthest from the diver in the 4 s after
        double when = 0.0;
    };
    std::map<const FishAI*, Seen> seen;
    float closestCalm = 1e9f;
    while (engine.time() < 70.0) {
        engine.frame(kFrame);
        const float now = static_cast<float>(engine.time());
        for (FishAI* f : fish()) {
            Seen& s = seen[f];
            const float d = distanceTo(*f);
            if (!s.panicked && f->isPanicked(now) && d < spookReach(*f)) {
                const char* phase = diver().isSwimmingUp() ? "up" : diver().isGrounded() ? "floor" : "down";
                s = {true, phase, d, d, engine.time()};
            } else if (s.panicked && engine.time() - s.when < 4.0) {
                s.farthest = std::max(s.farthest, d);
            }
            if (!f->isPanicked(now)) closestCalm = std::min(closestCalm, d);
        }
    }
    int fled = 0, panicked = 0;
    std::map<std::string, int> byPhase;
    float meanAt = 0.0f, meanAfter = 0.0f;
    for (const auto& [f, s] : seen) {
        if (!s.panicked) continue;
        ++panicked;
        ++byPhase[s.phase];
        meanAt += s.at;
        meanAfter += s.farthest;
        if (s.farthest > s.at + 5.0f) ++fled;
    }
    if (panicked > 0) {
        meanAt /= static_cast<float>(panicked);
        meanAfter /= static_cast<float>(panicked);
    }
    std::printf(
        "[ figures  ] swimming diver: %d of %zu fish panicked within their spook distance, on "
        "average %.1f m away, and were %.1f m away 4 s later; %d fled more than 5 m; closest calm "
        "fish %.1f m; panicked on the way down %d, turning on the floor %d, swimming up %d\n",
        panicked, seen.size(), meanAt, meanAfter, fled, closestCalm, byPhase["down"], byPhase["floor"],
        byPhase["up"]);
    EXPECT_GT(panicked, 0);
    EXPECT_GT(fled, 0);
    EXPECT_GT(meanAfter, meanAt);
}

}  // namespace
