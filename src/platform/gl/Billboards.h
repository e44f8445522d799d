#pragma once
// Geometry the backend builds afresh every frame: the line renderer's strip and the particles' quads,
// both turned to face the camera.

#include <cstdint>
#include <vector>

#include "platform/gl/GpuResources.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace engine::gl {

// A strip through the line's points, as wide as the line at each point (start width to end width along
// its length) and turned about its own direction to face `eye`. Appends to `vertices` and `indices`.
void lineStrip(const LineRenderer& line, Vec3 eye, Vec3 cameraRight, std::vector<Vertex>& vertices,
               std::vector<std::uint32_t>& indices);

// One quad a particle, centred on it, its size across, spanned by the camera's right and up axes.
void particleQuads(const ParticleSystem& particles, Vec3 cameraRight, Vec3 cameraUp,
                   std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices);

}  // namespace engine::gl
