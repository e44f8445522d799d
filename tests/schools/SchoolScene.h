#pragma once
// A bare headless engine for the ambient schools: a level's water, schools built from a tiny mesh, and
// the game's random generator seeded per test and put back afterwards.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "flow/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "schools/Fish.h"
#include "schools/GlobalFlock.h"
#include "schools/School.h"

namespace schools_test {

// A one-triangle fish.
inline engine::MeshPtr tinyMesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "TinyFish";
    mesh->positions = {{0, 0, 1}, {0.1f, 0, 0}, {-0.1f, 0, 0}};
    mesh->indices = {0, 1, 2};
    mesh->recalculateNormals();
    return mesh;
}

// Keeps the game's generator as it was before the test.
struct RandomGuard {
    engine::Random::State saved = engine::Random::state();
    explicit RandomGuard(int seed) { engine::Random::initState(seed); }
    ~RandomGuard() { engine::Random::setState(saved); }
};

struct SchoolWorld {
    RandomGuard random;
    engine::Engine engine;
    engine::MeshPtr mesh = tinyMesh();
    engine::Material shared{"Standard"};

    explicit SchoolWorld(int seed = 7) : random(seed) {}

    // The first dive site's water: surface 0.15, floor -9, fish band -2 to -5.
    Level& level() {
        engine::GameObject& go = engine::createObject("Level");
        return go.addComponent<Level>();
    }
    GlobalFlock& school(const schools::SchoolSettings& settings) {
        engine::GameObject& parent = engine::createObject("Schools");
        return schools::buildSchool(parent.transform(), settings, mesh, shared);
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            engine.frame(dt);
    }
    static std::vector<schools::Fish*> fishOf(const GlobalFlock& flock) {
        std::vector<schools::Fish*> out;
        for (const auto& go : flock.allFish)
            if (go) out.push_back(go->getComponent<schools::Fish>());
        return out;
    }
};

}  // namespace schools_test
