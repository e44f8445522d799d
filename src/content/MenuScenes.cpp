#include "ads/AdMobAdsInitializer.h"
#include "content/Scenes.h"
#include "content/UiKit.h"
#include "flow/Saved.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Format.h"

namespace content {

using namespace engine;

void buildBootScene(Scene& scene) {
    // Nothing to see: the advertising SDK starts, and the menu follows once it reports back.
    scene.createObject("AdMobAdsInitializer").addComponent<AdMobAdsInitializer>();
    GameObject& eye = scene.createObject("Camera");
    eye.setTag(Camera::kMainCameraTag);
    eye.addComponent<Camera>().backgroundColor = {0.02f, 0.1f, 0.18f, 1.0f};
}

void buildMainScene(Scene& scene) {
    GameObject& eye = scene.createObject("Camera");
    eye.setTag(Camera::kMainCameraTag);
    eye.addComponent<Camera>().backgroundColor = {0.04f, 0.22f, 0.35f, 1.0f};

    // Until the shop and the map exist, the menu is a title and the way into the water.
    GameObject& canvas = scene.createObject("Canvas");
    canvas.setLayer(5);
    canvas.addComponent<engine::ui::Canvas>();
    canvas.addComponent<engine::ui::RectTransform>();
    ui::label(canvas, "TitleText", "APNEA", {0.5f, 0.5f}, {0, 260}, {1200, 200}, 150).bold = true;
    ui::label(canvas, "SubText", "One breath. One shot.", {0.5f, 0.5f}, {0, 120}, {1200, 90}, 52);
    const int coins = saved::coins.read();
    const float xp = saved::xp.read();
    ui::label(canvas, "Progress",
              "Coins: " + engine::ui::format(coins, "N0") + "    XP: " + engine::ui::format(xp, "N1"),
              {0.5f, 0.5f}, {0, 20}, {1200, 70}, 40);
    auto& play = ui::button(canvas, "PlayButton", "DIVE", {0.5f, 0.5f}, {0, -180}, {460, 160},
                            ui::palette::button, 72);
    play.onClick.addListener([] { loadScene("Game"); });
}

}  // namespace content
