/*
 * Simulates particles on the processor: play() opens a cycle with a burst, and update() moves,
 * fades and removes particles before emitting new ones. Particles already alive keep ageing after
 * playback has ended. Randomness comes from a generator held per system, which awake() seeds
 * before the opening burst draws from it.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace engine {
namespace {
std::uint32_t nextSeed() {
    static std::uint32_t counter = 0x9e3779b9u;
    counter = counter * 1664525u + 1013904223u;
    // Odd, hence never zero: xorshift started from zero would return zero for ever.
    return counter | 1u;
}
}  // namespace

void ParticleSystem::awake() {
    rng_ = nextSeed();
    if (playOnAwake) play();
}

float ParticleSystem::random01() {
    // xorshift32: tiny, and independent of the game's generator.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::play() {
    if (!playing_) {
        playing_ = true;
        playTime_ = 0.0f;
        emitDebt_ = 0.0f;
        emit(burst);
    }
}

void ParticleSystem::stop() {
    playing_ = false;
}

void ParticleSystem::clear() {
    particles_.clear();
}

Vec3 ParticleSystem::worldPosition(const Particle& p) const {
    return simulationSpace == Space::World ? p.position : transform().transformPoint(p.position);
}

void ParticleSystem::emit(int count) {
    const Vec3 origin = simulationSpace == Space::World ? transform().position() : Vec3(0.0f);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Vec3 dir{random01() * 2.0f - 1.0f, random01() * 2.0f - 1.0f, random01() * 2.0f - 1.0f};
        dir = normalized(dir);
        if (dir == Vec3(0.0f)) dir = axis::up;
        Particle p;
        p.position = origin + dir * (shapeRadius * random01());
        p.velocity = dir * startSpeed + velocity;
        // Varies by a quarter either way: startLifetime 2 gives 1.5 to 2.5 seconds. The floor
        // keeps update() from dividing by zero.
        p.lifetime = std::max(startLifetime * (0.75f + 0.5f * random01()), 0.01f);
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::update() {
    const float dt = deltaTime();
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        // Clamped at zero, so a long frame with strong drag stops a particle instead of reversing
        // it.
        p.velocity *= std::max(0.0f, 1.0f - drag * dt);
        p.position += p.velocity * dt;
        const float t = std::min(p.age / p.lifetime, 1.0f);
        p.size = lerp(startSize, endSize, t);
        p.color.a = startColor.a * lerp(1.0f, endAlpha, t);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) return;
    playTime_ += dt;
    if (!looping && playTime_ > duration) {
        playing_ = false;
        return;
    }
    // Carries the fraction between frames: at 10 per second and 0.016 s steps the debt gains 0.16,
    // and the seventh frame emits one and keeps 0.12.
    emitDebt_ += emissionRate * dt;
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    emit(n);
}

}  // namespace engine
