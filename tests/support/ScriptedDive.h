#pragma once
// The dive scene played the way a player plays it: scripted touches, clicks by path and keys go through
// the real input layer, at game times the test chooses. What the test reads back (the state, the
// camera, the labels) it only reads.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "diver/PlayerController.h"
#include "flow/GameManager.h"
#include "platform/app/InputScript.h"
#include "support/DiveScene.h"

namespace testing_support {

struct ScriptedDive : DiveScene {
    using State = GameManager::GameState;
    using DiveScene::DiveScene;

    // Plays `lines` ("click Canvas/DiveButton", "key Escape", ...) one after another from now, `gap`
    // seconds apart, the first after `after` seconds.
    void input(const std::vector<std::string>& lines, double after = 0.05, double gap = 0.1) {
        std::string script;
        double at = engine.time() + after;
        for (const std::string& line : lines) {
            char when[32];
            std::snprintf(when, sizeof when, "%.4f ", at);
            script += when + line + "\n";
            // With APNEA_DUMP_INPUT set, every line goes to stderr as well: a test's run becomes a script
            // that `apnea --input` replays (docs/hunt-dive.txt was made so).
            if (std::getenv("APNEA_DUMP_INPUT")) std::fprintf(stderr, "INPUT %s%s\n", when, line.c_str());
            at += gap;
        }
        auto parsed = engine::app::InputScript::parse(script);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        systems.script().play(parsed.script);
    }
    // One line now, and the frames until it has been played.
    void press(const std::string& line) {
        input({line});
        seconds(0.1f);
    }

    GameManager::GameState state() const { return GameManager::ins->gameState; }
    PlayerController& diver() const { return *PlayerController::ins; }

    // Runs frames while `keepGoing` holds, for at most `limit` seconds more; false when time ran out.
    template <class F>
    bool runWhile(F keepGoing, double limit) {
        const double end = engine.time() + limit;
        while (keepGoing()) {
            if (engine.time() >= end) return false;
            engine.frame(frameStep);
        }
        return true;
    }
    // The frame step of runWhile; a test that makes a script for `apnea --dt` plays at that step.
    float frameStep = 1.0f / 60.0f;
    bool runUntilOver(double limit = 120.0) {
        return runWhile([&] { return state() != State::LevelCompleted && state() != State::LevelFailed; },
                        limit);
    }
    // Dives from the surface and waits for the camera to go under, when UP shows.
    void goUnder() {
        input({"click Canvas/DiveButton"});
        ASSERT_TRUE(runWhile([&] { return !diver().isUnderWater(); }, 10.0)) << "never went under";
    }
    // Dives from the surface and lies on the floor.
    void diveToTheFloor() {
        input({"click Canvas/DiveButton"});
        ASSERT_TRUE(runWhile([&] { return !diver().isGrounded(); }, 120.0)) << "never reached the floor";
    }
};

}  // namespace testing_support
