/*
 * Appends camera-facing triangles to lists that may already hold geometry, so each new group of
 * vertices is indexed from the current vertex count. A line gets two vertices a point, joined to
 * the pair before; a particle gets four corners and two triangles. No OpenGL calls are made here.
 */
#include "platform/gl/Billboards.h"

#include <algorithm>

namespace engine::gl {

void lineStrip(const LineRenderer& line, Vec3 eye, Vec3 cameraRight, std::vector<Vertex>& vertices,
               std::vector<std::uint32_t>& indices) {
    const std::vector<Vec3>& pts = line.positions;
    if (pts.size() < 2) return;
    float total = 0.0f;
    for (std::size_t i = 1; i < pts.size(); ++i)
        total += distance(pts[i - 1], pts[i]);
    const Vec4 c = line.color.toVec4();
    float run = 0.0f;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (i > 0) run += distance(pts[i - 1], pts[i]);
        // Runs from the previous point to the next, so an inner point's edge lies between its two
        // segments; an end point uses its only segment.
        const Vec3 along = pts[std::min(i + 1, pts.size() - 1)] - pts[i > 0 ? i - 1 : 0];
        // Across the line and across the view, so a thin line never turns edge-on to the eye.
        Vec3 side = normalized(glm::cross(along, eye - pts[i]));
        if (side == Vec3(0.0f)) side = cameraRight;
        // Widths 0.2 to 0.1 give 0.15 halfway along, so 0.075 to each side. When all points
        // coincide, total is 0 and the start width is used.
        const float half = 0.5f * lerp(line.startWidth, line.endWidth, total > 0.0f ? run / total : 0.0f);
        const auto first = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({pts[i] - side * half, axis::up, {0, 0}, c});
        vertices.push_back({pts[i] + side * half, axis::up, {1, 0}, c});
        // The second point, in empty lists, has first = 2 and adds triangles 0, 2, 3 and 0, 3, 1.
        if (i > 0)
            indices.insert(indices.end(), {first - 2, first, first + 1, first - 2, first + 1, first - 1});
    }
}

void particleQuads(const ParticleSystem& particles, Vec3 cameraRight, Vec3 cameraUp,
                   std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices) {
    for (const ParticleSystem::Particle& p : particles.particles()) {
        const Vec3 at = particles.worldPosition(p);
        const Vec3 r = cameraRight * (p.size * 0.5f), u = cameraUp * (p.size * 0.5f);
        const Vec4 c = p.color.toVec4();
        const auto first = static_cast<std::uint32_t>(vertices.size());
        // Corners go lower left, upper left, upper right, lower right; the two triangles share the
        // diagonal from the first to the third.
        vertices.push_back({at - r - u, -axis::forward, {0, 0}, c});
        vertices.push_back({at - r + u, -axis::forward, {0, 1}, c});
        vertices.push_back({at + r + u, -axis::forward, {1, 1}, c});
        vertices.push_back({at + r - u, -axis::forward, {1, 0}, c});
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
}

}  // namespace engine::gl
