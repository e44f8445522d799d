#include <gtest/gtest.h>

#include "content/scenes/AmbientSchools.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/gl/SceneGlTest.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace {

using namespace engine;

// The shared school fish drawn by the window's renderer, side-on, 1.5 m in front of a dark blue
// background, under a sun straight overhead.
struct SchoolFishGlTest : apnea::test::SceneGlTest {
    gl::RgbaImage draw(float yaw) {
        build = [yaw](Scene& s) {
            s.createObject("Camera").addComponent<Camera>().backgroundColor = {0.0f, 0.0f, 0.2f, 1.0f};
            GameObject& sun = s.createObject("Sun");
            sun.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
            sun.addComponent<Light>();
            GameObject& fish = s.createObject("SchoolFish");
            fish.transform().setPosition({0.0f, 0.0f, 1.5f});
            fish.transform().setEulerAngles({0.0f, yaw, 0.0f});
            fish.addComponent<MeshRenderer>(content::schoolFishMesh(),
                                            std::make_shared<Material>("Standard"));
        };
        return render();
    }
    static float brightness(Vec3 c) { return (c.r + c.g + c.b) / 3.0f; }
};

// From either side the fish is solid, bright on the flank under a darker back, the way a small silver
// fish shows in the water, and long from its snout to its tail.
TEST_F(SchoolFishGlTest, SideOnItShowsABrightFlankUnderADarkerBack) {
    for (float yaw : {90.0f, -90.0f}) {
        SCOPED_TRACE(yaw);
        const gl::RgbaImage image = draw(yaw);
        const int cx = kWidth / 2, cy = kHeight / 2;
        const Vec3 flank = at(image, cx, cy - 2), back = at(image, cx, cy + 4);
        EXPECT_GT(brightness(flank), 0.5f);
        EXPECT_LT(brightness(back), brightness(flank) - 0.1f);
        EXPECT_LT(at(image, cx, 2).b, 0.3f) << "the background stays dark blue";
        EXPECT_GT(brightness(at(image, cx - 20, cy)), 0.3f) << "the body runs along";
        EXPECT_GT(brightness(at(image, cx + 20, cy)), 0.3f) << "the body runs along";
    }
}

}  // namespace
