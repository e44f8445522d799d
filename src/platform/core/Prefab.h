#pragma once
// Object templates: a named factory of an object hierarchy. Instantiating one builds a fresh copy.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace engine {

struct Prefab {
    std::string name;
    // The template's own pose, used when an instance is made without one.
    Vec3 position{0.0f};
    Quat rotation = identityQuat();
    Vec3 scale{1.0f};
    // Fills the root (already named and posed) with components and children.
    std::function<void(GameObject& root)> build;
};

// At the template's own pose; under `parent` that pose is local to it. Every component of the copy is
// created only once the whole copy exists.
GameObject& instantiate(const Prefab& prefab, Transform* parent = nullptr);
// At a world pose.
GameObject& instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent = nullptr);

// The same, returning the root's component T (null, with an error line, when the template has none).
template <class T>
T* instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent = nullptr);
template <class T>
T* instantiate(const Prefab& prefab, Transform* parent = nullptr);

// Templates by name, for content that refers to them from data files.
class PrefabLibrary {
public:
    bool add(Prefab prefab);  // refuses (with an error line) a name given twice
    const Prefab* find(std::string_view name) const;

private:
    std::map<std::string, Prefab, std::less<>> prefabs_;
};
PrefabLibrary& prefabs();

namespace detail {
void reportMissingComponent(const Prefab& prefab, const char* component);
}

template <class T>
T* instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent) {
    T* c = instantiate(prefab, position, rotation, parent).template getComponent<T>();
    if (!c) detail::reportMissingComponent(prefab, typeid(T).name());
    return c;
}

template <class T>
T* instantiate(const Prefab& prefab, Transform* parent) {
    T* c = instantiate(prefab, parent).template getComponent<T>();
    if (!c) detail::reportMissingComponent(prefab, typeid(T).name());
    return c;
}

}  // namespace engine
