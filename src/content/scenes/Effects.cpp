/*
 * Builds the particle effects. Blood, bubbles and dust each return a Prefab whose build function
 * sets up a ParticleSystem on the root it is handed, while the rain is made at once under a live
 * camera. The dot texture and the breath sound are looked up inside the build functions, so they
 * are fetched when an effect is built, not when its template is made.
 */
#include "content/scenes/Effects.h"

#include "content/assets/Sounds.h"
#include "content/assets/Textures.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

namespace content::effects {

using namespace engine;

Prefab blood() {
    Prefab p;
    p.name = "BloodParticle";
    p.build = [](GameObject& root) {
        // Drifts with the fish it was spawned on, so it lives in the fish's space.
        auto& ps = root.addComponent<ParticleSystem>();
        ps.simulationSpace = ParticleSystem::Space::Local;
        // A cloud that reads at a few metres through the water's blur and fog.
        ps.burst = 40;
        // At 12 a second living 3 seconds, the stream keeps about 36 specks alive; with the burst
        // of 40 that makes 76, under the cap of 120.
        ps.emissionRate = 12.0f;
        ps.startLifetime = 3.0f;
        ps.startSpeed = 0.05f;
        ps.startSize = 0.05f;
        ps.endSize = 0.3f;
        ps.startColor = {0.6f, 0.03f, 0.04f, 0.85f};
        ps.endAlpha = 0.0f;
        ps.shapeRadius = 0.02f;
        ps.drag = 0.5f;
        ps.maxParticles = 120;
        ps.texture = textures::library().softDot;
    };
    return p;
}

Prefab bubbles() {
    Prefab p;
    p.name = "BubbleParticle";
    p.build = [](GameObject& root) {
        auto& ps = root.addComponent<ParticleSystem>();
        // One breath: 12 bubbles at once, then 30 a second for 1.2 seconds, about 48 in all, the
        // last gone some 3.2 seconds after the start.
        ps.looping = false;
        ps.duration = 1.2f;
        ps.burst = 12;
        ps.emissionRate = 30.0f;
        ps.startLifetime = 2.0f;
        ps.startSpeed = 0.3f;
        ps.velocity = {0.0f, 1.4f, 0.0f};
        ps.startSize = 0.015f;
        ps.endSize = 0.05f;
        ps.startColor = {0.85f, 0.95f, 1.0f, 0.8f};
        ps.endAlpha = 0.3f;
        ps.shapeRadius = 0.08f;
        ps.drag = 0.8f;
        ps.texture = textures::library().softDot;
        auto& gurgle = root.addComponent<AudioSource>();
        gurgle.clip = sounds::library().bubbleExhale;
        gurgle.volume = 0.35f;
        gurgle.playOnAwake = true;
    };
    return p;
}

Prefab dust() {
    Prefab p;
    p.name = "DustParticle";
    p.build = [](GameObject& root) {
        auto& ps = root.addComponent<ParticleSystem>();
        ps.looping = false;
        ps.duration = 0.5f;
        ps.burst = 40;
        // With no steady stream, the burst of 40 is all the dust there is.
        ps.emissionRate = 0.0f;
        ps.startLifetime = 4.0f;
        ps.startSpeed = 0.4f;
        ps.startSize = 0.1f;
        ps.endSize = 0.5f;
        ps.startColor = {0.75f, 0.7f, 0.55f, 0.5f};
        ps.endAlpha = 0.0f;
        ps.shapeRadius = 0.3f;
        ps.drag = 1.5f;
        ps.gravity = -0.05f;
        ps.texture = textures::library().softDot;
    };
    return p;
}

GameObject& rain(GameObject& camera) {
    GameObject& go = camera.scene().createObject("Rain");
    go.transform().setParent(&camera.transform(), false);
    // The drops start anywhere in a ball around the view and fall in the world as the view turns.
    auto& ps = go.addComponent<ParticleSystem>();
    // 300 drops a second living 1.2 seconds keep about 360 in the air, within the cap of 500;
    // raise the rate or the lifetime much further and the cap decides how dense the rain is.
    ps.emissionRate = 300.0f;
    ps.maxParticles = 500;
    ps.startLifetime = 1.2f;
    ps.startSpeed = 0.0f;
    ps.shapeRadius = 7.0f;
    // Over its 1.2 seconds a drop falls about 10.8 m, most of the way through the 14 m ball.
    ps.velocity = {0.4f, -9.0f, 0.0f};
    ps.startSize = 0.025f;
    ps.endSize = 0.025f;
    ps.startColor = {0.78f, 0.84f, 0.9f, 0.5f};
    ps.endAlpha = 1.0f;
    ps.texture = textures::library().softDot;
    return go;
}

}  // namespace content::effects
