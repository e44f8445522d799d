#include "content/assets/Textures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "flow/Level.h"
#include "platform/core/Prefab.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Image.h"
#include "support/DiveScene.h"

using namespace engine;
using content::textures::Painter;

namespace {

class EveryPicture : public ::testing::TestWithParam<Painter> {};

TEST_P(EveryPicture, PaintsTheSameBytesEachTime) {
    TexturePtr a = GetParam().paint(), b = GetParam().paint();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name, GetParam().name);
    ASSERT_GT(a->width, 0);
    EXPECT_EQ(a->pixels().size(), static_cast<std::size_t>(a->width * a->height * 4));
    EXPECT_EQ(a->pixels(), b->pixels());
}

TEST_P(EveryPicture, IsNoFlatColour) {
    TexturePtr t = GetParam().paint();
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < t->pixels().size(); i += 4)
        seen.insert(t->pixels()[i] | t->pixels()[i + 1] << 8 | t->pixels()[i + 2] << 16 |
                    static_cast<std::uint32_t>(t->pixels()[i + 3]) << 24);
    EXPECT_GT(seen.size(), 16u);
}

INSTANTIATE_TEST_SUITE_P(Content, EveryPicture, ::testing::ValuesIn(content::textures::painters()),
                         [](const auto& info) { return std::string(info.param.name); });

// A texture that repeats must not show a seam: stepping across its wrapped edge changes a pixel about as
// much as stepping between neighbouring pixels inside it, across columns and across rows alike. A woven
// pattern steps hard every few lines, so the middle step, at the same phase as the edge, counts too.
TEST(TilingPictures, JoinAtTheirEdges) {
    int tiling = 0;
    for (const Painter& painter : content::textures::painters()) {
        TexturePtr t = painter.paint();
        if (!t->repeat) continue;
        ++tiling;
        for (const bool acrossRows : {false, true}) {
            const int along = acrossRows ? t->width : t->height, steps = acrossRows ? t->height : t->width;
            auto step = [&](int i, int k) {  // pixel k of line i to pixel k of line i + 1, wrapping
                const int j = (i + 1) % steps;
                return acrossRows ? std::fabs(t->pixel(k, i).r - t->pixel(k, j).r)
                                  : std::fabs(t->pixel(i, k).r - t->pixel(j, k).r);
            };
            double inside = 0.0, edge = 0.0;
            for (int k = 0; k < along; ++k) {
                for (int i = 0; i + 1 < steps; ++i)
                    inside += step(i, k);
                edge += step(steps - 1, k);
            }
            double middle = 0.0;
            for (int k = 0; k < along; ++k)
                middle += step(steps / 2 - 1, k);
            inside = std::max(inside / (steps - 1), middle);
            EXPECT_LT(edge, inside * 1.5 + 0.004 * along)
                << t->name << (acrossRows ? " top to bottom" : " right to left");
        }
    }
    EXPECT_GE(tiling, 5);  // sand, its grain, rock, water, its ripples, gear
}

// A round sprite is see-through in its corners and solid in its middle or on its ring.
TEST(RoundPictures, AreClearInTheCornersAndShowSomethingInside) {
    const auto& lib = content::textures::library();
    for (const TexturePtr& t : {lib.softDot, lib.crosshair, lib.joystickBase, lib.joystickKnob, lib.coin}) {
        EXPECT_FALSE(t->repeat) << t->name;
        EXPECT_EQ(t->pixel(0, 0).a, 0.0f) << t->name;
        EXPECT_EQ(t->pixel(t->width - 1, t->height - 1).a, 0.0f) << t->name;
        float most = 0.0f;
        for (int x = 0; x < t->width; ++x)
            most = std::max(most, t->pixel(x, t->height / 2).a);
        EXPECT_GT(most, 0.9f) << t->name;
    }
}

// The canvas leaves the mask rim's middle undrawn: it must be clear there, texel for texel, and a texel
// beyond, which filtering reads, while the frame round it shades the edges.
TEST(MaskRim, IsClearWhereTheCanvasLeavesItUndrawn) {
    const TexturePtr rim = content::textures::library().maskRim;
    const engine::Vec4 clear = content::textures::kMaskRimClear;
    const int x0 = static_cast<int>(clear.x * rim->width) - 1, x1 = static_cast<int>(clear.z * rim->width);
    const int y0 = static_cast<int>(clear.y * rim->height) - 1, y1 = static_cast<int>(clear.w * rim->height);
    float inside = 0.0f;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            inside = std::max(inside, rim->pixel(x, y).a);
    EXPECT_EQ(inside, 0.0f);
    EXPECT_GT(rim->pixel(0, 0).a, 0.4f);
    EXPECT_GT(rim->pixel(rim->width / 2, 0).a, 0.0f);
    EXPECT_GT(rim->pixel(0, rim->height / 2).a, 0.0f);
}

struct PicturesInTheDiveScene : testing_support::DiveScene {};

TEST_F(PicturesInTheDiveScene, EveryMeshParticleAndSpritePictureIsThere) {
    load();
    int meshes = 0;
    for (MeshRenderer* r : findObjectsOfType<MeshRenderer>(true)) {
        ASSERT_TRUE(r->sharedMaterial());
        EXPECT_FALSE(r->sharedMaterial()->textures().empty()) << r->gameObject().name();
        ++meshes;
    }
    EXPECT_GT(meshes, 10);
    Level* site = findObjectOfType<Level>();
    ASSERT_TRUE(site);
    for (const char* name : {"WaterSurface", "SeaFloor"}) {
        const auto* r = site->transform().find(name)->gameObject().getComponent<MeshRenderer>();
        EXPECT_TRUE(r->sharedMaterial()->getTexture(Material::kDetailTex)) << name;
    }
    const content::Content& c = testing_support::shippedContent();
    for (const Prefab* effect : {&c.blood, &c.bubbles, &c.dust}) {
        auto* ps = instantiate<ParticleSystem>(*effect);
        ASSERT_TRUE(ps) << effect->name;
        EXPECT_EQ(ps->texture, content::textures::library().softDot) << effect->name;
    }
    int sprites = 0;
    for (ui::Image* image : findObjectsOfType<ui::Image>(true)) {
        if (image->sprite.empty()) continue;
        EXPECT_TRUE(engine::textures().contains(image->sprite.name)) << image->gameObject().name();
        ++sprites;
    }
    EXPECT_GE(sprites, 6);  // three coins, the crosshair, the joystick's base and knob
}

}  // namespace
