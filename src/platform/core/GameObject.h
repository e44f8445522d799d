#pragma once
// A scene object: name, tag, layer, active flag, a Transform and components. The scene owns it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class Scene;

constexpr int kLayerCount = 32;

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);  // 0 to 31; anything else is refused with an error line

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // destroy() has been called and the object goes at the end of the frame.
    bool isDestroying() const { return destroying_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "a component derives from engine::Component");
        static_assert(!std::is_same_v<T, Transform>, "every object has its Transform already");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        if constexpr (requires { typename T::ListedAs; }) {
            static_assert(std::is_base_of_v<Behaviour, typename T::ListedAs>, "only behaviours are listed");
            static_cast<Behaviour&>(ref).listId_ = detail::listId<typename T::ListedAs>();
        }
        attach(std::move(component));
        return ref;
    }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Self first, then children depth-first in child order. Inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visitDepthFirst(includeInactive, [&](const GameObject& go) {
            found = go.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visitDepthFirst(includeInactive, [&](const GameObject& go) {
            for (T* t : go.getComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    // Self first, then each parent up to the root.
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = transform_; t; t = t->parent()) {
            const GameObject& go = t->gameObject();
            if (!includeInactive && !go.activeInHierarchy()) continue;
            if (T* c = go.getComponent<T>()) return c;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Visits this object and its descendants depth-first in child order until `visit` returns false.
    // Returns false when stopped early.
    bool visitDepthFirst(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

private:
    friend class Scene;
    friend class Transform;
    GameObject(Scene& scene, std::string name);
    void attach(std::unique_ptr<Component> component);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool removing_ = false;  // its destruction callbacks are running
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;  // the Transform first
    std::size_t storageIndex_ = 0;
    std::uint32_t preorder_ = 0;  // place in a depth-first walk of the scene, as last numbered
};

// ---- Component forwarders, here because they need GameObject ----
template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return gameObject_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent(bool includeInactive) const {
    return gameObject_->getComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::getComponents() const {
    return gameObject_->getComponents<T>();
}
template <class T>
std::vector<T*> Component::getComponentsInChildren(bool includeInactive) const {
    return gameObject_->getComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
