/*
 * Passes collider edits on to the physics world. Setters store the value and, if it differs,
 * report the shape as changed; enabling and disabling add the collider to its world and remove it.
 * Without a world entry, an edit is only stored.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/World.h"

namespace engine {

void Collider::setTrigger(bool trigger) {
    change(isTrigger_, trigger);
}

void Collider::setCenter(Vec3 center) {
    change(center_, center);
}

Rigidbody* Collider::attachedRigidbody() const {
    return entry_ ? entry_->world->attachedBody(*this) : nullptr;
}

void Collider::shapeChanged() {
    // No entry means no world holds a shape to rebuild.
    if (entry_) entry_->world->shapeChanged(*this);
}

void Collider::onEnable() {
    // An object without a physics world leaves the collider unregistered.
    if (detail::World* world = detail::World::of(*this)) world->add(*this);
}

void Collider::onDisable() {
    if (entry_) entry_->world->remove(*this);
}

void BoxCollider::setSize(Vec3 size) {
    change(size_, size);
}

void SphereCollider::setRadius(float radius) {
    change(radius_, radius);
}

void CapsuleCollider::setRadius(float radius) {
    change(radius_, radius);
}

void CapsuleCollider::setHeight(float height) {
    change(height_, height);
}

void CapsuleCollider::setDirection(Axis direction) {
    change(direction_, direction);
}

// A floor's tree is built while the rest of its scene is made, before the world first asks for it.
MeshCollider::MeshCollider(std::shared_ptr<const CollisionMesh> mesh)
    : Collider(Kind::Mesh), mesh_(std::move(mesh)) {
    if (mesh_) detail::prefetchMeshTree(*mesh_);
}

void MeshCollider::setMesh(std::shared_ptr<const CollisionMesh> mesh) {
    // Unlike the other setters, this one does not compare first, so setting the same mesh again
    // still reports a change.
    mesh_ = std::move(mesh);
    if (mesh_) detail::prefetchMeshTree(*mesh_);
    shapeChanged();
}

}  // namespace engine
