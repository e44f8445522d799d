#pragma once
// Small fish models built by hand, shaped the way the species templates are: a rigid body that only
// serves for contacts, the body's own collider with "Head" and "Spine" zones beside it, a "Tail", two
// eyes that twitch, an anchor for the blood cloud and the swimming animation. No gtest here: the
// benchmarks build the same fish.

#include <string>

#include "fish/FishEyeController.h"
#include "fish/FishManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"

namespace testing_support {

// A fish about 0.6 m long, nose along +z.
inline engine::Prefab fishModel(std::string name = "Fish") {
    using namespace engine;
    Prefab p;
    p.name = std::move(name);
    p.build = [](GameObject& root) {
        Scene& scene = root.scene();
        auto& body = root.addComponent<Rigidbody>();
        body.setUseGravity(false);
        body.setFreezeRotation(true);
        body.setKinematic(true);
        body.setDetectCollisions(false);
        root.addComponent<CapsuleCollider>(0.12f, 0.6f, CapsuleCollider::Z);
        root.addComponent<Animator>();
        auto part = [&](const char* partName, Vec3 at) -> GameObject& {
            GameObject& go = scene.createObject(partName, &root.transform());
            go.transform().setLocalPosition(at);
            return go;
        };
        part("Head", {0.0f, 0.0f, 0.24f}).addComponent<SphereCollider>(0.08f);
        part("Spine", {0.0f, 0.06f, 0.0f}).addComponent<BoxCollider>(Vec3(0.04f, 0.04f, 0.3f));
        part("Tail", {0.0f, 0.0f, -0.3f});
        part("Blood", {0.0f, 0.0f, 0.05f});
        auto& eyes = root.addComponent<FishEyeController>();
        eyes.leftEye = &part("LeftEye", {-0.05f, 0.03f, 0.26f});
        eyes.rightEye = &part("RightEye", {0.05f, 0.03f, 0.26f});
    };
    return p;
}

// One fish of `model`, under "Fishes" and initialised on `path` at `scale`, the way the spawner makes a
// leader; where it ends up is for the caller to say.
inline FishAI& spawnFish(const fish::FishTemplate& model, AIPath* path, float scale = 1.0f) {
    engine::GameObject& go = engine::instantiate(model.prefab);
    if (engine::GameObject* fishes = engine::find("Fishes"))
        go.transform().setParent(&fishes->transform(), true);
    auto& fish = go.addComponent<FishAI>(model.settings);
    fish.init(path, scale);
    return fish;
}

inline fish::FishTemplate fishTemplate(std::string name, fish::SpeciesSettings settings = {}) {
    if (settings.fishName.empty()) settings.fishName = name;
    return {fishModel(std::move(name)), std::move(settings)};
}

}  // namespace testing_support
