#pragma once
// A rigid body: what makes an object's colliders move under physics (dynamic) or push others while
// following its transform (kinematic). See ARCHITECTURE.md, Physics, for how bodies and transforms meet.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class btRigidBody;

namespace engine {

namespace detail {
class World;
struct BodyEntry;
}  // namespace detail

enum class ForceMode {
    Force,           // newtons, over the next step
    Acceleration,    // metres per second squared over the next step, whatever the mass
    Impulse,         // newton-seconds: an instant change of momentum
    VelocityChange,  // metres per second, at once, whatever the mass
};

enum class RigidbodyInterpolation {
    None,         // the transform shows the pose of the last step
    Interpolate,  // between the last two steps' poses, one step behind
    Extrapolate,  // the last step's pose carried forward by the velocity
};

enum class CollisionDetectionMode {
    Discrete,
    // The next three sweep the body between steps, so that a small fast body cannot pass through
    // thin geometry. A body made of one collider on its own object is swept; a compound one is not.
    Continuous,
    ContinuousDynamic,
    ContinuousSpeculative,
};

// Freezing axes: a frozen position axis keeps its coordinate, a frozen rotation axis (world axes)
// takes no turn about it.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<std::uint8_t>(a) & 0x3F);
}
constexpr bool any(RigidbodyConstraints c) {
    return c != RigidbodyConstraints::None;
}

class Rigidbody final : public Behaviour {
public:
    float mass() const { return mass_; }  // kilograms; kept above zero
    void setMass(float mass);
    // Linear and angular drag: each step the velocity is divided by (1 + drag × step).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);

    // A kinematic body follows its transform and is moved by nothing else; it pushes dynamic bodies.
    // A body made dynamic starts at rest.
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic);
    // Off: the body touches nothing and hears of nothing (casts still see its colliders).
    bool detectCollisions() const { return detectCollisions_; }
    void setDetectCollisions(bool detect);

    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints constraints);
    bool freezeRotation() const {
        return (constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
    }
    void setFreezeRotation(bool freeze);

    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void setInterpolation(RigidbodyInterpolation interpolation) { interpolation_ = interpolation; }
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetection_; }
    void setCollisionDetectionMode(CollisionDetectionMode mode);

    // Metres per second. A kinematic body reports the speed its transform moved at in the last step.
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 velocity);
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    // The pose physics holds for the body's object; between steps of an interpolated body it differs
    // from the transform.
    Vec3 position() const;
    Quat rotation() const;

    bool isSleeping() const;
    void wakeUp();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::World;
    void configChanged();       // rebuilt before the next step or cast
    btRigidBody* live() const;  // the Bullet body while it is built and current

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;

    // Held here while the body is not in a world, and handed to it when it goes in.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    // Pushes waiting for the next step (forces) or for the body to exist (angular impulses).
    Vec3 force_{0.0f};
    Vec3 torque_{0.0f};
    Vec3 angularImpulse_{0.0f};
    detail::BodyEntry* entry_ = nullptr;  // while it is in a physics world
};

}  // namespace engine
