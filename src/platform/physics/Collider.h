#pragma once
// Colliders: the shapes physics sees on an object. A body (Rigidbody) is made of the colliders on its
// own object and on children that have no body of their own; a collider with no body above it is static.
// Shapes scale with the object and follow its transform; size, centre and trigger changes take effect
// at the next physics step or cast.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Rigidbody;
namespace detail {
class World;
struct ColliderEntry;
}  // namespace detail

class Collider : public Behaviour {
public:
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind() const { return kind_; }

    // A trigger reports what enters and leaves it and pushes nothing.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    // The shape's middle in the object's own axes (it scales with the object).
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);

    // The body this collider is part of: the nearest Rigidbody on its object or above it. Null for a
    // static collider, and for one that is not in the physics world (inactive, disabled).
    Rigidbody* attachedRigidbody() const;

protected:
    explicit Collider(Kind kind) : kind_(kind) {}
    // A shape value changed: the shape is rebuilt before the next step or cast.
    void shapeChanged();
    template <class T>
    void change(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        shapeChanged();
    }
    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::World;
    Kind kind_;
    bool isTrigger_ = false;
    Vec3 center_{0.0f};
    detail::ColliderEntry* entry_ = nullptr;  // while it is in a physics world
};

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    explicit BoxCollider(Vec3 size, Vec3 center = Vec3(0.0f)) : Collider(Kind::Box), size_(size) {
        setCenter(center);
    }
    Vec3 size() const { return size_; }  // full edge lengths
    void setSize(Vec3 size);

private:
    Vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    explicit SphereCollider(float radius, Vec3 center = Vec3(0.0f))
        : Collider(Kind::Sphere), radius_(radius) {
        setCenter(center);
    }
    float radius() const { return radius_; }  // scaled by the largest of the object's scale factors
    void setRadius(float radius);

private:
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    enum Axis { X = 0, Y = 1, Z = 2 };
    CapsuleCollider() : Collider(Kind::Capsule) {}
    CapsuleCollider(float radius, float height, Axis direction = Y)
        : Collider(Kind::Capsule), radius_(radius), height_(height), direction_(direction) {}
    float radius() const { return radius_; }
    void setRadius(float radius);
    // End to end, caps included; never less than the diameter.
    float height() const { return height_; }
    void setHeight(float height);
    Axis direction() const { return direction_; }
    void setDirection(Axis direction);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis direction_ = Y;
};

// Triangles for a mesh collider: three vertex indices a triangle.
struct CollisionMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> triangles;
};

// Terrain and other fixed geometry. A triangle mesh has no inside, so it serves static colliders and
// kinematic bodies; on a dynamic body it is left out with an error line.
class MeshCollider final : public Collider {
public:
    MeshCollider() : Collider(Kind::Mesh) {}
    explicit MeshCollider(std::shared_ptr<const CollisionMesh> mesh);
    const std::shared_ptr<const CollisionMesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const CollisionMesh> mesh);

private:
    std::shared_ptr<const CollisionMesh> mesh_;
};

}  // namespace engine
