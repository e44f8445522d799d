#pragma once
// Spawns the dive's short-lived effects (blood, bubbles) from their templates and removes them after
// their life time.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Prefab.h"

class ParticleManager : public engine::Behaviour {
public:
    const engine::Prefab* bloodParticle = nullptr;
    const engine::Prefab* bubbleParticle = nullptr;
    const engine::Prefab* dustparticle = nullptr;

    static ParticleManager* ins;

    void createParticle(const engine::Prefab* particle, engine::Vec3 pos, engine::Quat rot, float life);
    // Attached to `parent` at its origin with local scale 5, whatever the template's own scale.
    engine::Transform* createParticle(const engine::Prefab* particle, engine::Transform& parent,
                                      engine::Vec3 pos, engine::Quat rot, float life);

protected:
    void awake() override { ins = this; }
    void onDestroy() override {
        if (ins == this) ins = nullptr;
    }

private:
    void finishSpawn(engine::GameObject& effect, float life);
};
