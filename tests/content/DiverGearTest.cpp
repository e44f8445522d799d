#include "content/models/DiverGear.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "diver/ItemInfo.h"
#include "diver/PlayerController.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "support/DiveScene.h"

using namespace engine;
using testing_support::DiveScene;

namespace {

struct DiverGearTest : DiveScene {};

// The diver looks out through the mask: its own camera draws nothing it wears, while the gun, on its own
// camera, stays in view.
TEST_F(DiverGearTest, TheDiversOwnCameraSeesNothingItWears) {
    equipDefaultGear();
    load();
    const Camera* eye = engine::find("Player/Camera")->getComponent<Camera>();
    ASSERT_NE(eye, nullptr);
    int worn = 0;
    for (const char* root : {"WetsuitRoot", "FinsRoot", "MaskRoot", "WeightsRoot"})
        for (MeshRenderer* r : engine::find("Player")
                                   ->transform()
                                   .find(root)
                                   ->gameObject()
                                   .getComponentsInChildren<MeshRenderer>(true)) {
            EXPECT_EQ(r->gameObject().layer(), content::kWornLayer) << root;
            EXPECT_EQ(eye->cullingMask & (1u << r->gameObject().layer()), 0u) << root;
            worn += r->gameObject().activeInHierarchy() ? 1 : 0;
        }
    EXPECT_GT(worn, 0);  // the default gear is on, just not in the diver's own view
    GameObject* gun = engine::find("Player/SpeargunRoot/SpeargunCamera");
    ASSERT_NE(gun, nullptr);
    EXPECT_NE(gun->getComponent<Camera>()->cullingMask & (1u << content::kSpeargunLayer), 0u);
}

// Each model is built from parts that show what it is; a belt carries a lead block per kilogram.
TEST_F(DiverGearTest, EachModelHasTheShapeOfItsSlot) {
    load();
    struct Case {
        const char* model;
        std::vector<const char*> parts;
    };
    // Under "Player".
    const Case cases[] = {
        {"SpeargunRoot/Sparrow 60", {"Barrel", "Handle", "DummyShaft", "LoadedRubber1", "Rubber2"}},
        {"WetsuitRoot/Camo 5 mm", {"Hood", "Torso", "LeftArm", "RightLeg"}},
        {"FinsRoot/Carbon Fins", {"LeftFin/Blade", "RightFin/FootPocket"}},
        {"MaskRoot/Classic Mask", {"LeftLens", "RightLens", "TopFrame", "Nose"}},
        {"WeightsRoot/Belt 3 kg", {"FrontStrap", "Buckle", "Lead1", "Lead3"}},
    };
    Transform& player = engine::find("Player")->transform();
    for (const Case& c : cases) {
        Transform* model = player.find(c.model);
        ASSERT_NE(model, nullptr) << c.model;
        for (const char* part : c.parts) {
            Transform* t = model->find(part);
            ASSERT_NE(t, nullptr) << c.model << " / " << part;
            EXPECT_NE(t->gameObject().getComponent<MeshRenderer>(), nullptr) << c.model << " / " << part;
        }
    }
    for (const auto& [belt, blocks] :
         {std::pair{"Belt 1 kg", 1}, std::pair{"Belt 3 kg", 3}, std::pair{"Belt 5 kg", 5}}) {
        Transform* t = player.find(std::string("WeightsRoot/") + belt);
        ASSERT_NE(t, nullptr) << belt;
        int leads = 0;
        for (Transform* part : t->children())
            leads += part->gameObject().name().rfind("Lead", 0) == 0 ? 1 : 0;
        EXPECT_EQ(leads, blocks) << belt;
    }
}

}  // namespace

namespace {

// Floating at the surface and looking down, the diver sees the pair it wears, below the eye, drawn by the
// speargun's camera; the pair stays below the eye whichever way the view looks.
TEST_F(DiverGearTest, TheWornFinsShowBelowTheEyeWhenTheViewLooksDownAtTheSurface) {
    equipDefaultGear();
    load();
    seconds(0.5f);
    GameObject* seen = engine::find("Player/FinsInView");
    ASSERT_NE(seen, nullptr);
    const Camera* gun = engine::find("Player/SpeargunRoot/SpeargunCamera")->getComponent<Camera>();
    int shown = 0;
    for (Transform* pair : seen->transform().children()) {
        Transform* worn =
            engine::find("Player")->transform().find(std::string("FinsRoot/") + pair->gameObject().name());
        ASSERT_NE(worn, nullptr) << pair->gameObject().name();
        EXPECT_EQ(pair->gameObject().activeSelf(), worn->gameObject().activeSelf())
            << pair->gameObject().name();
        shown += pair->gameObject().activeSelf() ? 1 : 0;
        for (MeshRenderer* r : pair->gameObject().getComponentsInChildren<MeshRenderer>(true))
            EXPECT_NE(gun->cullingMask & (1u << r->gameObject().layer()), 0u);
    }
    EXPECT_EQ(shown, 1);

    Transform& diver = engine::find("Player")->transform();
    const Transform& eye = engine::find("Player/Camera")->transform();
    for (float pitch : {0.0f, 60.0f, 85.0f, 89.0f}) {
        diver.setEulerAngles({pitch, 30.0f, 0.0f});
        seconds(0.1f);
        const Vec3 to = seen->transform().position() - eye.position();
        EXPECT_NEAR(to.y, -1.3f, 0.01f) << pitch;
        const float offAxis =
            std::acos(std::clamp(dot(normalized(to), eye.forward()), -1.0f, 1.0f)) * kRad2Deg;
        if (pitch >= 85.0f) {
            EXPECT_LT(offAxis, 30.0f) << pitch;  // inside the picture, 65 degrees high
        } else {
            EXPECT_GT(offAxis, 40.0f) << pitch;  // out of sight looking ahead
        }
    }
}

}  // namespace
