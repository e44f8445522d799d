/*
 * Loads every shipped site in turn and compares the fish schools in the scene with the site's
 * data. For each site it first checks the objects as built, meaning fish count, mesh, materials
 * and layer, then which cameras and projectors draw that layer. Only then does it let the dive run
 * for half a minute and check that the fish have stayed inside the water. The folder found at the
 * start serves both passes over the schools.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/scenes/AmbientSchools.h"
#include "content/scenes/LevelTemplates.h"
#include "flow/Level.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Projector.h"
#include "schools/Fish.h"
#include "schools/GlobalFlock.h"
#include "support/DiveScene.h"

using namespace engine;
using testing_support::DiveScene;

namespace {

struct AmbientSchoolsTest : DiveScene {
    static const std::vector<content::LevelEntry>& sites() {
        return testing_support::shippedContent().data.levels;
    }
};

// Every site's schools are there as its data says, drawing the one shared mesh with a material per
// school, and after half a minute every fish is still in the water, above the hills.
TEST_F(AmbientSchoolsTest, EverySiteSwimsItsSchoolsInItsWater) {
    for (std::size_t i = 0; i < sites().size(); ++i) {
        const content::LevelEntry& site = sites()[i];
        SCOPED_TRACE(site.name);
        ASSERT_FALSE(site.schools.empty());
        // The stored level counts from one while the site list counts from zero; it must be set
        // before the load that reads it.
        store->setInt("CurrentLevel", static_cast<int>(i) + 1);
        load();
        // Looked up by full path under the level's own root, with null kept for the assertion
        // below instead of being dereferenced.
        Transform* folder = engine::find("Level" + std::to_string(i + 1) + "/Schools")
                                ? &engine::find("Level" + std::to_string(i + 1) + "/Schools")->transform()
                                : nullptr;
        ASSERT_NE(folder, nullptr);
        // Collected anew for each site, since materials are compared by address and an address may
        // be used again after another load.
        std::set<const Material*> materials;
        for (const schools::SchoolSettings& settings : site.schools) {
            SCOPED_TRACE(settings.name);
            Transform* root = folder->find(settings.name);
            ASSERT_NE(root, nullptr);
            auto* flock = root->gameObject().getComponent<GlobalFlock>();
            ASSERT_NE(flock, nullptr);
            ASSERT_EQ(static_cast<int>(flock->allFish.size()), settings.numFish);
            const Material* material = nullptr;
            for (const auto& fish : flock->allFish) {
                ASSERT_TRUE(fish);
                auto* renderer = fish->getComponentInChildren<MeshRenderer>();
                ASSERT_NE(renderer, nullptr);
                EXPECT_EQ(renderer->mesh, content::schoolFishMesh());
                // The first fish sets the material that the rest of its school must share.
                if (!material) material = renderer->sharedMaterial().get();
                EXPECT_EQ(renderer->sharedMaterial().get(), material);
                EXPECT_NE(fish->getComponent<Animator>(), nullptr);
                EXPECT_EQ(renderer->gameObject().layer(), content::kSchoolLayer);
            }
            ASSERT_NE(material, nullptr);
            EXPECT_EQ(material->color(), settings.look.color);
            // The insert reports false when an earlier school of this site already uses the same
            // material.
            EXPECT_TRUE(materials.insert(material).second) << "a material of its own";
        }

        // The diver's camera sees them; the caustics, which would only draw each fish again, leave them.
        const std::uint32_t schoolMask = 1u << content::kSchoolLayer;
        ASSERT_NE(Camera::main(), nullptr);
        // The two masks work in opposite senses: a set bit makes the camera draw the layer, but
        // makes a projector skip it.
        EXPECT_TRUE(Camera::main()->cullingMask & schoolMask);
        const std::vector<Projector*> projectors = findObjectsOfType<Projector>();
        ASSERT_FALSE(projectors.empty());
        for (const Projector* projector : projectors)
            EXPECT_TRUE(projector->ignoreLayers & schoolMask);

        seconds(30.0f);
        // The top of the highest possible hill, so a fish above it clears the ground wherever it
        // swims.
        const float highestHill = site.waterBottomLevel + site.geometry.hillHeight;
        for (const schools::SchoolSettings& settings : site.schools) {
            auto* flock = folder->find(settings.name)->gameObject().getComponent<GlobalFlock>();
            for (const auto& fish : flock->allFish) {
                const Vec3 p = fish->transform().position();
                EXPECT_GT(p.y, highestHill) << settings.name;
                EXPECT_LT(p.y, site.waterSurfaceLevel) << settings.name;
                // The terrain is centred on the origin, so half its size is the limit either way:
                // a 200 m terrain allows less than 100 m from the middle.
                EXPECT_LT(std::abs(p.x), site.geometry.terrainSize * 0.5f) << settings.name;
                EXPECT_LT(std::abs(p.z), site.geometry.terrainSize * 0.5f) << settings.name;
            }
        }
    }
}

}  // namespace
