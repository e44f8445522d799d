/*
 * Both createParticle overloads instantiate a template and pass the result to finishSpawn, which
 * schedules its removal and applies the sounds setting. A null template spawns nothing.
 */
#include "camera/ParticleManager.h"

#include "flow/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

using namespace engine;

ParticleManager* ParticleManager::ins = nullptr;

void ParticleManager::finishSpawn(GameObject& effect, float life) {
    destroy(&effect, life);
    // The sounds setting silences only the effects' own audio.
    if (GameManager::ins && GameManager::ins->sounds != 1) {
        if (auto* source = effect.getComponent<AudioSource>()) source->setEnabled(false);
    }
}

void ParticleManager::createParticle(const Prefab* particle, Vec3 pos, Quat rot, float life) {
    if (!particle) return;
    finishSpawn(instantiate(*particle, pos, rot), life);
}

Transform* ParticleManager::createParticle(const Prefab* particle, Transform& parent, Vec3 pos, Quat rot,
                                           float life) {
    if (!particle) return nullptr;
    GameObject& effect = instantiate(*particle, pos, rot);
    // Parenting comes before the local values, which are relative to the parent; the zero position
    // then replaces `pos`.
    effect.transform().setParent(&parent, true);
    effect.transform().setLocalPosition(Vec3(0.0f));
    effect.transform().setLocalScale(Vec3(5.0f));
    finishSpawn(effect, life);
    // The caller must not use this pointer once `life` has run out, as the effect is destroyed
    // then.
    return &effect.transform();
}
