#pragma once
// Geometry as plain data: the game builds it procedurally, the window backend uploads it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;           // one per position; recalculateNormals() fills them
    std::vector<Vec2> uvs;               // empty or one per position
    std::vector<Color> colors;           // empty or one per position
    std::vector<std::uint32_t> indices;  // triangles, clockwise seen from the front

    std::size_t triangleCount() const { return indices.size() / 3; }
    // Smooth normals: each vertex gets the area-weighted mean of the faces that share it.
    void recalculateNormals();
    Vec3 boundsMin() const;
    Vec3 boundsMax() const;
    // Bumped whenever the geometry changes, so the backend knows to upload it again.
    std::uint64_t version = 0;

    // A unit quad in the xy plane, centred on the origin and facing -z, so that it faces a camera it is
    // parented in front of; uvs run 0 to 1 left to right and bottom to top.
    static std::shared_ptr<Mesh> quad();
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
