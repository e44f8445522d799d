#include <gtest/gtest.h>

#include "platform/app/Systems.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/SceneGlTest.h"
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

}  // namespace
