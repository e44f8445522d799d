#pragma once
// A speargun model under "SpeargunRoot": its rubbers, the resting shaft, the crosshair and the shafts it
// has fired. The diver shows, hides and aims the selected one.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Prefab.h"

class ItemInfo;
class CameraShake;
class SpearShaft;
namespace engine::ui {
class Image;
}

class Speargun : public engine::Behaviour {
public:
    const engine::Prefab* spearShaftTemplate = nullptr;
    engine::Ref<engine::ui::Image> crossHair;
    std::vector<engine::Ref<engine::GameObject>> rubbers;        // as they hang after a shot
    std::vector<engine::Ref<engine::GameObject>> loadedRubbers;  // stretched, ready
    engine::Color rubberColor{0.15f, 0.15f, 0.15f, 1.0f};
    int rubberCount = 2;  // 1 hides the first model of each list
    engine::Ref<engine::GameObject> dummySpearShaft;

    // The dive's one shot: a shaft on its line from "ShaftRoot", pushed by the depth-reduced power.
    void fire();
    float calculatePower();
    void rubbersLoaded();
    void rubbersFired();
    void setRubberColor();
    void showCrosshair();
    void hideCrosshair();
    void clearSpearShafts();
    void show();
    void hide();

    ItemInfo* getItemInfo() const { return itemInfo.get(); }
    float getPower() const { return power; }
    const std::vector<engine::Ref<SpearShaft>>& getSpearShafts() const { return spearShafts; }

protected:
    void start() override;
    void fixedUpdate() override;

private:
    float power = 0.0f;
    std::vector<engine::Ref<SpearShaft>> spearShafts;
    engine::Ref<ItemInfo> itemInfo;
    engine::Ref<CameraShake> cameraShake;
};
