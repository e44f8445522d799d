#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.
//
// The world pose is worked out from the parent chain once and kept until something above or at this
// transform changes: a change marks the transform and everything below it stale (stopping at what is
// stale already), and the next read works the chain out again in the same arithmetic as a fresh read,
// so cached and uncached poses are the same to the bit. Position, rotation, scale and the matrices are
// worked out each on its own, when asked for: a turning object that is only asked its rotation never
// builds a matrix. changeStamp() lets a system that mirrors
// transforms (the physics) skip the ones that have not moved since it last looked.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

enum class Space { Self, World };

class Transform final : public Component {
public:
    // ---- pose ----
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        invalidate();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = normalized(q);
        invalidate();
    }
    // For a caller that normalised q already, as normalized() does (a school, four fish at a time).
    void setNormalizedLocalRotation(Quat q) {
        localRotation_ = q;
        invalidate();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        invalidate();
    }
    Vec3 localEulerAngles() const { return engine::eulerAngles(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) {
        localRotation_ = euler(degrees);
        invalidate();
    }

    Vec3 position() const { return fresh(kPosition).position; }
    void setPosition(Vec3 world);
    Quat rotation() const { return fresh(kRotation).rotation; }
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return engine::eulerAngles(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(euler(degrees)); }
    Vec3 lossyScale() const { return fresh(kScale).scale; }
    void setPositionAndRotation(Vec3 world, Quat rotation);

    // A new value each time the world pose may have changed: read or set the pose, then the stamp, and
    // the pose is the same for as long as the stamp is, though nothing reads it in between.
    std::uint64_t changeStamp() const { return stamp_; }
    // A watched transform counts its changes in its scene's placementChanges(), so that a system
    // mirroring a few of many transforms (the physics' static colliders) can tell at once that none moved.
    void watch() { watched_ = true; }

    Vec3 forward() const { return engine::rotate(rotation(), axis::forward); }
    Vec3 right() const { return engine::rotate(rotation(), axis::right); }
    Vec3 up() const { return engine::rotate(rotation(), axis::up); }

    Mat4 localToWorldMatrix() const { return fresh(kMatrix).localToWorld; }
    Mat4 worldToLocalMatrix() const { return fresh(kInverse).worldToLocal; }

    // Points carry position, rotation and scale; directions carry rotation only; vectors rotation and scale.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const;
    Vec3 inverseTransformDirection(Vec3 world) const;
    Vec3 transformVector(Vec3 local) const;
    Vec3 inverseTransformVector(Vec3 world) const;

    // Turns forward towards the target, up towards worldUp. A target at the object's own position
    // leaves the rotation as it is.
    void lookAt(Vec3 worldTarget, Vec3 worldUp = axis::up);
    void lookAt(const Transform& target, Vec3 worldUp = axis::up) { lookAt(target.position(), worldUp); }
    void rotate(Vec3 eulerDegrees, Space relativeTo = Space::Self);
    void rotate(Vec3 axis, float degrees, Space relativeTo = Space::Self);
    void rotateAround(Vec3 worldPoint, Vec3 axis, float degrees);
    void translate(Vec3 offset, Space relativeTo = Space::Self);

    // ---- hierarchy ----
    Transform* parent() const { return parent_; }
    Transform& root();
    // keepWorldPose: the object stays where it is in the world; otherwise its local pose is kept and it
    // moves with the new parent. Refuses (with an error line) to make an object its own ancestor.
    bool setParent(Transform* newParent, bool keepWorldPose = true);
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by exact name, or a path "A/B" of them; inactive children are found too.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();

private:
    friend class GameObject;
    friend class Scene;
    Transform();
    std::vector<Transform*>& siblings();

    struct World {
        Mat4 localToWorld{1.0f};
        Mat4 worldToLocal{1.0f};
        Quat rotation = identityQuat();
        Vec3 position{0.0f};
        Vec3 scale{1.0f};
    };
    // The parts of the world pose, each stale or not.
    enum Part : std::uint8_t {
        kPosition = 1,
        kRotation = 2,
        kScale = 4,
        kMatrix = 8,
        kInverse = 16,
        kAll = 31
    };
    const World& fresh(Part part) const {
        if (stale_ & part) refresh(part);
        return world_;
    }
    void refresh(Part part) const;
    // The local pose that puts this transform at a world pose under its parent as it stands.
    Vec3 localPositionFor(Vec3 world) const;
    Quat localRotationFor(Quat world) const;
    // This transform and everything below it must work their world pose out again.
    void invalidate();

    Vec3 localPosition_{0.0f};
    Quat localRotation_ = identityQuat();
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable World world_;
    mutable std::uint8_t stale_ = kAll;  // the parts that must be worked out again
    // Every part is stale; then every part of every descendant is stale too, as a part is worked out
    // only after the same part (or the matrix) of the parent.
    mutable bool allStale_ = true;
    bool watched_ = false;
    std::uint64_t stamp_;
};

}  // namespace engine
