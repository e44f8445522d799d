#include <gtest/gtest.h>

#include "content/models/Meshes.h"

namespace {

using engine::Vec3;

Vec3 faceNormal(const engine::Mesh& m, std::size_t t) {
    const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
               c = m.positions[m.indices[t + 2]];
    return glm::cross(b - a, c - a);  // the side it is seen from clockwise
}

// The wave swims the fish from its bounds along z, the renderer culls faces seen from behind, and the
// school's tint multiplies the vertex colours: the shared fish must be one long, whole from outside,
// and dark on its back.
TEST(SchoolFishMesh, IsOneLongFacesOutwardAndIsDarkerOnItsBack) {
    const engine::MeshPtr fish = content::meshes::schoolFish();
    ASSERT_FALSE(fish->indices.empty());
    EXPECT_FLOAT_EQ(fish->boundsMin().z, -0.5f);
    EXPECT_FLOAT_EQ(fish->boundsMax().z, 0.5f);
    EXPECT_GT(fish->boundsMax().y - fish->boundsMin().y, 2.0f * (fish->boundsMax().x - fish->boundsMin().x));
    ASSERT_EQ(fish->colors.size(), fish->positions.size());
    ASSERT_EQ(fish->uvs.size(), fish->positions.size());
    ASSERT_EQ(fish->normals.size(), fish->positions.size());

    int finLeft = 0, finRight = 0, inward = 0;
    for (std::size_t t = 0; t + 2 < fish->indices.size(); t += 3) {
        const Vec3 n = faceNormal(*fish, t);
        Vec3 centre(0.0f);
        bool flat = true;
        for (std::size_t k = 0; k < 3; ++k) {
            centre += fish->positions[fish->indices[t + k]] / 3.0f;
            flat = flat && fish->positions[fish->indices[t + k]].x == 0.0f;
        }
        if (flat && std::abs(n.x) > 0.0f) {
            (n.x > 0.0f ? finRight : finLeft)++;
            continue;
        }
        // A body face: seen from outside, away from the body's axis (or from behind, at the tail's root).
        const Vec3 outward = std::abs(centre.x) + std::abs(centre.y) > 1e-4f ? Vec3(centre.x, centre.y, 0.0f)
                                                                             : Vec3(0.0f, 0.0f, -1.0f);
        inward += glm::dot(n, outward) <= 0.0f;
    }
    EXPECT_EQ(inward, 0) << "body triangles facing in";
    EXPECT_GT(finLeft, 0);
    EXPECT_EQ(finLeft, finRight) << "the tail shows both sides";

    // The body's highest and lowest points, ahead of the tail.
    std::size_t top = 0, bottom = 0;
    for (std::size_t i = 0; i < fish->positions.size(); ++i) {
        if (fish->positions[i].z < -0.2f) continue;
        if (fish->positions[i].y > fish->positions[top].y) top = i;
        if (fish->positions[i].y < fish->positions[bottom].y) bottom = i;
    }
    const auto luma = [](engine::Color c) { return c.r + c.g + c.b; };
    EXPECT_LT(luma(fish->colors[top]), luma(fish->colors[bottom]) * 0.6f);
    for (const engine::Vec2 uv : fish->uvs) {
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_LE(uv.x, 1.0f);
        EXPECT_GE(uv.y, 0.0f);
        EXPECT_LE(uv.y, 1.0f);
    }
}

}  // namespace
