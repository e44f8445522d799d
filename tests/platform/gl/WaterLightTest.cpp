#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/gl/SceneGlTest.h"
#include "platform/render/Blit.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Projector.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"

namespace {

using namespace engine;

struct WaterLight : apnea::test::SceneGlTest {
    static Camera& camera(Scene& s, Vec3 at, Vec3 euler) {
        auto& cam = s.createObject("Camera").addComponent<Camera>();
        cam.backgroundColor = Color::black();
        cam.transform().setPosition(at);
        cam.transform().setEulerAngles(euler);
        return cam;
    }
    static GameObject& quad(Scene& s, const char* shader, Vec3 at, Vec3 euler, float size) {
        GameObject& q = s.createObject("Quad");
        q.transform().setPosition(at);
        q.transform().setEulerAngles(euler);
        q.transform().setLocalScale({size, size, 1.0f});
        auto material = std::make_shared<Material>(shader);
        material->setColor(Color::white());
        q.addComponent<MeshRenderer>(Mesh::quad(), material);
        return q;
    }
    static void sun(Scene& s) {
        auto& light = s.createObject("Sun").addComponent<Light>();
        light.transform().setEulerAngles({90.0f, 0.0f, 0.0f});  // straight down
        light.color = Color::white();
        light.intensity = 1.0f;
    }
    // Water whose colour near the surface is a deep blue-green: it takes red fastest.
    static void water() {
        RenderSettings& rs = renderSettings();
        rs.fog = true;
        rs.fogColor = {0.1f, 0.35f, 0.45f, 1.0f};
        rs.fogDensity = 0.01f;
        rs.waterLevel = 0.0f;
        rs.waterAbsorption = absorptionFor(rs.fogColor, 0.05f);
    }
};

// A white board facing the eye a metre and a half off, in the same water at two depths: deeper down
// the light that reaches it has lost its red first, and the eye, used to the dark, still sees it.
TEST_F(WaterLight, DeeperDownTheLightLosesItsRedFirstEndingInBlue) {
    auto seen = [&](float depth) {
        build = [&, depth](Scene& s) {
            water();
            sun(s);
            renderSettings().ambientLight = Color::white();
            camera(s, {0.0f, -depth, 0.0f}, {0.0f, 0.0f, 0.0f});
            quad(s, "Standard", {0.0f, -depth, 1.5f}, {0.0f, 0.0f, 0.0f}, 3.0f);
        };
        return at(render(), kWidth / 2, kHeight / 2);
    };
    const Vec3 shallow = seen(1.0f), deep = seen(25.0f);
    EXPECT_GT(shallow.r, 0.1f);
    EXPECT_LT(deep.r / deep.b, 0.5f * shallow.r / shallow.b);
    EXPECT_LT(deep.g / deep.b, shallow.g / shallow.b);
    EXPECT_GT(deep.b, 0.02f);  // dark blue, not black
}

// The clear colour under water is the water's own at the eye's depth: deeper, darker and bluer.
TEST_F(WaterLight, TheFarWaterDarkensAndBluesWithTheEyesDepth) {
    auto background = [&](float depth) {
        build = [&, depth](Scene& s) {
            water();
            camera(s, {0.0f, -depth, 0.0f}, {0.0f, 0.0f, 0.0f});
        };
        return at(render(), kWidth / 2, kHeight / 2);
    };
    const Vec3 shallow = background(0.5f), deep = background(30.0f);
    EXPECT_LT(deep.r + deep.g + deep.b, shallow.r + shallow.g + shallow.b);
    EXPECT_LT(deep.r / std::max(deep.b, 1e-3f), shallow.r / shallow.b + 1e-3f);
}

// The caustics projector over a floor of a lit shader: the floor shows the net of light from its own
// pass, and a floor on a layer the projector leaves alone shows none.
TEST_F(WaterLight, ALitFloorPaintsTheCausticsOfTheProjectorAboveItOnlyOnLayersItReaches) {
    auto floorSeen = [&](bool projector, int layer) {
        build = [&, projector, layer](Scene& s) {
            camera(s, {0.0f, -2.0f, 0.0f}, {90.0f, 0.0f, 0.0f});  // looking straight down
            quad(s, "Terrain", {0.0f, -5.0f, 0.0f}, {90.0f, 0.0f, 0.0f}, 20.0f).setLayer(layer);
            if (!projector) return;
            GameObject& lens = s.createObject("Projector");
            lens.transform().setPosition({0.0f, 0.0f, 0.0f});
            lens.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
            auto& p = lens.addComponent<Projector>();
            p.orthographic = true;
            p.orthographicSize = 50.0f;
            p.nearClipPlane = 0.01f;
            p.farClipPlane = 100.0f;
            p.ignoreLayers = 1u << 8;
            p.material = std::make_shared<Material>("UnderWater/Caustics");
            p.material->setColor({1.0f, 1.0f, 1.0f, 1.0f});
            p.material->setFloat("_Height", -1.0f);
            p.material->setFloat("_EdgeBlend", 0.0f);
            p.material->setFloat("_DepthBlend", 1000.0f);
            p.material->setFloat("_DepthFade", 0.01f);
            p.material->setFloat("_Multiply", 1.0f);
        };
        return at(render(), kWidth / 2, kHeight / 2);
    };
    const Vec3 plain = floorSeen(false, 0), lit = floorSeen(true, 0), left = floorSeen(true, 8);
    EXPECT_GT(lit.r, plain.r + 0.2f);
    EXPECT_NEAR(left.r, plain.r, 1.0f / 255.0f);
}

// A mesh whose middle lies outside the view but whose edge reaches into it is still drawn.
TEST_F(WaterLight, AMeshReachingIntoTheViewFromOutsideIsDrawn) {
    build = [&](Scene& s) {
        camera(s, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
        quad(s, "Standard", {-6.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 0.0f}, 10.0f);
        renderSettings().ambientLight = Color::white();
    };
    const gl::RgbaImage image = render();
    EXPECT_GT(at(image, 2, kHeight / 2).r, 0.5f);            // its edge, at the picture's left
    EXPECT_LT(at(image, kWidth - 3, kHeight / 2).r, 0.05f);  // nothing on the right
}

// An effect that halves the picture at once and brings it back: the camera's picture is drawn at the
// smaller size, and what it shows is the same.
class HalveAndBack : public ImageEffect {
public:
    void onRenderImage(RenderTexture& source, RenderTexture& destination) override {
        RenderTexture* half = RenderTexture::getTemporary(source.width() / 2, source.height() / 2);
        graphics::blit(source, *half);
        graphics::blit(*half, destination);
        RenderTexture::releaseTemporary(half);
    }
};

TEST_F(WaterLight, APictureAnEffectHalvesAtOnceStillShowsWhatTheCameraSees) {
    build = [&](Scene& s) {
        Camera& cam = camera(s, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
        cam.backgroundColor = Color::blue();
        cam.gameObject().addComponent<HalveAndBack>();
        renderSettings().ambientLight = Color::white();
        quad(s, "Standard", {1.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 0.0f}, 2.0f)
            .getComponent<MeshRenderer>()
            ->material()
            .setColor(Color::red());
    };
    const gl::RgbaImage image = render();
    const Vec3 right = at(image, kWidth * 5 / 8, kHeight / 2), left = at(image, kWidth / 8, kHeight / 2);
    EXPECT_GT(right.r, 0.5f);
    EXPECT_LT(right.b, 0.1f);
    EXPECT_GT(left.b, 0.9f);
}

}  // namespace
