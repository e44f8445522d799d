/*
 * Builds object hierarchies from templates and keeps a library of templates by name. Both
 * instantiate overloads share one helper, which makes the root, gives it the template's pose and
 * runs the template's factory.
 */
#include "platform/core/Prefab.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"

namespace engine {
namespace {

GameObject& build(const Prefab& prefab, Transform* parent, bool worldPose, Vec3 position, Quat rotation) {
    Scene& scene = parent ? parent->gameObject().scene() : activeScene();
    // Held until return, so the batch ends only after the children and the final pose are in
    // place.
    Scene::Batch batch(scene);
    GameObject& root = scene.createObject(prefab.name, parent);
    Transform& t = root.transform();
    t.setLocalPosition(prefab.position);
    t.setLocalRotation(prefab.rotation);
    t.setLocalScale(prefab.scale);
    if (prefab.build) prefab.build(root);
    // Comes last to override the template's position and rotation; its scale stays.
    if (worldPose) t.setPositionAndRotation(position, rotation);
    return root;
}

}  // namespace

GameObject& instantiate(const Prefab& prefab, Transform* parent) {
    return build(prefab, parent, false, {}, {});
}

GameObject& instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent) {
    return build(prefab, parent, true, position, rotation);
}

bool PrefabLibrary::add(Prefab prefab) {
    if (prefabs_.count(prefab.name)) {
        log::error("template '" + prefab.name + "' is defined twice; kept the first");
        return false;
    }
    // The key is a separate copy, so moving the prefab leaves it intact.
    std::string name = prefab.name;
    prefabs_.emplace(std::move(name), std::move(prefab));
    return true;
}

const Prefab* PrefabLibrary::find(std::string_view name) const {
    // The pointer outlasts later adds: map nodes do not move, and a duplicate never replaces an
    // entry.
    auto it = prefabs_.find(name);
    return it == prefabs_.end() ? nullptr : &it->second;
}

PrefabLibrary& prefabs() {
    static PrefabLibrary library;
    return library;
}

void detail::reportMissingComponent(const Prefab& prefab, const char* component) {
    log::error("template '" + prefab.name + "' has no " + demangle(component) + " on its root");
}

}  // namespace engine
