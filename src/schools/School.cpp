/*
 * Assembles one school as a tree of scene objects and hands back the GlobalFlock on its root.
 * buildSchool creates the root, the fish folder, the target and whichever mover the settings
 * choose, then adds the flock and points it at the folder and target. No fish is made here: the
 * flock gets a prefab whose build function carries its own settings, mesh and material.
 */
#include "schools/School.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "schools/Fish.h"
#include "schools/GlobalFlock.h"
#include "schools/MoveFishSchool.h"
#include "schools/WaypointSystem.h"

using namespace engine;

namespace schools {

namespace {

// Takes on the parent's layer, so a chain of these calls passes one layer down the whole tree. The
// position is in world space, so nesting adds no offsets.
GameObject& childAt(Transform& parent, const std::string& name, Vec3 worldPosition) {
    GameObject& go = parent.gameObject().scene().createObject(name, &parent);
    go.setLayer(parent.gameObject().layer());
    go.transform().setPosition(worldPosition);
    return go;
}

}  // namespace

MaterialPtr schoolMaterial(const Material& shared, const SchoolSettings& settings) {
    // A copy, so recolouring it leaves the shared material and the other schools as they are.
    auto material = std::make_shared<Material>(shared);
    material->name = settings.name;
    material->setColor(settings.look.color);
    return material;
}

Prefab fishTemplate(const SchoolSettings& settings, MeshPtr mesh, MaterialPtr material, int layer) {
    Prefab p;
    p.name = settings.name + "Fish";
    // Captured by value because the function outlives this call. Each run copies the captured
    // pointers, so a school's fish share one mesh and one material.
    p.build = [settings, mesh = std::move(mesh), material = std::move(material), layer](GameObject& root) {
        root.setLayer(layer);
        auto& wave = root.addComponent<Animator>();
        wave.amplitude = settings.look.waveAmplitude;
        wave.wavesPerSecond = settings.look.wavesPerSecond;
        auto& fish = root.addComponent<Fish>();
        fish.averageSpeed = settings.averageSpeed;
        fish.performance = settings.performance;

        GameObject& body = root.scene().createObject("Body", &root.transform());
        body.setLayer(layer);
        body.transform().setLocalScale(axis::one * settings.look.size);
        auto& renderer = body.addComponent<MeshRenderer>(mesh, material);
        renderer.castShadows = false;
    };
    return p;
}

GlobalFlock& buildSchool(Transform& parent, const SchoolSettings& settings, MeshPtr mesh,
                         const Material& sharedMaterial) {
    Scene& scene = parent.gameObject().scene();
    // Everything exists and is configured before any of it wakes.
    Scene::Batch batch(scene);

    GameObject& root = childAt(parent, settings.name, settings.position);
    GameObject& fishFolder = childAt(root.transform(), "Fish", settings.position);
    Transform* target = nullptr;

    switch (settings.mover) {
        case SchoolMover::None:
            target = &childAt(root.transform(), "Target", settings.position).transform();
            break;
        case SchoolMover::Random: {
            GameObject& mover = childAt(root.transform(), "Mover", settings.position);
            // Under the mover, not beside it, so that moving the mover carries the target along.
            target = &childAt(mover.transform(), "Target", settings.position).transform();
            auto& move = mover.addComponent<MoveFishSchool>();
            move.moveRange = settings.moveRange;
            move.moveSpeed = settings.moveSpeed;
            move.positionChangeSpeed = settings.positionChangeSpeed;
            break;
        }
        case SchoolMover::Waypoints: {
            target = &childAt(root.transform(), "Target", settings.position).transform();
            // WaypointSystem swims forward while it turns at a limited rate, so a target facing
            // elsewhere would start with a wide swing. front() needs a list that is not empty.
            if (!settings.waypoints.empty())
                target->setRotation(lookRotation(settings.waypoints.front() - settings.position));
            // This folder holds waypoints only: WaypointSystem takes each active descendant as a
            // stop, so the target has to sit outside it.
            GameObject& loop = childAt(root.transform(), "Waypoints", settings.position);
            for (std::size_t i = 0; i < settings.waypoints.size(); ++i)
                childAt(loop.transform(), "Waypoint" + std::to_string(i + 1), settings.waypoints[i]);
            auto& waypoints = loop.addComponent<WaypointSystem>();
            waypoints.objectToMove = target;
            waypoints.moveSpeed = settings.waypointSpeed;
            waypoints.turnSpeed = settings.turnSpeed;
            break;
        }
    }

    // The batch lasts until the return, so these fields are set before the flock wakes.
    auto& flock = root.addComponent<GlobalFlock>();
    flock.fishTemplates.push_back(fishTemplate(
        settings, std::move(mesh), schoolMaterial(sharedMaterial, settings), parent.gameObject().layer()));
    flock.fishSchool = &fishFolder.transform();
    flock.target = target;
    flock.wanderSize = settings.wanderSize;
    flock.numFish = settings.numFish;
    flock.floorClearance = settings.floorClearance;
    flock.surfaceClearance = settings.surfaceClearance;
    return flock;
}

}  // namespace schools
