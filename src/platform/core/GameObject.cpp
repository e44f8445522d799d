/*
 * Builds a scene object around its Transform, takes in further components and tells the scene when
 * layer, active state or behaviours change. The object owns its components, while the scene is
 * told of changes through scene_.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    auto transform = std::unique_ptr<Transform>(new Transform());
    transform->gameObject_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

// Components go before the object, in reverse order of adding, so each can still see its object.
GameObject::~GameObject() {
    // A vector's own destructor promises no order, hence the loop; the Transform, added first,
    // goes last.
    while (!components_.empty())
        components_.pop_back();
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        log::error("layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0 to 31; kept " +
                   std::to_string(layer_));
        return;
    }
    if (layer_ == layer) return;
    layer_ = layer;
    scene_->placementChanged();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    scene_->refreshActive(*this);
}

void GameObject::attach(std::unique_ptr<Component> component) {
    static std::uint64_t serials = 0;
    component->gameObject_ = this;
    // The counter is shared by all objects, so serials follow the order of attaching across
    // scenes. Owner and serial are set before the scene is handed the behaviour.
    component->serial_ = ++serials;
    Component* c = component.get();
    components_.push_back(std::move(component));
    if (auto* b = dynamic_cast<Behaviour*>(c)) scene_->registerBehaviour(*b);
}

bool GameObject::visitDepthFirst(bool includeInactive,
                                 const std::function<bool(const GameObject&)>& visit) const {
    // An inactive object hides its whole subtree, but returning true lets the walk go on with its
    // siblings.
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visit(*this)) return false;
    for (Transform* child : transform_->children()) {
        if (!child->gameObject().visitDepthFirst(includeInactive, visit)) return false;
    }
    return true;
}

}  // namespace engine
