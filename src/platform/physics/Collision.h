#pragma once
// What a contact callback is told: the other side's collider, its object and body, where they touch,
// and how fast they met. Everything here lives only for the call.

#include <span>

#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};        // from the other collider towards this one
    float separation = 0.0f;  // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;      // the other side's collider that was touched
    GameObject* gameObject = nullptr;  // the object of that collider
    Rigidbody* rigidbody = nullptr;    // the body that collider belongs to; null for a static one
    Collider* thisCollider = nullptr;  // ours
    // Our velocity minus the other side's just before the step they met in.
    Vec3 relativeVelocity{0.0f};
    std::span<const ContactPoint> contacts;  // empty when the contact ends

    // The body's transform when the other side has one, else the collider's.
    Transform& transform() const { return rigidbody ? rigidbody->transform() : collider->transform(); }
};

}  // namespace engine
