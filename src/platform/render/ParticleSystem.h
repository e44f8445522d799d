#pragma once
// A particle effect as render data: emitted, moved and aged here, drawn by the backend as
// camera-facing billboards. Each system draws from its own generator so that effects never shift
// the game's random sequence.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace engine {

class ParticleSystem : public Behaviour {
public:
    using ListedAs = ParticleSystem;  // the scene keeps the live ones at hand: Scene::live<ParticleSystem>()

    enum class Space { Local, World };

    // Configuration, as authored on an effect template.
    float duration = 5.0f;  // seconds of emission per cycle
    bool looping = true;
    bool playOnAwake = true;
    float emissionRate = 10.0f;  // particles per second
    int burst = 0;               // particles emitted at once when playback starts
    int maxParticles = 200;
    float startLifetime = 2.0f;
    float startSpeed = 1.0f;
    float startSize = 0.1f;
    float endSize = 0.1f;  // size at the end of a particle's life (linear over the life)
    Color startColor = Color::white();
    float endAlpha = 0.0f;     // colour alpha multiplier at the end of life
    float shapeRadius = 0.1f;  // particles start inside this sphere, moving outwards
    Vec3 velocity{0.0f};       // constant velocity added to each particle (bubbles rise)
    float gravity = 0.0f;      // metres per second squared, downwards
    float drag = 0.0f;         // fraction of speed lost per second
    Space simulationSpace = Space::World;
    TexturePtr texture;

    struct Particle {
        Vec3 position;  // world or local, by simulationSpace
        Vec3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
        Color color;
    };

    void play();
    void stop();  // stops emitting; live particles finish their lives
    void clear();
    bool isPlaying() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's position in world space.
    Vec3 worldPosition(const Particle& p) const;

protected:
    void awake() override;
    void update() override;

private:
    void emit(int count);
    float random01();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float playTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    std::uint32_t rng_ = 0;
};

}  // namespace engine
