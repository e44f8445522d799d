/*
 * Holds a body's settings and motion, and passes changes to the Bullet body when one is built.
 * Some settings (gravity use, constraints, collision mode) are applied to the existing body; mass,
 * kinematic and detection changes mark it for a rebuild. While no current Bullet body exists,
 * velocities are read and written in the component, and the rebuild takes them from there. Forces
 * and torques pile up until the next step's sync hands them over and clears them.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/World.h"

namespace engine {
namespace {

btVector3 bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Kept in the component, and handed to a dynamic body that exists; a kinematic one makes its own.
void setMotion(Vec3& held, btRigidBody* body, void (btRigidBody::*apply)(const btVector3&), Vec3 v) {
    if (!finite(v)) return;
    held = v;
    // A kinematic body gets its speed from how its transform moves, so the value is only held.
    if (!body || body->isKinematicObject()) return;
    (body->*apply)(bt(v));
    // Setting zero does not wake a sleeping body, which is at rest already.
    if (v != Vec3(0.0f)) body->activate(true);
}

}  // namespace

void Rigidbody::setMass(float mass) {
    // The negated comparison also refuses NaN.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        log::error("mass " + std::to_string(mass) + " of '" + name() + "' is not above zero; kept " +
                   std::to_string(mass_));
        return;
    }
    if (mass_ == mass) return;
    mass_ = mass;
    configChanged();
}

void Rigidbody::setDrag(float drag) {
    drag_ = std::isfinite(drag) ? std::max(drag, 0.0f) : drag_;
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::isfinite(drag) ? std::max(drag, 0.0f) : angularDrag_;
}

void Rigidbody::setUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    if (entry_) entry_->world->applySettings(*this);
}

void Rigidbody::setKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    configChanged();
    // Comes after configChanged, which may copy the old body's velocity into these fields; in the
    // other order that copy could undo the reset.
    if (!kinematic) velocity_ = angularVelocity_ = Vec3(0.0f);
}

void Rigidbody::setDetectCollisions(bool detect) {
    if (detectCollisions_ == detect) return;
    detectCollisions_ = detect;
    configChanged();
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    if (constraints_ == constraints) return;
    constraints_ = constraints;
    if (entry_) entry_->world->applySettings(*this);
}

void Rigidbody::setFreezeRotation(bool freeze) {
    setConstraints(freeze ? constraints_ | RigidbodyConstraints::FreezeRotation
                          : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode mode) {
    if (collisionDetection_ == mode) return;
    collisionDetection_ = mode;
    if (entry_) entry_->world->applySettings(*this);
}

btRigidBody* Rigidbody::live() const {
    // Null also while a rebuild is pending, which sends callers to the held fields.
    return entry_ ? entry_->world->liveBody(*this) : nullptr;
}

void Rigidbody::configChanged() {
    if (entry_) entry_->world->rebuildLater(*this);
}

Vec3 Rigidbody::velocity() const {
    const btRigidBody* body = live();
    return body ? vec(body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vec3 velocity) {
    setMotion(velocity_, live(), &btRigidBody::setLinearVelocity, velocity);
}

Vec3 Rigidbody::angularVelocity() const {
    const btRigidBody* body = live();
    return body ? vec(body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 velocity) {
    setMotion(angularVelocity_, live(), &btRigidBody::setAngularVelocity, velocity);
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    // Nothing pushes a kinematic body.
    if (isKinematic_ || !finite(force)) return;
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            return;
        case ForceMode::Acceleration:
            // Stored as a force: 3 m/s² on a mass of 2 adds 6 newtons.
            force_ += force * mass_;
            return;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange:
            break;
    }
    // An impulse of 10 on a mass of 2 adds 5 m/s. It builds on velocity(), so several calls in one
    // frame add up.
    Vec3 change = mode == ForceMode::Impulse ? force / mass_ : force;
    setVelocity(velocity() + change);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (isKinematic_ || !finite(torque)) return;
    btRigidBody* body = live();
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            return;
        case ForceMode::Acceleration:
            if (body) {
                // An angular acceleration regardless of inertia: turn it back into a torque.
                btVector3 inverse = body->getInvInertiaDiagLocal();
                // Inertia is diagonal only in the body's own axes, so the vector is turned there,
                // divided by the inverse inertia and turned back. With an inverse of 0.5, an
                // acceleration of 3 becomes a torque of 6; an axis with inverse 0 cannot turn and
                // gets none.
                btMatrix3x3 toLocal = body->getWorldTransform().getBasis();
                btVector3 local = toLocal.transpose() * bt(torque);
                for (int i = 0; i < 3; ++i)
                    local[i] = inverse[i] > 0 ? local[i] / inverse[i] : 0;
                torque_ += vec(toLocal * local);
            } else {
                // Without a body there is no inertia to use, so one step's worth of speed is added
                // directly.
                angularVelocity_ += torque * Engine::kFixedDeltaTime;
            }
            return;
        case ForceMode::Impulse:
            if (body) {
                body->applyTorqueImpulse(bt(torque));
                body->activate(true);
            } else {
                // Kept until the rebuild, when the inertia that turns it into a speed is known.
                angularImpulse_ += torque;
            }
            return;
        case ForceMode::VelocityChange:
            setAngularVelocity(angularVelocity() + torque);
            return;
    }
}

Vec3 Rigidbody::position() const {
    return entry_ ? entry_->world->bodyPose(*this).position : transform().position();
}

Quat Rigidbody::rotation() const {
    return entry_ ? entry_->world->bodyPose(*this).rotation : transform().rotation();
}

bool Rigidbody::isSleeping() const {
    const btRigidBody* body = live();
    // A body not built yet counts as awake.
    return body && !body->isActive();
}

void Rigidbody::wakeUp() {
    if (btRigidBody* body = live()) body->activate(true);
}

void Rigidbody::onEnable() {
    if (detail::World* world = detail::World::of(*this)) world->add(*this);
}

void Rigidbody::onDisable() {
    if (entry_) entry_->world->remove(*this);
}

}  // namespace engine
