#include "platform/physics/Collider.h"

#include "platform/physics/World.h"

namespace engine {

void Collider::setTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(Vec3 center) {
    if (center_ == center) return;
    center_ = center;
    shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    return entry_ ? entry_->world->attachedBody(*this) : nullptr;
}

void Collider::shapeChanged() {
    if (entry_) entry_->world->shapeChanged(*this);
}

void Collider::onEnable() {
    if (detail::World* world = detail::World::of(*this)) world->add(*this);
}

void Collider::onDisable() {
    if (entry_) entry_->world->remove(*this);
}

void BoxCollider::setSize(Vec3 size) {
    if (size_ == size) return;
    size_ = size;
    shapeChanged();
}

void SphereCollider::setRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    if (height_ == height) return;
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(Axis direction) {
    if (direction_ == direction) return;
    direction_ = direction;
    shapeChanged();
}

void MeshCollider::setMesh(std::shared_ptr<const CollisionMesh> mesh) {
    mesh_ = std::move(mesh);
    shapeChanged();
}

}  // namespace engine
