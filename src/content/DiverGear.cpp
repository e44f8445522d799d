/*
 * Assembles the diver under the player object: controller, line, a second camera for the gun and
 * box-shaped models for the equipment entries. buildDiverGear makes one root per slot and passes
 * each entry to model or, for spearguns, to speargunModel, which also wires the parts it creates
 * into the Speargun component. Models of a slot share one place and start inactive. The player's
 * "Camera" child has to exist beforehand, because the eye height is read from it.
 */
#include "content/DiverGear.h"

#include "camera/CameraShake.h"
#include "content/DiveCanvas.h"
#include "content/Meshes.h"
#include "content/Textures.h"
#include "diver/ItemInfo.h"
#include "diver/PlayerController.h"
#include "diver/Slots.h"
#include "diver/Speargun.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Lookup.h"

namespace content {

using namespace engine;

namespace {

// The layer is copied from the parent once, here, so a parent must have its final layer before
// children are added to it.
GameObject& child(GameObject& parent, const std::string& name, Vec3 localPosition = Vec3(0.0f)) {
    GameObject& go = parent.scene().createObject(name);
    go.transform().setParent(&parent.transform(), false);
    go.transform().setLocalPosition(localPosition);
    go.setLayer(parent.layer());
    return go;
}

// Each call makes a new material, so tinting one part leaves the others alone; only the texture is
// shared.
MaterialPtr gearMaterial(Color color) {
    auto material = std::make_shared<Material>();
    material->setColor(color);
    material->setMainTexture(textures::library().gear);
    return material;
}

// The size goes into the mesh and not into the transform's scale, so a wishbone parented to a
// rubber isn't stretched with it.
GameObject& part(GameObject& parent, const std::string& name, Vec3 at, Vec3 size, Color color) {
    GameObject& go = child(parent, name, at);
    go.addComponent<MeshRenderer>(meshes::box(size), gearMaterial(color));
    return go;
}

// A model of a slot: an object with the slot's mark, its ItemInfo and a simple shape.
template <class Mark>
GameObject& model(GameObject& root, const ItemEntry& d, Vec3 at, Vec3 size) {
    GameObject& go = child(root, d.itemName, at);
    go.setActive(false);  // the diver shows the equipped one when it starts
    go.addComponent<Mark>();
    // Assigning through the ItemSettings reference copies only those settings from the entry and
    // leaves the rest of the component as constructed.
    static_cast<ItemSettings&>(go.addComponent<ItemInfo>()) = d;
    go.addComponent<MeshRenderer>(meshes::box(size), gearMaterial(d.model.color));
    return go;
}

void speargunModel(GameObject& root, const ItemEntry& d, ui::Image* crosshair) {
    // Held low and to the right, pointing along the view; the diver records this as the aiming pose.
    GameObject& gun = child(root, d.itemName, {0.16f, -0.2f, 0.35f});
    gun.setActive(false);
    static_cast<ItemSettings&>(gun.addComponent<ItemInfo>()) = d;
    const float length = d.length;
    part(gun, "Barrel", {0, 0, length * 0.5f}, {0.025f, 0.03f, length}, d.model.color);
    part(gun, "Handle", {0, -0.06f, 0.08f}, {0.03f, 0.12f, 0.04f}, d.model.color * 0.8f);
    child(gun, "ShaftRoot", {0, 0.025f, length});
    child(gun, "Muzzle", {0, 0.02f, length + 0.02f});
    GameObject& shaft = part(gun, "DummyShaft", {0, 0.025f, length * 0.55f}, {0.007f, 0.007f, length * 1.1f},
                             {0.75f, 0.75f, 0.78f, 1.0f});

    auto& speargun = gun.addComponent<Speargun>();
    speargun.crossHair = crosshair;
    speargun.rubberColor = d.model.rubberColor;
    speargun.rubberCount = d.model.rubbers;
    speargun.dummySpearShaft = &shaft;
    // One pass per side, left at -0.02 and right at 0.02. Two of each rubber are built whatever
    // rubberCount says.
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -0.02f : 0.02f;
        // Loaded: stretched back along the barrel to the wishbone on the shaft's notch.
        GameObject& loaded = part(gun, "LoadedRubber" + std::to_string(i + 1), {side, 0.02f, length * 0.6f},
                                  {0.008f, 0.008f, length * 0.75f}, d.model.rubberColor);
        // Cancelling the side offset centres the wishbone on the barrel. For a gun of length 1 it
        // sits at 0.6 - 0.37 = 0.23, close to the rear end of the rubber at 0.6 - 0.375 = 0.225.
        part(loaded, "Wishbone", {-side, 0.0f, -length * 0.37f}, {0.04f, 0.004f, 0.004f},
             {0.7f, 0.7f, 0.7f, 1.0f});
        // Released: hanging short from the muzzle.
        GameObject& hanging = part(gun, "Rubber" + std::to_string(i + 1), {side, -0.03f, length - 0.03f},
                                   {0.008f, 0.08f, 0.008f}, d.model.rubberColor);
        part(hanging, "Wishbone", {-side, -0.04f, 0.0f}, {0.04f, 0.004f, 0.004f}, {0.7f, 0.7f, 0.7f, 1.0f});
        // Both lists grow in the same pass, so an index means the same side in each.
        speargun.loadedRubbers.push_back(&loaded);
        speargun.rubbers.push_back(&hanging);
    }
}

}  // namespace

