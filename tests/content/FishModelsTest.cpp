#include <gtest/gtest.h>

#include <algorithm>

#include "content/models/FishModels.h"
#include "content/scenes/Layers.h"
#include "fish/AIPath.h"
#include "fish/FishEyeController.h"
#include "fish/FishManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextureLibrary.h"
#include "support/DiveScene.h"

using namespace engine;
using testing_support::DiveScene;
using testing_support::shippedContent;

namespace {

const char* const kSpecies[] = {"Sea Bass", "Orata", "Barracuda", "Amberjack"};

struct FishModelsTest : DiveScene {
    // An instance of species i's template in the loaded dive scene.
    GameObject& model(std::size_t i) { return instantiate(shippedContent().species[i].prefab); }
    static const content::SpeciesEntry& data(std::size_t i) { return shippedContent().data.species[i]; }
    static TexturePtr skinOf(GameObject& fish) {
        return fish.getComponent<MeshRenderer>()->sharedMaterial()->mainTexture();
    }
};

// Everything the fish, the spawner and the shot read of a model is there and set up as they need it:
// a body that only reports contacts, the colliders the shot tells apart, the tail the followers aim at,
// the eyes that twitch and the swimming animation the fish drives.
TEST_F(FishModelsTest, EverySpeciesHasThePartsItsFishAndTheShotUse) {
    load();
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kSpecies[i]);
        GameObject& fish = model(i);
        auto* body = fish.getComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic());
        EXPECT_FALSE(body->useGravity());
        EXPECT_FALSE(body->detectCollisions());
        EXPECT_TRUE(body->freezeRotation());
        EXPECT_NE(fish.getComponent<CapsuleCollider>(), nullptr);
        Transform* head = fish.transform().find("Head");
        Transform* spine = fish.transform().find("Spine");
        ASSERT_TRUE(head && spine);
        EXPECT_NE(head->gameObject().getComponent<SphereCollider>(), nullptr);
        EXPECT_NE(spine->gameObject().getComponent<CapsuleCollider>(), nullptr);
        // The head ahead of the middle, the spine above it, the tail behind.
        EXPECT_GT(head->localPosition().z, 0.0f);
        EXPECT_GT(spine->localPosition().y, 0.0f);
        ASSERT_NE(fish.transform().find("Tail"), nullptr);
        EXPECT_LT(fish.transform().find("Tail")->localPosition().z, -0.25f * data(i).model.length);
        EXPECT_NE(fish.transform().find("Blood"), nullptr);
        auto* eyes = fish.getComponent<FishEyeController>();
        ASSERT_NE(eyes, nullptr);
        ASSERT_TRUE(eyes->leftEye && eyes->rightEye);
        EXPECT_LT(eyes->leftEye->transform().localPosition().x, 0.0f);
        EXPECT_GT(eyes->rightEye->transform().localPosition().x, 0.0f);
        auto* wave = fish.getComponent<Animator>();
        ASSERT_NE(wave, nullptr);
        EXPECT_FLOAT_EQ(wave->amplitude, data(i).model.tailBeat);
        for (Collider* c : fish.getComponentsInChildren<Collider>())
            EXPECT_EQ(c->gameObject().layer(), content::kFishLayer) << c->gameObject().name();
        // The diver's view draws every part of it.
        for (MeshRenderer* r : fish.getComponentsInChildren<MeshRenderer>())
            EXPECT_TRUE(layers::contains(Camera::main()->cullingMask, r->gameObject().layer()))
                << r->gameObject().name();
        EXPECT_EQ(shippedContent().species[i].settings.fishName, kSpecies[i]);
    }
}

