#include "content/models/DiverGear.h"

#include <algorithm>
#include <cmath>

#include "camera/CameraShake.h"
#include "camera/FinsInView.h"
#include "content/assets/Textures.h"
#include "content/models/Meshes.h"
#include "content/ui/DiveCanvas.h"
#include "diver/ItemInfo.h"
#include "diver/PlayerController.h"
#include "diver/RubberAnimation.h"
#include "diver/Slots.h"
#include "diver/Speargun.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/Image.h"
#include "platform/ui/Lookup.h"

namespace content {

using namespace engine;

namespace {

GameObject& child(GameObject& parent, const std::string& name, Vec3 localPosition = Vec3(0.0f)) {
    GameObject& go = parent.scene().createObject(name);
    go.transform().setParent(&parent.transform(), false);
    go.transform().setLocalPosition(localPosition);
    go.setLayer(parent.layer());
    return go;
}

MaterialPtr gearMaterial(Color color) {
    auto material = std::make_shared<Material>();
    material->setColor(color);
    material->setMainTexture(textures::library().gear);
    return material;
}

GameObject& part(GameObject& parent, const std::string& name, Vec3 at, Vec3 size, Color color) {
    GameObject& go = child(parent, name, at);
    go.addComponent<MeshRenderer>(meshes::box(size), gearMaterial(color));
    return go;
}

Color shaded(Color c, float factor) {
    return {std::min(1.0f, c.r * factor), std::min(1.0f, c.g * factor), std::min(1.0f, c.b * factor), c.a};
}

constexpr Color kSteel{0.75f, 0.75f, 0.78f, 1.0f};
constexpr Color kRubberBlack{0.12f, 0.12f, 0.13f, 1.0f};
constexpr Color kGlass{0.6f, 0.82f, 0.95f, 1.0f};

// A round part along z: `tip` 1 a plain rod, 0 a point.
GameObject& rodPart(GameObject& parent, const std::string& name, Vec3 at, float radius, float length,
                    Color color, float tip = 1.0f) {
    GameObject& go = child(parent, name, at);
    go.addComponent<MeshRenderer>(meshes::rod(radius, length, tip), gearMaterial(color));
    return go;
}

// A band gun: a round barrel, longer and stouter the bigger the gun, with a muzzle head where the
// rubbers are fixed, a pistol grip with its trigger and guard under the back, a butt behind it and, on
// the long guns, a line reel under the barrel; the shaft on its rail with its tip past the muzzle, the
// line from it to the gun, and the rubbers (one or two) stretched back to the shaft's notch on their
// wishbones, or hanging released from the muzzle.
void speargunShape(GameObject& gun, const ItemEntry& d) {
    const float length = d.length;
    const float stout = 0.013f + 0.01f * std::clamp((length - 0.6f) / 0.5f, 0.0f, 1.0f);
    const Color body = d.model.color, dark = shaded(d.model.color, 0.6f);
    GameObject& barrel = rodPart(gun, "Barrel", {0, 0, length * 0.5f}, stout, length, body);
    part(barrel, "Rail", {0, stout, 0}, {0.008f, 0.006f, length * 0.98f}, dark);
    GameObject& handle = part(gun, "Handle", {0, -0.065f, 0.07f}, {0.028f, 0.11f, 0.04f}, dark);
    handle.transform().setLocalEulerAngles({-15.0f, 0, 0});
    part(handle, "Trigger", {0, 0.035f, 0.032f}, {0.006f, 0.025f, 0.008f}, kSteel);
    part(handle, "TriggerGuard", {0, 0.012f, 0.05f}, {0.008f, 0.006f, 0.05f}, dark);
    part(gun, "Butt", {0, -0.005f, -0.03f}, {0.035f, 0.05f, 0.06f}, dark);
    part(gun, "MuzzleHead", {0, 0.0f, length + 0.015f}, {0.06f, 0.035f, 0.035f}, dark);
    if (length >= 0.85f) {
        GameObject& reel = rodPart(gun, "Reel", {0, -0.045f, 0.2f}, 0.028f, 0.018f, kRubberBlack);
        reel.transform().setLocalEulerAngles({0, 90.0f, 0});
    }
    child(gun, "ShaftRoot", {0, stout + 0.01f, length});
    child(gun, "Muzzle", {0, stout + 0.005f, length + 0.03f});
    GameObject& shaft =
        rodPart(gun, "DummyShaft", {0, stout + 0.008f, length * 0.55f}, 0.0035f, length * 1.1f, kSteel);
    rodPart(shaft, "Tip", {0, 0, length * 0.55f + 0.02f}, 0.0035f, 0.04f, kSteel, 0.0f);
    part(shaft, "Flopper", {0, 0.004f, length * 0.5f - 0.02f}, {0.002f, 0.002f, 0.05f}, kSteel);
    part(shaft, "Line", {0, -0.012f, 0.0f}, {0.0015f, 0.0015f, length * 1.05f}, {0.9f, 0.9f, 0.85f, 1.0f});
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -0.024f : 0.024f;
        // Loaded: stretched back along the barrel to the wishbone on the shaft's notch.
        GameObject& loaded =
            rodPart(gun, "LoadedRubber" + std::to_string(i + 1), {side, 0.018f, length * 0.6f}, 0.006f,
                    length * 0.75f, d.model.rubberColor);
        loaded.transform().setLocalEulerAngles({0, side < 0 ? -2.0f : 2.0f, 0});
        part(loaded, "Wishbone", {-side * 0.5f, 0.004f, -length * 0.37f}, {0.05f, 0.003f, 0.003f}, kSteel);
        // Released: hanging short from the muzzle.
        GameObject& hanging = part(gun, "Rubber" + std::to_string(i + 1), {side, -0.03f, length - 0.03f},
                                   {0.012f, 0.08f, 0.012f}, d.model.rubberColor);
        part(hanging, "Wishbone", {-side, -0.04f, 0.0f}, {0.05f, 0.003f, 0.003f}, kSteel);
    }
}

// Worn lying face down along the view, from the hood just behind the eye to the ankles.
void wetsuitShape(GameObject& suit, const ItemEntry& d) {
    const Color c = d.model.color;
    part(suit, "Hood", {0, 0.02f, 0.2f}, {0.2f, 0.2f, 0.2f}, c);
    part(suit, "Torso", {0, 0, -0.2f}, {0.36f, 0.2f, 0.6f}, c);
    // Lighter panels down the back and the sides, so that even a black suit shows its shape.
    const Color panel = engine::lerp(c, Color::white(), 0.35f);
    part(suit, "Stripe", {0, 0.101f, -0.18f}, {0.06f, 0.004f, 0.5f}, panel);
    for (float side : {-1.0f, 1.0f}) {
        const std::string name = side < 0 ? "Left" : "Right";
        part(suit, name + "Arm", {side * 0.26f, 0, -0.16f}, {0.1f, 0.1f, 0.5f}, c);
        part(suit, name + "Leg", {side * 0.1f, 0, -0.85f}, {0.14f, 0.13f, 0.7f}, c);
        part(suit, name + "Panel", {side * 0.181f, 0, -0.2f}, {0.004f, 0.12f, 0.5f}, panel);
        part(suit, name + "Cuff", {side * 0.26f, 0, 0.07f}, {0.104f, 0.104f, 0.04f}, panel);
    }
}

// A pair of long blades behind the feet, their foot pockets at the model's origin.
void finsShape(GameObject& fins, const ItemEntry& d) {
    const float blade = std::max(d.length, 0.2f);
    for (float side : {-1.0f, 1.0f}) {
        GameObject& fin = child(fins, side < 0 ? "LeftFin" : "RightFin", {side * 0.12f, 0, 0});
        part(fin, "FootPocket", {0, 0.01f, 0}, {0.11f, 0.07f, 0.24f}, kRubberBlack);
        part(fin, "Blade", {0, 0, -0.12f - blade * 0.5f}, {0.2f, 0.012f, blade}, d.model.color);
        for (float edge : {-1.0f, 1.0f})
            part(fin, edge < 0 ? "LeftRail" : "RightRail", {edge * 0.1f, 0.005f, -0.12f - blade * 0.45f},
                 {0.02f, 0.03f, blade * 0.9f}, kRubberBlack);
    }
}

// A frame round two lenses, a nose pocket below.
void maskShape(GameObject& mask, const ItemEntry& d) {
    const Color c = d.model.color;
    part(mask, "TopFrame", {0, 0.0325f, 0}, {0.18f, 0.015f, 0.03f}, c);
    part(mask, "BottomFrame", {0, -0.0325f, 0}, {0.18f, 0.015f, 0.03f}, c);
    part(mask, "LeftFrame", {-0.0825f, 0, 0}, {0.015f, 0.08f, 0.03f}, c);
    part(mask, "RightFrame", {0.0825f, 0, 0}, {0.015f, 0.08f, 0.03f}, c);
    part(mask, "Bridge", {0, 0, 0}, {0.016f, 0.05f, 0.03f}, c);
    part(mask, "Nose", {0, -0.03f, 0.004f}, {0.04f, 0.035f, 0.022f}, shaded(c, 1.3f));
    part(mask, "LeftLens", {-0.0415f, 0.002f, 0.012f}, {0.066f, 0.05f, 0.004f}, kGlass);
    part(mask, "RightLens", {0.0415f, 0.002f, 0.012f}, {0.066f, 0.05f, 0.004f}, kGlass);
}

// A strap round the waist with its buckle at the front and a lead block per kilogram.
void weightsShape(GameObject& belt, const ItemEntry& d) {
    const Color strap{0.1f, 0.1f, 0.12f, 1.0f};
    part(belt, "FrontStrap", {0, 0, 0.15f}, {0.42f, 0.05f, 0.012f}, strap);
    part(belt, "BackStrap", {0, 0, -0.15f}, {0.42f, 0.05f, 0.012f}, strap);
    part(belt, "LeftStrap", {-0.21f, 0, 0}, {0.012f, 0.05f, 0.3f}, strap);
    part(belt, "RightStrap", {0.21f, 0, 0}, {0.012f, 0.05f, 0.3f}, strap);
    part(belt, "Buckle", {0, 0, 0.162f}, {0.07f, 0.06f, 0.016f}, kSteel);
    // Slots either side of the buckle, filled from the middle out.
    constexpr float kSlots[] = {-0.075f, 0.075f, -0.135f, 0.135f, -0.19f, 0.19f};
    const int blocks = std::clamp(static_cast<int>(std::lround(d.weight)), 1, 6);
    for (int i = 0; i < blocks; ++i)
        part(belt, "Lead" + std::to_string(i + 1), {kSlots[i], 0, 0.172f}, {0.052f, 0.085f, 0.032f},
             d.model.color);
}

// A model of a slot: an object with the slot's mark, its ItemInfo and its shape.
template <class Mark>
GameObject& model(GameObject& root, const ItemEntry& d, GearSlot slot) {
    GameObject& go = child(root, d.itemName);
    go.setActive(false);  // the diver shows the equipped one when it starts
    go.addComponent<Mark>();
    static_cast<ItemSettings&>(go.addComponent<ItemInfo>()) = d;
    buildGearShape(go, slot, d);
    return go;
}

// Where the gun is held from the eye, and how far ahead its shaft's line crosses the view's middle.
constexpr Vec3 kGunHeld{0.16f, -0.2f, 0.35f};
constexpr float kSightedAt = 4.0f;

GameObject* found(GameObject& parent, const char* path) {
    Transform* t = parent.transform().find(path);
    return t ? &t->gameObject() : nullptr;
}

void speargunModel(GameObject& root, const ItemEntry& d, ui::Image* crosshair, const Prefab& shaft) {
    // Held low and to the right, and turned in a little so that the shaft's line crosses the middle of
    // the view, under the crosshair, at a fish's usual distance: a gun held parallel to the view would
    // put every shot a hand's breadth low and right of what the crosshair covers. The diver records
    // this as the aiming pose.
    GameObject& gun = child(root, d.itemName, kGunHeld);
    gun.setActive(false);
    static_cast<ItemSettings&>(gun.addComponent<ItemInfo>()) = d;
    buildGearShape(gun, GearSlot::Speargun, d);
    if (const GameObject* seat = found(gun, "ShaftRoot")) {
        const Vec3 crossing{0.0f, 0.0f, kSightedAt};
        Quat aim = identityQuat();
        for (int i = 0; i < 3; ++i)  // the seat swings with the gun: a few rounds settle it
            aim = lookRotation(crossing - (kGunHeld + rotate(aim, seat->transform().localPosition())));
        gun.transform().setLocalRotation(aim);
    }

    auto& speargun = gun.addComponent<Speargun>();
    speargun.crossHair = crosshair;
    speargun.spearShaftTemplate = &shaft;
    speargun.rubberColor = d.model.rubberColor;
    speargun.rubberCount = d.model.rubbers;
    speargun.dummySpearShaft = found(gun, "DummyShaft");
    for (const char* name : {"LoadedRubber1", "LoadedRubber2"})
        speargun.loadedRubbers.push_back(found(gun, name));
    for (const char* name : {"Rubber1", "Rubber2"}) {
        GameObject* hanging = found(gun, name);
        if (hanging) hanging->addComponent<RubberAnimation>();  // released rubbers tremble in the water
        speargun.rubbers.push_back(hanging);
    }
}

// How each slot is pictured: the eye's direction and the picture's up.
SnapshotView pictureView(GearSlot slot) {
    SnapshotView v;
    v.width = kGearPictureWidth;
    v.height = kGearPictureHeight;
    v.margin = 0.08f;
    switch (slot) {
        case GearSlot::Speargun:  // its right side, a little from above, raised towards the upper right
            v.viewDirection = normalized(Vec3(-1.0f, -0.35f, 0.0f));
            v.up = normalized(Vec3(0.0f, 1.0f, 0.35f));
            break;
        case GearSlot::Wetsuit:  // from above, head to the right, as if swimming
        case GearSlot::Fins:
            v.viewDirection = normalized(Vec3(0.15f, -1.0f, 0.1f));
            v.up = axis::left;
            break;
        case GearSlot::Mask:  // its front
            v.viewDirection = normalized(Vec3(0.25f, -0.3f, -1.0f));
            break;
        case GearSlot::Weights:  // its front, a little from above
            v.viewDirection = normalized(Vec3(0.15f, -0.2f, -1.0f));
            break;
    }
    v.lightDirection = normalized(v.viewDirection + Vec3(0.3f, -0.6f, 0.2f));
    return v;
}

}  // namespace

