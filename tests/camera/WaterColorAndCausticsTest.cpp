/*
 * Checks the water surface's two tinted, drifting faces, the projector that throws caustics on the
 * floor, and the generated textures behind them. The component tests build small objects in an
 * empty scene, fill in the public fields while the object is inactive, and activate it so that
 * set-up runs with those values. The site test loads real dives instead and compares the projector
 * with the level data. The last test needs no engine and reads texture pixels directly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "camera/UnderWaterCaustics.h"
#include "camera/WaterColor.h"
#include "content/scenes/UnderWater.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Projector.h"
#include "support/DiveScene.h"

using namespace engine;
using testing_support::DiveScene;

namespace {

// A bare engine with one empty scene, for components that need nothing from a dive. The scene is
// loaded in the constructor because the tests create their objects in it.
struct WaterTest : ::testing::Test {
    Engine engine;
    WaterTest() {
        engine.scenes().add("Sea", 0, [](Scene&) {});
        engine.loadSceneNow("Sea");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(0.02f);
    }
};

TEST_F(WaterTest, EachFaceGetsItsOwnTintedTiledMaterialAndTheTexturesDriftApart) {
    auto shared = std::make_shared<Material>("Test/Water");
    shared->setColor(Color::red());
    GameObject& surface = createObject("Surface");
    // Kept inactive until the fields below are set; activated earlier, the component would set
    // itself up without its faces and with the default tiling.
    surface.setActive(false);
    surface.transform().setLocalScale({4.0f, 1.0f, 2.0f});
    auto& top = createObject("Top", &surface.transform()).addComponent<MeshRenderer>(nullptr, shared);
    auto& bottom = createObject("Bottom", &surface.transform()).addComponent<MeshRenderer>(nullptr, shared);
    auto& water = surface.addComponent<WaterColor>();
    water.textureTilling = 3.0f;
    water.surface = &top;
    water.under = &bottom;
    surface.setActive(true);

    // Both faces started from this one material. It must stay red, since tinting it in place would
    // recolour everything else that shares it.
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(top.material().color(), water.SurfaceColor);
    EXPECT_EQ(bottom.material().color(), water.UnderColor);
    EXPECT_EQ(top.material().shader(), "Test/Water");
    for (MeshRenderer* face : {&top, &bottom}) {
        // Tiling times the surface's x and z scale: 3 * 4 = 12 and 3 * 2 = 6. The y scale of a
        // flat surface has no part in it.
        EXPECT_EQ(face->material().getTextureScale(Material::kMainTex), Vec2(12.0f, 6.0f));
        EXPECT_EQ(face->material().getTextureScale(Material::kDetailTex), Vec2(12.0f, 6.0f));
    }

    frames(50);  // one second
    for (MeshRenderer* face : {&top, &bottom}) {
        // After 50 frames of 0.02 s the offsets equal the drift per second. The two textures move
        // in opposite directions, so their patterns keep sliding across each other.
        const Vec2 main = face->material().getTextureOffset(Material::kMainTex);
        const Vec2 detail = face->material().getTextureOffset(Material::kDetailTex);
        EXPECT_NEAR(main.x, 0.01f, 1e-5f);
        EXPECT_NEAR(main.y, 0.02f, 1e-5f);
        EXPECT_NEAR(detail.x, -0.02f, 1e-5f);
        EXPECT_NEAR(detail.y, -0.015f, 1e-5f);
    }
}

TEST_F(WaterTest, TheTilingIsHeldBetweenAThousandthAndAThousand) {
    GameObject& surface = createObject("Surface");
    surface.setActive(false);
    // One scale is huge and the other zero, so a single surface reaches both limits: x is held at
    // 1000 and y at 0.001 instead of 0.
    surface.transform().setLocalScale({1e6f, 1.0f, 0.0f});
    auto& top = surface.addComponent<MeshRenderer>(nullptr, std::make_shared<Material>());
    auto& water = surface.addComponent<WaterColor>();
    water.surface = &top;  // and no lower face
    surface.setActive(true);
    frames(1);
    EXPECT_EQ(top.material().getTextureScale(Material::kMainTex), Vec2(1000.0f, 0.001f));
}

TEST_F(WaterTest, TheCausticsProjectorLooksDownOrthographicallyAndTheMaterialFadesWithDepth) {
    GameObject& root = createObject("Caustics");
    root.setActive(false);
    Projector& projector = createObject("Projector", &root.transform()).addComponent<Projector>();
    auto& caustics = root.addComponent<UnderWaterCaustics>();
    // Set beyond the limit on purpose: the component writes 10000 back into this field, as checked
    // below.
    caustics.heightOfWaterSurface = 20000.0f;
    caustics._ignoreLayers = 16u;
    caustics.projectorSize = 100.0f;
    caustics.causticScale = 2.0f;
    caustics.depth = 50.0f;
    caustics.intensity = 3.0f;
    caustics.diffraction = 0.5f;
    caustics.causticMaterial = std::make_shared<Material>("Test/Caustics");
    root.setActive(true);
    frames(1);

    EXPECT_EQ(caustics.getProjector(), &projector);
    EXPECT_FLOAT_EQ(projector.nearClipPlane, 0.01f);
    // The far plane is the depth given above, so the projection reaches 50 units down.
    EXPECT_FLOAT_EQ(projector.farClipPlane, 50.0f);
    EXPECT_FLOAT_EQ(projector.fieldOfView, 1.0f);
    EXPECT_FLOAT_EQ(projector.aspectRatio, 1.0f);
    EXPECT_TRUE(projector.orthographic);
    EXPECT_FLOAT_EQ(projector.orthographicSize, 100.0f);
    EXPECT_EQ(projector.ignoreLayers, 16u);
    ASSERT_EQ(projector.material, caustics.causticMaterial);

    const Material& m = *projector.material;
    EXPECT_EQ(m.getTextureScale(Material::kMainTex), Vec2(25.0f, 25.0f));  // 100 / (2 * (200 / 100))
    EXPECT_EQ(m.color(), caustics.causticsColor);
    EXPECT_FLOAT_EQ(caustics.heightOfWaterSurface, 10000.0f);
    // One below the held height of 10000, so the material gets the limited value and not the 20000
    // that was assigned.
    EXPECT_FLOAT_EQ(m.getFloat(UnderWaterCaustics::kHeight), 9999.0f);
    EXPECT_FLOAT_EQ(m.getFloat(UnderWaterCaustics::kEdgeBlend), 0.9f);
    EXPECT_FLOAT_EQ(m.getFloat(UnderWaterCaustics::kDepthBlend), 1500.0f);
    EXPECT_FLOAT_EQ(m.getFloat(UnderWaterCaustics::kDepthFade), 5.0f);
    EXPECT_FLOAT_EQ(m.getFloat(UnderWaterCaustics::kMultiply), 3.0f);
    EXPECT_FLOAT_EQ(m.getFloat(UnderWaterCaustics::kDiffraction), 0.5f);
}

// Adds nothing to the dive scene; it gives these tests a suite name of their own.
struct SiteCaustics : DiveScene {};

TEST_F(SiteCaustics, EverySiteLightsItsFloorFromTheSurface) {
    const auto& levels = testing_support::shippedContent().data.levels;
    // Loads the first and the last site. Level numbers count from one, so the entry for level n
    // sits at index n - 1.
    for (int n : {1, static_cast<int>(levels.size())}) {
        // Stored before loading, because the load picks its site from this value.
        store->setInt("CurrentLevel", n);
        load();
        auto* caustics = findObjectOfType<UnderWaterCaustics>();
        ASSERT_NE(caustics, nullptr) << "level " << n;
        Projector* projector = caustics->getProjector();
        ASSERT_NE(projector, nullptr);
        ASSERT_TRUE(projector->material);
        EXPECT_EQ(projector->material->mainTexture(), content::underwater::causticsTexture());
        // For unit vectors a dot product of 1 means the same direction, so the projector points
        // straight down.
        EXPECT_NEAR(glm::dot(projector->transform().forward(), axis::down), 1.0f, 1e-5f);
        const auto& level = levels[static_cast<std::size_t>(n - 1)];
        EXPECT_FLOAT_EQ(caustics->heightOfWaterSurface, level.waterSurfaceLevel);
        // Deep enough to reach the lowest hollow of the floor.
        EXPECT_GT(projector->farClipPlane,
                  level.waterSurfaceLevel - level.waterBottomLevel + level.geometry.hillHeight);
    }
}

TEST(UnderWaterContent, TheLensCarriesScatteredDropsAndTheCausticsRangeFromDarkToBright) {
    const engine::TexturePtr drops = content::underwater::dropsTexture();
    ASSERT_EQ(drops->width, 128);
    ASSERT_EQ(drops->height, 256);
    // Drops cover some of the lens, far from all of it.
    int raised = 0;
    // Alpha above zero marks a drop. The count must lie between 500 and 16384, half of the 128 by
    // 256 pixels.
    for (int y = 0; y < drops->height; ++y)
        for (int x = 0; x < drops->width; ++x)
            raised += drops->pixel(x, y).a > 0.0f ? 1 : 0;
    EXPECT_GT(raised, 500);
    EXPECT_LT(raised, 128 * 256 / 2);
    const engine::TexturePtr caustics = content::underwater::causticsTexture();
    EXPECT_EQ(caustics->width, 128);
    // Started at the opposite ends, so the first pixels read replace both values.
    float lo = 1.0f, hi = 0.0f;
    for (int y = 0; y < caustics->height; ++y)
        for (int x = 0; x < caustics->width; ++x) {
            lo = std::min(lo, caustics->pixel(x, y).r);
            hi = std::max(hi, caustics->pixel(x, y).r);
        }
    EXPECT_LT(lo, 0.05f);
    EXPECT_GT(hi, 0.9f);
}

}  // namespace
