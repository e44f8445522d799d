#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.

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
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { localRotation_ = normalized(q); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return engine::eulerAngles(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) { localRotation_ = euler(degrees); }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return engine::eulerAngles(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(euler(degrees)); }
    Vec3 lossyScale() const;
    void setPositionAndRotation(Vec3 world, Quat rotation);

    Vec3 forward() const { return engine::rotate(rotation(), axis::forward); }
    Vec3 right() const { return engine::rotate(rotation(), axis::right); }
    Vec3 up() const { return engine::rotate(rotation(), axis::up); }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;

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
    std::vector<Transform*>& siblings();

    Vec3 localPosition_{0.0f};
    Quat localRotation_ = identityQuat();
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
