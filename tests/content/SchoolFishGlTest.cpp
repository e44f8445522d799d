#include <gtest/gtest.h>

#include "content/AmbientSchools.h"
#include "platform/app/Systems.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/gl/GlTest.h"
#include "platform/gl/Renderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"

namespace {

using namespace engine;

// The shared school fish, drawn by the window's renderer side-on in front of a dark blue background.
struct SchoolFishGlTest : apnea::test::GlTest {
    static constexpr int kWidth = 160, kHeight = 90;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<app::HeadlessSystems> systems;
    std::unique_ptr<gl::Renderer> renderer;

    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        screen::setSize(kWidth, kHeight);
        engine = std::make_unique<Engine>();
        systems = std::make_unique<app::HeadlessSystems>(*engine);
        renderer = std::make_unique<gl::Renderer>();
        renderer->setOffscreen(true);
        systems->render().setBackend(renderer.get());
    }
    void TearDown() override {
        if (systems) systems->render().setBackend(nullptr);
        renderer.reset();
        systems.reset();
        engine.reset();
        screen::setSize(1920, 1080);
    }

    gl::RgbaImage draw(float yaw) {
        const std::string name = "Fish" + std::to_string(static_cast<int>(yaw));
        engine->scenes().add(name, 0, [yaw](Scene& s) {
            s.createObject("Camera").addComponent<Camera>().backgroundColor = {0.0f, 0.0f, 0.2f, 1.0f};
            GameObject& sun = s.createObject("Sun");
            sun.transform().setEulerAngles({90.0f, 0.0f, 0.0f});  // straight down
            sun.addComponent<Light>();
            GameObject& fish = s.createObject("SchoolFish");
            fish.transform().setPosition({0.0f, 0.0f, 1.5f});
            fish.transform().setEulerAngles({0.0f, yaw, 0.0f});
            auto material = std::make_shared<Material>("Standard");
            fish.addComponent<MeshRenderer>(content::schoolFishMesh(), material);
        });
        engine->loadSceneNow(name);
        engine->frame(1.0f / 60.0f);
        return renderer->readScreen();
    }
    static Vec3 at(const gl::RgbaImage& image, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
        return Vec3(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]) / 255.0f;
    }
    static float brightness(Vec3 c) { return (c.r + c.g + c.b) / 3.0f; }
};

// From either side the fish is solid, light on the flank and belly under a darker back, the way a
// small silver fish shows in the water; nose on it is a small spot.
TEST_F(SchoolFishGlTest, SideOnItShowsABrightFlankUnderADarkerBack) {
    for (float yaw : {90.0f, -90.0f}) {
        SCOPED_TRACE(yaw);
        const gl::RgbaImage image = draw(yaw);
        const int cx = kWidth / 2, cy = kHeight / 2;  // rows count from the bottom
        const Vec3 flank = at(image, cx, cy - 2), back = at(image, cx, cy + 4);
        EXPECT_GT(brightness(flank), 0.5f);
        EXPECT_LT(brightness(back), brightness(flank) - 0.1f);
        EXPECT_LT(at(image, cx, 2).b, 0.3f) << "the background stays dark blue";
        EXPECT_GT(brightness(at(image, cx - 20, cy)), 0.3f) << "the body runs along";
    }
}

}  // namespace
