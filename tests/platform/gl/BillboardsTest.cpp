#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/gl/Billboards.h"

namespace {

using namespace engine;

// The fishing line from the muzzle out to a shaft 10 m away, seen from above it: the strip lies across
// the line and across the view, tapering from the start width to the end width.
TEST(Billboards, TheLineStripTapersFromStartToEndWidthAndFacesTheEye) {
    Engine engine;
    auto& line = engine.scene().createObject("Line").addComponent<LineRenderer>();
    line.positions = {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}};
    line.startWidth = 0.02f;
    line.endWidth = 0.01f;
    std::vector<gl::Vertex> v;
    std::vector<std::uint32_t> idx;
    gl::lineStrip(line, {0, 10, 5}, axis::right, v, idx);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(idx.size(), 12u);
    const float widths[] = {0.02f, 0.015f, 0.01f};
    for (int i = 0; i < 3; ++i) {
        const Vec3 across = v[i * 2 + 1].position - v[i * 2].position;
        EXPECT_NEAR(magnitude(across), widths[i], 1e-6f) << i;
        EXPECT_NEAR(std::abs(across.x), widths[i], 1e-6f) << "seen from above, the strip spans x: " << i;
    }
    for (std::uint32_t i : idx)
        EXPECT_LT(i, v.size());
}

TEST(Billboards, EachParticleIsAQuadOfItsSizeAcrossTheView) {
    Engine engine;
    auto& ps = engine.scene().createObject("Bubbles").addComponent<ParticleSystem>();
    ps.stop();  // it started on creation with no burst
    ps.burst = 3;
    ps.startSize = 0.2f;
    ps.play();
    ASSERT_EQ(ps.particles().size(), 3u);
    const Vec3 right = normalized(Vec3(1, 0, 1)), up = axis::up;
    std::vector<gl::Vertex> v;
    std::vector<std::uint32_t> idx;
    gl::particleQuads(ps, right, up, v, idx);
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(idx.size(), 18u);
    for (std::size_t q = 0; q < 3; ++q) {
        const Vec3 centre = (v[q * 4].position + v[q * 4 + 2].position) * 0.5f;
        EXPECT_NEAR(distance(centre, ps.worldPosition(ps.particles()[q])), 0.0f, 1e-6f);
        EXPECT_NEAR(glm::dot(v[q * 4 + 3].position - v[q * 4].position, right), 0.2f, 1e-6f);
        EXPECT_NEAR(glm::dot(v[q * 4 + 1].position - v[q * 4].position, up), 0.2f, 1e-6f);
    }
}

}  // namespace
