#include <gtest/gtest.h>

#include "platform/app/Systems.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/SceneGlTest.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenEffect.h"

namespace {

using namespace engine;

struct RendererTest : apnea::test::SceneGlTest {
    static Camera& camera(Scene& s, Color background) {
        auto& cam = s.createObject("Camera").addComponent<Camera>();
        cam.backgroundColor = background;
        return cam;
    }
};

struct VignetteCase {
    bool on;
    float amount;
    bool cornersDark;
};

void PrintTo(const VignetteCase& c, std::ostream* os) {
    *os << (c.on ? "on" : "off") << " amount " << c.amount;
}

class Vignette : public RendererTest, public ::testing::WithParamInterface<VignetteCase> {};

TEST_P(Vignette, DarkensTheCornersAndLeavesTheMiddle) {
    const VignetteCase c = GetParam();
    build = [&](Scene& s) {
        auto& effect = camera(s, Color::white()).gameObject().addComponent<ScreenEffect>();
        effect.vignette = c.on;
        effect.vignetteAmount = c.amount;
        effect.vignetteSoftness = 1.0f;  // as the blackout sets it
        effect.vignetteColor = Color::black();
    };
    const gl::RgbaImage image = render();
    const Vec3 middle = at(image, kWidth / 2, kHeight / 2);
    EXPECT_GT(middle.r, 0.95f);
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}}) {
        const float corner = at(image, x, y).r;
        if (c.cornersDark) {
            EXPECT_LT(corner, 0.2f) << x << "," << y;
        } else {
            EXPECT_GT(corner, 0.95f) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Renderer, Vignette,
                         ::testing::Values(VignetteCase{true, 0.6f, true}, VignetteCase{true, 0.0f, false},
                                           VignetteCase{false, 0.6f, false}));

struct CullCase {
    int layer;
    std::uint32_t cullingMask;
    float yaw;  // 180: the quad shows the camera its back
    bool seen;
};

void PrintTo(const CullCase& c, std::ostream* os) {
    *os << "layer " << c.layer << " mask " << std::hex << c.cullingMask << std::dec << " yaw " << c.yaw;
}

class Culling : public RendererTest, public ::testing::WithParamInterface<CullCase> {};

// A quad facing the camera shows its material's colour unless the camera leaves its layer out; from
// behind it is not drawn at all.
TEST_P(Culling, AMeshShowsItsColourOnTheCamerasLayers) {
    const CullCase c = GetParam();
    build = [&](Scene& s) {
        camera(s, Color::blue()).cullingMask = c.cullingMask;
        GameObject& quad = s.createObject("Quad");
        quad.setLayer(c.layer);
        quad.transform().setPosition({0.0f, 0.0f, 2.0f});
        quad.transform().setLocalScale({4.0f, 4.0f, 1.0f});
        quad.transform().setEulerAngles({0.0f, c.yaw, 0.0f});
        auto material = std::make_shared<Material>();
        material->setColor(Color::red());
        quad.addComponent<MeshRenderer>(Mesh::quad(), material);
    };
    const Vec3 middle = at(render(), kWidth / 2, kHeight / 2);
    if (c.seen) {
        EXPECT_GT(middle.r, 0.1f);
        EXPECT_LT(middle.b, 0.05f);
    } else {
        EXPECT_LT(middle.r, 0.05f);
        EXPECT_GT(middle.b, 0.95f);
    }
}

INSTANTIATE_TEST_SUITE_P(Renderer, Culling,
                         ::testing::Values(CullCase{0, 0xffffffffu, 0.0f, true},
                                           CullCase{8, ~(1u << 8), 0.0f, false},
                                           CullCase{8, 1u << 8, 0.0f, true},
                                           CullCase{0, 0xffffffffu, 180.0f, false}));

// A flat ribbon 2 m long lying along its own z axis (the head at +z), seen from straight above with its
// head to the right of the picture: each column of the picture is a point along the body, and how far
// the ribbon's middle sits from the picture's middle row is the wave's sideways reach there.
struct SwimWave : RendererTest {
    static constexpr float kLength = 2.0f;
    static constexpr int kSegments = 60;

    static MeshPtr ribbon() {
        auto m = std::make_shared<Mesh>();
        for (int i = 0; i <= kSegments; ++i) {
            const float z = kLength * (0.5f - static_cast<float>(i) / kSegments);
            for (float x : {-0.05f, 0.05f}) {
                m->positions.push_back({x, 0.0f, z});
                m->normals.push_back(axis::up);
            }
        }
        for (std::uint32_t i = 0; i < kSegments; ++i) {
            const std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
            // Both windings, so that it shows whichever way it faces.
            m->indices.insert(m->indices.end(), {a, b, d, a, d, c, a, d, b, a, c, d});
        }
        return m;
    }

    // The ribbon's middle row in each column from head to tail, relative to the picture's middle row,
    // with the wave at `phase` radians and a reach of `amplitude` of the body's length; NaN where a
    // column holds no ribbon.
    std::vector<float> offsets(float phase, float amplitude) {
        build = [&](Scene& s) {
            Camera& cam = camera(s, Color::blue());
            cam.fieldOfView = 10.0f;
            cam.transform().setPosition({0.0f, 10.0f, 0.0f});
            cam.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
            GameObject& fish = s.createObject("Fish");
            fish.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
            auto& wave = fish.addComponent<Animator>();
            wave.amplitude = amplitude;
            wave.wavesPerSecond = 1.0f;
            // One frame of 1/60 s advances the phase by speed × 2π / 60.
            wave.speed = phase * 60.0f / 6.2831853f;
            auto material = std::make_shared<Material>();
            material->setColor(Color::red());
            fish.addComponent<MeshRenderer>(ribbon(), material);
        };
        const gl::RgbaImage image = render();
        std::vector<float> out;
        for (int x = kWidth - 1; x >= 0; --x) {
            float sum = 0.0f, count = 0.0f;
            for (int y = 0; y < kHeight; ++y)
                if (at(image, x, y).b < 0.5f) {
                    sum += static_cast<float>(y);
                    count += 1.0f;
                }
            if (count > 0.0f) out.push_back(sum / count - (kHeight - 1) * 0.5f);
        }
        return out;
    }
};

// The swimming wave grows from a sway about the eyes to its full reach at the tail, and its crests run
// from the head towards the tail as the phase advances.
TEST_F(SwimWave, TheTailSweepsFarthestAndTheWaveRunsFromHeadToTail) {
    const std::vector<float> straight = offsets(0.0f, 0.0f);
    ASSERT_GT(straight.size(), 90u);
    for (float o : straight)
        EXPECT_NEAR(o, 0.0f, 0.6f);

    // The largest reach over a whole beat, at each tenth of the body.
    float reach[10] = {};
    std::vector<std::vector<float>> beat;
    for (int i = 0; i < 12; ++i) {
        beat.push_back(offsets(6.2831853f * static_cast<float>(i) / 12.0f, 0.08f));
        const std::vector<float>& o = beat.back();
        for (std::size_t c = 0; c < o.size(); ++c) {
            const std::size_t tenth = std::min<std::size_t>(9, c * 10 / o.size());
            reach[tenth] = std::max(reach[tenth], std::abs(o[c]));
        }
    }
    // 0.08 of a 2 m body is 16 cm: about 9 pixels here at the tail; near nothing behind the head.
    EXPECT_GT(reach[9], 5.0f);
    EXPECT_LT(reach[1], 1.5f);
    EXPECT_LT(reach[1], reach[4]);
    EXPECT_LT(reach[4], reach[7]);
    EXPECT_LT(reach[7], reach[9]);

    // Where the sideways offset first changes sign, counting from the middle of the body: a little later
    // in the beat it lies nearer the tail.
    auto crossing = [](const std::vector<float>& o) {
        for (std::size_t c = o.size() / 2; c + 1 < o.size(); ++c)
            if ((o[c] < 0.0f) != (o[c + 1] < 0.0f)) return static_cast<int>(c);
        return -1;
    };
    const int before = crossing(offsets(1.0f, 0.08f));
    const int after = crossing(offsets(1.4f, 0.08f));
    ASSERT_GE(before, 0);
    EXPECT_GT(after, before);
}

}  // namespace
