#include "content/models/SpearShaftModel.h"

#include "content/assets/Textures.h"
#include "content/models/Meshes.h"
#include "content/scenes/Layers.h"
#include "diver/SpearShaft.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace content {

using namespace engine;

Prefab spearShaftTemplate() {
    Prefab p;
    p.name = "SpearShaft";
    p.build = [](GameObject& root) {
        root.setLayer(kShaftLayer);
        auto& body = root.addComponent<Rigidbody>();
        body.setMass(kShaftMass);
        body.setUseGravity(false);  // a steel shaft sinks slowly; within its second of flight it flies flat
        body.setDrag(0.0f);
        body.setAngularDrag(5.0f);
        body.setFreezeRotation(true);  // it flies point first
        body.setCollisionDetectionMode(CollisionDetectionMode::Continuous);
        // Only the point touches anything, and the physics sweeps it between steps: what it meets first
        // (a fish's head or spine zone, or the body round them) is what the shot strikes. As thin as a
        // real rod, since a fish's zones are a few centimetres across.
        root.addComponent<CapsuleCollider>(0.006f, 0.08f, CapsuleCollider::Z);
        root.addComponent<SpearShaft>();

        auto part = [&root](const char* name, Vec3 at, MeshPtr mesh, Color color) -> GameObject& {
            GameObject& go = root.scene().createObject(name, &root.transform());
            go.setLayer(kShaftLayer);
            go.transform().setLocalPosition(at);
            if (mesh) {
                auto material = std::make_shared<Material>();
                material->setColor(color);
                material->setMainTexture(textures::library().gear);
                go.addComponent<MeshRenderer>(std::move(mesh), material);
            }
            return go;
        };
        const Color steel{0.22f, 0.24f, 0.28f, 1.0f}, bright{0.9f, 0.9f, 0.92f, 1.0f};
        // The shaft's origin is its point; the rod runs back from it. Drawn thicker than a real 7 mm rod
        // and dark against the bright water, so that it still shows a few metres out; the point of its tip
        // catches the light, and the notches for the wishbones sit near its back, behind the line's loop.
        part("Rod", {0, 0, -0.5f * kShaftLength}, meshes::rod(0.01f, kShaftLength), steel);
        part("Tip", {0, 0, 0.0f}, meshes::rod(0.012f, 0.08f, 0.0f), bright);
        part("Flopper", {0, 0.012f, -0.1f}, meshes::box({0.006f, 0.012f, 0.08f}), {0.35f, 0.36f, 0.4f, 1.0f});
        for (float notch : {0.25f, 0.32f})
            part(notch < 0.3f ? "RearNotch" : "FrontNotch", {0, 0, notch - kShaftLength},
                 meshes::rod(0.013f, 0.012f), bright);
        part("LineConnection", {0, 0, 0.05f - kShaftLength}, nullptr, {});
    };
    return p;
}

}  // namespace content
