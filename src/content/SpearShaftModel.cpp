#include "content/SpearShaftModel.h"

#include "content/Layers.h"
#include "content/Meshes.h"
#include "content/Textures.h"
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
        root.addComponent<CapsuleCollider>(0.02f, kShaftLength, CapsuleCollider::Z);
        root.addComponent<SpearShaft>();

        auto part = [&root](const char* name, Vec3 at, Vec3 size, Color color) -> GameObject& {
            GameObject& go = root.scene().createObject(name, &root.transform());
            go.setLayer(kShaftLayer);
            go.transform().setLocalPosition(at);
            if (size.x > 0.0f) {
                auto material = std::make_shared<Material>();
                material->setColor(color);
                material->setMainTexture(textures::library().gear);
                go.addComponent<MeshRenderer>(meshes::box(size), material);
            }
            return go;
        };
        const float half = 0.5f * kShaftLength;
        // Drawn thicker than a real 7 mm rod and dark against the bright water, so that it still shows a
        // few metres out; the tip catches the light.
        part("Rod", {0, 0, 0}, {0.02f, 0.02f, kShaftLength}, {0.22f, 0.24f, 0.28f, 1.0f});
        part("Tip", {0, 0, half + 0.03f}, {0.03f, 0.03f, 0.06f}, {0.9f, 0.9f, 0.92f, 1.0f});
        part("Flopper", {0, 0.012f, half - 0.08f}, {0.006f, 0.012f, 0.08f}, {0.35f, 0.36f, 0.4f, 1.0f});
        part("LineConnection", {0, 0, -half + 0.05f}, Vec3(0.0f), {});
    };
    return p;
}

}  // namespace content
