/*
 * Computes smooth normals, a ready-made quad and the corners of a mesh's bounding box from its
 * plain vertex data.
 */
#include "platform/render/Mesh.h"

#include <limits>

namespace engine {

void Mesh::recalculateNormals() {
    normals.assign(positions.size(), Vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Clockwise winding in a left-handed frame: (b - a) x (c - a) points out of the front.
        const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The cross product's length is twice the triangle's area, so adding it unscaled weights
        // larger faces more.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        const Vec3 unit = normalized(n);
        // A zero result, as for a vertex in no triangle, becomes up.
        n = unit == Vec3(0.0f) ? axis::up : unit;
    }
    ++version;
}

std::shared_ptr<Mesh> Mesh::quad() {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    m->positions = {{-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}};
    m->uvs = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    // Clockwise seen from -z.
    m->indices = {0, 1, 2, 0, 2, 3};
    // For 0, 1, 2 the edges are (0, 1, 0) and (1, 1, 0), whose cross product (0, 0, -1) faces -z.
    m->recalculateNormals();
    return m;
}

// An empty mesh gives the origin rather than the float limit the search starts from.
Vec3 Mesh::boundsMin() const {
    if (positions.empty()) return Vec3(0.0f);
    Vec3 lo(std::numeric_limits<float>::max());
    for (const Vec3& p : positions)
        lo = glm::min(lo, p);
    return lo;
}

Vec3 Mesh::boundsMax() const {
    if (positions.empty()) return Vec3(0.0f);
    Vec3 hi(std::numeric_limits<float>::lowest());
    for (const Vec3& p : positions)
        hi = glm::max(hi, p);
    return hi;
}

}  // namespace engine
