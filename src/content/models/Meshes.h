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
// A round rod along z centred on the origin, `length` long, `radius` thick at its back (-z) and `tip`
// times that at its front (+z; 0 comes to a point), its ends closed.
engine::MeshPtr rod(float radius, float length, float tip = 1.0f, int sides = 10);
// A small open boat, bow towards +z, about 5 m long.
engine::MeshPtr boat();
// A ribbon of sea grass, `height` tall, rooted at the origin.
engine::MeshPtr blade(float height, std::uint32_t seed);
// A frond of kelp, `height` tall and rooted at the origin: a broad ruffled ribbon that twists as it
// rises, with gas bladders along its length.
engine::MeshPtr kelp(float height, std::uint32_t seed);
// A coral head of about `radius`: tapering branches that fork up and out from a low base, in the
// vertex colour white (the material gives the colour) and paler at the tips.
engine::MeshPtr coral(float radius, std::uint32_t seed);
// Shafts of sunlight for the SunShafts shader: `count` quads, each a shaft's top somewhere in a
// square of side 1 (its position's xz; the shader spreads them round the eye and slants them along
// the sun), uv.x across it (-1 to 1), uv.y down it (0 to 1), and its colour: width, length, phase and
// brightness, each from 0 to 1.
engine::MeshPtr sunShafts(int count, std::uint32_t seed);
// Specks drifting in the water for the MarineSnow shader: `count` quads, each a speck somewhere in
// the unit cube (its position; the shader wraps them round the eye), uv its corner (-1 to 1) and its
// colour's red its size and green its phase, from 0 to 1.
engine::MeshPtr marineSnow(int count, std::uint32_t seed);
// A small slender fish of an ambient school, one long from its tail's tips (z -0.5) to its snout (z 0.5),
// deeper than it is wide, with a forked tail. Its vertex colours run from a dark back to a bright belly,
// for the school's material colour to tint.
engine::MeshPtr schoolFish();

// The same triangles for physics.
std::shared_ptr<const engine::CollisionMesh> collisionMesh(const engine::Mesh& mesh);

}  // namespace content::meshes