void buildDiverGear(GameObject& player, GameObject& canvas, const EquipmentData& equipment) {
    player.addComponent<PlayerController>();
    auto& line = player.addComponent<LineRenderer>();
    line.color = {0.9f, 0.9f, 0.85f, 0.9f};

    Transform* eye = player.transform().find("Camera");
    if (eye) {
        eye->gameObject().addComponent<CameraShake>();
        // The main camera leaves the gun to its own camera.
        if (auto* cam = eye->gameObject().getComponent<Camera>()) cam->cullingMask &= ~(1u << kSpeargunLayer);
    }
    // Read once while building: the gun and mask roots are siblings of the camera, so later camera
    // movement doesn't carry them along. Without a camera they sit relative to the player's
    // origin.
    const Vec3 eyeHeight = eye ? eye->localPosition() : Vec3(0.0f);

    ui::Image* crosshair = ui::component<ui::Image>(&canvas, divePaths::kCrosshair);

    GameObject& guns = child(player, "SpeargunRoot", eyeHeight);
    // Has to come before any child is created, as the gun camera and all gun parts inherit this
    // layer.
    guns.setLayer(kSpeargunLayer);
    GameObject& gunCamera = child(guns, "SpeargunCamera");
    auto& gunView = gunCamera.addComponent<Camera>();
    gunView.depth = 1.0f;
    // Keeps the picture already drawn, so the gun appears over the scene instead of replacing it.
    gunView.clearColorBuffer = false;
    gunView.cullingMask = 1u << kSpeargunLayer;
    gunView.nearClip = 0.01f;
    // Leaves ample room for the gun: with length 1 the shaft's tip is at about 0.35 + 1.1 = 1.45.
    gunView.farClip = 5.0f;
    gunView.fieldOfView = 65.0f;
    // This camera isn't a child of the main one, so it needs a shake component of its own.
    gunCamera.addComponent<CameraShake>();
    for (const ItemEntry& d : equipment.spearguns)
        speargunModel(guns, d, crosshair);

    GameObject& suits = child(player, "WetsuitRoot", {0, -0.5f, -0.4f});
    for (const ItemEntry& d : equipment.wetsuits)
        model<Wetsuit>(suits, d, {0, 0, 0}, {0.4f, 0.25f, 1.2f});
    GameObject& fins = child(player, "FinsRoot", {0, -0.6f, -1.3f});
    for (const ItemEntry& d : equipment.fins)
        model<Fins>(fins, d, {0, 0, 0}, {0.45f, 0.02f, d.length});
    GameObject& masks = child(player, "MaskRoot", eyeHeight + Vec3(0, 0.02f, 0.02f));
    for (const ItemEntry& d : equipment.masks)
        model<Mask>(masks, d, {0, 0, 0}, {0.18f, 0.08f, 0.03f});
    GameObject& belts = child(player, "WeightsRoot", {0, -0.55f, -0.2f});
    for (const ItemEntry& d : equipment.weights)
        model<Weights>(belts, d, {0, 0, 0}, {0.42f, 0.06f, 0.3f});
}

}  // namespace content