void buildGearShape(GameObject& model, GearSlot slot, const ItemEntry& item) {
    switch (slot) {
        case GearSlot::Speargun:
            speargunShape(model, item);
            break;
        case GearSlot::Wetsuit:
            wetsuitShape(model, item);
            break;
        case GearSlot::Fins:
            finsShape(model, item);
            break;
        case GearSlot::Mask:
            maskShape(model, item);
            break;
        case GearSlot::Weights:
            weightsShape(model, item);
            break;
    }
}

TexturePtr gearPicture(Scene& scene, GearSlot slot, const ItemEntry& item) {
    GameObject& model = scene.createObject("GearPicture");
    buildGearShape(model, slot, item);
    // A loaded gun, as the diver first holds it.
    for (const char* name : {"Rubber1", "Rubber2"})
        ui::show(&model, name, false);
    if (slot == GearSlot::Speargun && item.model.rubbers == 1) ui::show(&model, "LoadedRubber1", false);
    std::vector<SnapshotPart> parts = snapshotParts(model);
    model.setActive(false);
    engine::destroy(&model);
    return lazySnapshot(std::move(parts), pictureView(slot), "gear/" + item.itemCode);
}

void buildDiverGear(GameObject& player, GameObject& canvas, const EquipmentData& equipment,
                    const Prefab& shaft) {
    player.addComponent<PlayerController>();
    auto& line = player.addComponent<LineRenderer>();
    line.color = {0.9f, 0.9f, 0.85f, 0.9f};

    Transform* eye = player.transform().find("Camera");
    if (eye) {
        eye->gameObject().addComponent<CameraShake>();
        // The main camera leaves the gun to its own camera, and sees nothing of what the diver wears.
        if (auto* cam = eye->gameObject().getComponent<Camera>())
            cam->cullingMask &= ~((1u << kSpeargunLayer) | (1u << kWornLayer));
    }
    const Vec3 eyeHeight = eye ? eye->localPosition() : Vec3(0.0f);

    ui::Image* crosshair = ui::component<ui::Image>(&canvas, divePaths::kCrosshair);

    GameObject& guns = child(player, "SpeargunRoot", eyeHeight);
    guns.setLayer(kSpeargunLayer);
    GameObject& gunCamera = child(guns, "SpeargunCamera");
    auto& gunView = gunCamera.addComponent<Camera>();
    gunView.depth = 1.0f;
    gunView.clearColorBuffer = false;
    gunView.cullingMask = 1u << kSpeargunLayer;
    gunView.nearClip = 0.01f;
    gunView.farClip = 5.0f;
    gunView.fieldOfView = 65.0f;
    gunCamera.addComponent<CameraShake>();
    for (const ItemEntry& d : equipment.spearguns)
        speargunModel(guns, d, crosshair, shaft);
    // A shaft takes nothing from the water volume, the schools or what the diver holds and wears.
    for (int layer : {kWaterLayer, kSchoolLayer, kSpeargunLayer, kWornLayer})
        physics::ignoreLayerCollision(kShaftLayer, layer);

    auto worn = [&player](const char* name, Vec3 at) -> GameObject& {
        GameObject& root = child(player, name, at);
        root.setLayer(kWornLayer);
        return root;
    };
    GameObject& suits = worn("WetsuitRoot", {0, -0.5f, -0.4f});
    for (const ItemEntry& d : equipment.wetsuits)
        model<Wetsuit>(suits, d, GearSlot::Wetsuit);
    GameObject& fins = worn("FinsRoot", {0, -0.6f, -1.3f});
    for (const ItemEntry& d : equipment.fins)
        model<Fins>(fins, d, GearSlot::Fins);
    // The pair the diver sees looking down: a copy of each, drawn by the speargun's camera.
    GameObject& seen = child(player, "FinsInView");
    seen.setLayer(kSpeargunLayer);
    for (const ItemEntry& d : equipment.fins)
        buildGearShape(child(seen, d.itemName), GearSlot::Fins, d);
    auto& view = seen.addComponent<FinsInView>();
    view.worn = &fins;
    if (eye) view.eye = &eye->gameObject();
    GameObject& masks = worn("MaskRoot", eyeHeight + Vec3(0, 0.02f, 0.02f));
    for (const ItemEntry& d : equipment.masks)
        model<Mask>(masks, d, GearSlot::Mask);
    GameObject& belts = worn("WeightsRoot", {0, -0.55f, -0.2f});
    for (const ItemEntry& d : equipment.weights)
        model<Weights>(belts, d, GearSlot::Weights);
}

}  // namespace content
