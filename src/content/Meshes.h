#pragma once
// Procedural geometry for the scenes. Everything is a pure function of its arguments (seeds
// included), so a level looks the same on every run and every machine.

#include <cstdint>

#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"

namespace content::meshes {

// Smooth value noise in [-1, 1], summed over a few octaves.
float noise2(float x, float z, std::uint32_t seed);

// A square heightmap of `size` metres centred on the origin, `cells` cells a side, around height
// `base`. The middle, where the diver comes down, is kept gentle.
engine::MeshPtr terrain(float size, int cells, float base, float hillHeight, std::uint32_t seed);
float terrainHeight(float x, float z, float size, float base, float hillHeight, std::uint32_t seed);

// A lumpy boulder of about `radius`, flat underneath.
engine::MeshPtr rock(float radius, std::uint32_t seed);
// A flat quad in the xz plane facing up, `size` a side, with uvs repeating `tiles` times.
engine::MeshPtr plane(float size, float tiles);
// An axis-aligned box centred on the origin.
engine::MeshPtr box(engine::Vec3 size);
// A small open boat, bow towards +z, about 5 m long.
engine::MeshPtr boat();
// A ribbon of sea grass, `height` tall, rooted at the origin.
engine::MeshPtr blade(float height, std::uint32_t seed);
// A small slender fish of an ambient school, one long from its tail's tips (z -0.5) to its snout (z 0.5),
// deeper than it is wide, with a forked tail. Its vertex colours run from a dark back to a bright belly,
// for the school's material colour to tint.
engine::MeshPtr schoolFish();

// The same triangles for physics.
std::shared_ptr<const engine::CollisionMesh> collisionMesh(const engine::Mesh& mesh);

}  // namespace content::meshes