// The marks a diver tells the species apart by, read off their painted skins: the skin's u runs from
// the snout to the tail, its v from the belly up round the flank to the back.
TEST_F(FishModelsTest, EachSkinCarriesItsSpeciesMarks) {
    load();
    auto at = [](const Texture& t, float along, float rise) {
        // The body's rows fill the lower seven eighths of the skin.
        return t.pixel(std::min(t.width - 1, static_cast<int>(along * t.width)),
                       std::min(t.height - 1, static_cast<int>(rise * 0.875f * t.height)));
    };
    auto yellow = [](Color c) { return c.r > 0.7f && c.g > 0.55f && c.b < 0.35f; };
    auto grey = [](Color c) {
        return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.1f && c.r > 0.45f;
    };
    const TexturePtr seaBass = skinOf(model(0)), orata = skinOf(model(1));
    const TexturePtr barracuda = skinOf(model(2)), amberjack = skinOf(model(3));

    // Orata: a gold band across the head between the eyes, on none of the others.
    const float orataEyes = data(1).model.eyeAlong;
    EXPECT_TRUE(yellow(at(*orata, orataEyes, 0.9f)));
    for (const TexturePtr& other : {seaBass, barracuda, amberjack})
        EXPECT_FALSE(yellow(at(*other, data(1).model.eyeAlong, 0.9f)));

    // Amberjack: a yellow stripe from behind the head to the tail along the middle of the flank.
    int stripe = 0;
    for (float along = 0.15f; along < 0.85f; along += 0.05f)
        stripe += yellow(at(*amberjack, along, 0.6f)) ? 1 : 0;
    EXPECT_GE(stripe, 13);
    for (const TexturePtr& other : {seaBass, orata, barracuda})
        EXPECT_FALSE(yellow(at(*other, 0.5f, 0.6f)));

    // Barracuda: dark bars across the upper flank, light between them.
    int bars = 0;
    bool dark = false;
    for (float along = 0.15f; along < 0.9f; along += 0.005f) {
        const bool d = at(*barracuda, along, 0.75f).r < 0.3f;
        if (d && !dark) ++bars;
        dark = d;
    }
    EXPECT_GE(bars, 8);

    // Sea bass: plain silver-grey flanks.
    for (float along = 0.3f; along < 0.8f; along += 0.1f)
        EXPECT_TRUE(grey(at(*seaBass, along, 0.45f))) << along;
}

// The shapes a diver tells them apart by: the orata deep, the barracuda slender and long-jawed, the
// amberjack the largest, the sea bass long.
TEST(FishShapes, TheSilhouettesDifferAsTheSpeciesDo) {
    struct Size {
        float length, depth, snout;  // the body's (fins left out), and how far the snout reaches ahead of
                                     // the eyes, as shares of the length
    };
    auto measure = [](const content::FishShape& shape) {
        const content::fishModels::Anatomy a = content::fishModels::anatomy(shape);
        const MeshPtr body = content::fishModels::body(shape);
        float depth = 0.0f;
        for (const Vec3& p : body->positions)
            if (std::abs(p.x) > 0.0f) depth = std::max(depth, std::abs(p.y - a.bodyCenter.y));
        return Size{body->boundsMax().z - body->boundsMin().z, 2.0f * depth / shape.length,
                    (body->boundsMax().z - a.rightEye.z) / shape.length};
    };
    const auto& species = shippedContent().data.species;
    const Size seaBass = measure(species[0].model), orata = measure(species[1].model);
    const Size barracuda = measure(species[2].model), amberjack = measure(species[3].model);
    EXPECT_GT(orata.depth, 1.5f * seaBass.depth);
    EXPECT_GT(orata.depth, 1.5f * amberjack.depth);
    EXPECT_LT(barracuda.depth, 0.7f * seaBass.depth);
    EXPECT_GT(barracuda.snout, 1.2f * seaBass.snout);
    EXPECT_GT(seaBass.length / seaBass.depth, 1.3f * orata.length / orata.depth);
    // The smallest amberjack outgrows the largest common sea bass and orata.
    const auto smallest = [&](std::size_t i) { return species[i].minScale; };
    const auto largest = [&](std::size_t i) { return 0.6f * species[i].maxScale; };
    EXPECT_GT(amberjack.length * smallest(3), seaBass.length * largest(0) * 0.9f);
    EXPECT_GT(amberjack.length * smallest(3), orata.length * largest(1));
}

// The body's faces look outwards and the snout leads: the lighting and the swimming wave (which runs
// from +z back) rely on both. And the same data always gives the same mesh.
TEST(FishShapes, BodiesFaceOutwardsLeadWithTheSnoutAndComeOutTheSameEachTime) {
    for (const content::SpeciesEntry& s : shippedContent().data.species) {
        SCOPED_TRACE(s.fishName);
        const MeshPtr body = content::fishModels::body(s.model);
        const content::fishModels::Anatomy a = content::fishModels::anatomy(s.model);
        int outward = 0, sides = 0;
        for (std::size_t v = 0; v < body->positions.size(); ++v) {
            const Vec3 p = body->positions[v];
            // Points of the body's flanks, away from its midplane (the fins sample the top of the skin).
            if (std::abs(p.x) < 0.02f * s.model.length || body->uvs[v].y > 0.9f) continue;
            ++sides;
            outward += (p.x > 0.0f) == (body->normals[v].x > 0.0f) ? 1 : 0;
        }
        EXPECT_GT(sides, 100);
        EXPECT_EQ(outward, sides);
        EXPECT_NEAR(body->boundsMax().z, 0.5f * s.model.length, 1e-4f);
        EXPECT_GT(a.rightEye.z, a.bodyCenter.z);
        EXPECT_EQ(content::fishModels::body(s.model)->positions, body->positions);
    }
}

