/*
 * Builds the boot and menu scenes in code. Boot holds the object that starts the advertising and a
 * bare camera; the menu gets a camera, the item manager, the sound manager and the canvas. The
 * buttons are wired last, to actions that look up their screen or manager when pressed, so a press
 * does nothing while that instance is missing.
 */
#include "ads/AdMobAdsInitializer.h"
#include "content/assets/Sounds.h"
#include "content/scenes/Scenes.h"
#include "content/ui/MenuCanvas.h"
#include "divelog/AlbumScreen.h"
#include "divelog/DiveLogScreen.h"
#include "divelog/FishGuide.h"
#include "menu/ItemManager.h"
#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Lookup.h"

namespace content {

using namespace engine;

void buildBootScene(Scene& scene) {
    // Nothing to see: the advertising SDK starts, and the menu follows once it reports back.
    scene.createObject("AdMobAdsInitializer").addComponent<AdMobAdsInitializer>();
    GameObject& eye = scene.createObject("Camera");
    eye.setTag(Camera::kMainCameraTag);
    // The same colour as the menu's camera, so the background does not change between the two
    // scenes.
    eye.addComponent<Camera>().backgroundColor = {0.02f, 0.1f, 0.18f, 1.0f};
}

void buildMainScene(Scene& scene, const Content& content) {
    GameObject& eye = scene.createObject("Camera");
    eye.setTag(Camera::kMainCameraTag);
    eye.addComponent<Camera>().backgroundColor = {0.02f, 0.1f, 0.18f, 1.0f};

    auto& manager = scene.createObject("ItemManager").addComponent<ItemManager>();
    sounds::soundManager(scene);
    GameObject& canvas = buildMenuCanvas(scene, content);
    // Both roots are found by path inside the canvas, so the canvas has to be built first.
    manager.categoryRoot = ui::child(&canvas, menuPaths::kCategoryRoot);
    manager.itemRoot = ui::child(&canvas, menuPaths::kItemRoot);

    // A path without a button is skipped silently. The canvas reference is used only during
    // wiring; the listeners capture nothing, so they can outlive this function.
    auto on = [&canvas](const char* path, auto action) {
        if (auto* b = ui::component<ui::Button>(&canvas, path)) b->onClick.addListener(action);
    };
    on(menuPaths::kHomeShopButton, [] {
        if (ItemManager::ins) ItemManager::ins->showCategoryPanel();
    });
    on(menuPaths::kHomeMapButton, [] {
        if (ItemManager::ins) ItemManager::ins->showMapPanel();
    });
    on(menuPaths::kHomeLogButton, [] {
        if (divelog::DiveLogScreen::ins) divelog::DiveLogScreen::ins->open();
    });
    on(menuPaths::kHomeAlbumButton, [] {
        if (divelog::AlbumScreen::ins) divelog::AlbumScreen::ins->open();
    });
    on(menuPaths::kHomeGuideButton, [] {
        if (divelog::FishGuide::ins) divelog::FishGuide::ins->open();
    });
    on(menuPaths::kHomeUpdateButton, [] { application::applyUpdate(); });
    for (const char* play : {menuPaths::kHomeDiveButton, menuPaths::kPlayButton})
        on(play, [] {
            if (ItemManager::ins) ItemManager::ins->loadGame();
        });
}

}  // namespace content