// The level-end window's picture of each species: known by its name from the start, painted only when
// its pixels are first asked for (a headless run never asks), and then a side view: the fish across the
// middle, clear around it.
TEST(FishPictures, ArePaintedOnlyWhenFirstShownAsASideViewOfTheModel) {
    // Templates of the test's own, so that no earlier test can have shown their pictures; the library's
    // entries under the same names are put back after.
    std::vector<TexturePtr> before;
    for (const fish::FishTemplate& t : shippedContent().species)
        before.push_back(engine::textures().find(t.settings.fishImage.name));
    const auto species = content::fishModels::speciesTemplates(shippedContent().data.species);
    for (const fish::FishTemplate& t : species) {
        SCOPED_TRACE(t.settings.fishName);
        const ui::Sprite& sprite = t.settings.fishImage;
        ASSERT_FALSE(sprite.empty());
        const TexturePtr picture = engine::textures().find(sprite.name);
        ASSERT_TRUE(picture);
        EXPECT_FALSE(picture->painted());
        EXPECT_EQ(sprite.size, Vec2(static_cast<float>(picture->width), static_cast<float>(picture->height)));
        int left = picture->width, right = -1, bottom = picture->height, top = -1;
        for (int y = 0; y < picture->height; ++y)
            for (int x = 0; x < picture->width; ++x)
                if (picture->pixel(x, y).a > 0.5f) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    bottom = std::min(bottom, y);
                    top = std::max(top, y);
                }
        EXPECT_TRUE(picture->painted());
        ASSERT_GT(right, left);
        EXPECT_GT(right - left, 2 * (top - bottom));  // lying along the picture
        EXPECT_GT(right - left, picture->width * 3 / 4);
        EXPECT_EQ(picture->pixel(0, 0).a, 0.0f);
    }
    for (const TexturePtr& picture : before)
        if (picture) engine::textures().add(picture);
}

// Whatever became of the picture library meanwhile, a species' fish bring their picture back into it,
// so the level-end window always finds it.
TEST_F(FishModelsTest, AFishInTheSceneKeepsItsPictureKnown) {
    load();
    const std::string name = shippedContent().species[1].settings.fishImage.name;
    // Another picture under its name, as a test of the library might leave behind.
    auto stranger = std::make_shared<Texture>(name, 4, 4);
    engine::textures().add(stranger);
    model(1);
    const TexturePtr found = engine::textures().find(name);
    ASSERT_TRUE(found);
    EXPECT_NE(found, stranger);
    EXPECT_EQ(found->width, static_cast<int>(shippedContent().species[1].settings.fishImage.size.x));
}

// Each site's spawner: the four species, the site's counts, and a path per species whose nodes stand
// where the site's data puts them.
TEST_F(FishModelsTest, EverySiteSpawnsItsOwnCountsOnItsOwnPaths) {
    const auto& levels = shippedContent().data.levels;
    for (std::size_t l = 0; l < levels.size(); ++l) {
        SCOPED_TRACE("site " + std::to_string(l + 1));
        store->setInt("CurrentLevel", static_cast<int>(l) + 1);
        load();
        ASSERT_NE(FishManager::ins, nullptr);
        const FishManager& m = *FishManager::ins;
        const int counts[] = {m.seaBassCount, m.orataCount, m.barracudaCount, m.amberjackCount};
        const AIPath* paths[] = {m.seaBassAIPath.get(), m.orataAIPath.get(), m.barracudaAIPath.get(),
                                 m.amberjackAIPath.get()};
        const fish::FishTemplate* models[] = {&m.seaBassTemplate, &m.orataTemplate, &m.barracudaTemplate,
                                              &m.amberjackTemplate};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(counts[i], levels[l].siteFish[i].count);
            EXPECT_EQ(models[i]->settings.fishName, kSpecies[i]);
            ASSERT_NE(paths[i], nullptr);
            std::vector<Vec3> nodes;
            for (AINode* node : paths[i]->nodes())
                nodes.push_back(node->transform().position());
            ASSERT_EQ(nodes.size(), levels[l].siteFish[i].path.size());
            for (std::size_t n = 0; n < nodes.size(); ++n)
                EXPECT_LT(distance(nodes[n], levels[l].siteFish[i].path[n]), 1e-4f);
        }
    }
}

}  // namespace
