/*
 * Keeps the local pose as the stored truth and derives the world pose from it through the parents.
 * Setters write local values and then call invalidate(); reads go through fresh(), which calls
 * refresh() for a stale part. World-space setters first convert into the parent's space, so they
 * read the parent before they write. The hierarchy methods edit the list that siblings() picks,
 * the parent's children or the scene's roots, and tell the scene afterwards.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace engine {
namespace {
// Shared by all transforms and raised before use, so stamps start at 1 and a new one is larger
// than those handed out before.
std::uint64_t g_stamps = 0;
}  // namespace

Transform::Transform() : stamp_(++g_stamps) {}

void Transform::invalidate() {
    // A change made while nothing has read the pose since the last is a change all the same.
    stamp_ = ++g_stamps;
    // Stopping here makes a run of writes with no read between them cost one step each instead of
    // a walk of the subtree.
    if (allStale_) return;
    stale_ = kAll;
    allStale_ = true;
    // Reached only on the first change after a read, so a run of unread writes is reported to the
    // scene once.
    if (watched_) gameObject().scene().placementChanged();
    for (Transform* child : children_)
        child->invalidate();
}

// Works out one part and clears only its bit. The parent's part is asked for through fresh(), so
// the climb ends at the first ancestor that still has it.
void Transform::refresh(Part part) const {
    switch (part) {
        case kPosition:
            // Needs the parent's matrix but not this transform's own. Local (1,0,0) under an
            // unturned parent at (5,0,0) with scale 2 gives (7,0,0).
            world_.position = parent_
                                  ? Vec3(parent_->fresh(kMatrix).localToWorld * Vec4(localPosition_, 1.0f))
                                  : localPosition_;
            break;
        case kRotation:
            // Normalized at each level, so rounding does not pile up down a deep chain.
            world_.rotation = parent_
                                  ? normalized(multiply(parent_->fresh(kRotation).rotation, localRotation_))
                                  : localRotation_;
            break;
        case kScale:
            // Multiplied axis by axis without regard to rotation, so under a turned, unevenly
            // scaled parent it can differ from the scale inside the matrix.
            world_.scale = parent_ ? parent_->fresh(kScale).scale * localScale_ : localScale_;
            break;
        case kMatrix: {
            const Mat4 local = trs(localPosition_, localRotation_, localScale_);
            world_.localToWorld = parent_ ? parent_->fresh(kMatrix).localToWorld * local : local;
            break;
        }
        case kInverse:
            world_.worldToLocal = glm::inverse(fresh(kMatrix).localToWorld);
            break;
        case kAll:
            break;
    }
    // Reading only the rotation (2) takes a root's stale_ from 31 to 29. Clearing allStale_ lets
    // the next invalidate() walk down again.
    stale_ = static_cast<std::uint8_t>(stale_ & ~part);
    allStale_ = false;
}

// The reverse of the kPosition case: world (7,0,0) under a parent at (5,0,0) with scale 2 gives
// back (1,0,0).
Vec3 Transform::localPositionFor(Vec3 world) const {
    return parent_ ? parent_->inverseTransformPoint(world) : world;
}

// World is parent times local, so the parent's inverse goes on the left.
Quat Transform::localRotationFor(Quat world) const {
    return normalized(parent_ ? multiply(inverse(parent_->rotation()), world) : world);
}

void Transform::setPosition(Vec3 world) {
    localPosition_ = localPositionFor(world);
    invalidate();
}

void Transform::setRotation(Quat world) {
    localRotation_ = localRotationFor(world);
    invalidate();
}

// Both conversions depend on the parent alone, so neither disturbs the other and one invalidate()
// serves for both.
void Transform::setPositionAndRotation(Vec3 world, Quat worldRotation) {
    localPosition_ = localPositionFor(world);
    localRotation_ = localRotationFor(worldRotation);
    invalidate();
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}
Vec3 Transform::transformDirection(Vec3 local) const {
    return engine::rotate(rotation(), local);
}
Vec3 Transform::inverseTransformDirection(Vec3 world) const {
    return engine::rotate(inverse(rotation()), world);
}
// A w of 0 cancels the matrix's translation; the 1 used for points keeps it.
Vec3 Transform::transformVector(Vec3 local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 0.0f));
}
Vec3 Transform::inverseTransformVector(Vec3 world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 0.0f));
}

void Transform::lookAt(Vec3 worldTarget, Vec3 worldUp) {
    Vec3 direction = worldTarget - position();
    if (sqrMagnitude(direction) < kEpsilon * kEpsilon) return;
    setRotation(lookRotation(direction, worldUp));
}

void Transform::rotate(Vec3 eulerDegrees, Space relativeTo) {
    Quat turn = euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // A turn multiplied on the right acts about the object's own axes; on the left, as in the
        // other branch, about the world's.
        setLocalRotation(localRotation_ * turn);
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::rotate(Vec3 axisOfTurn, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self) {
        setLocalRotation(localRotation_ * angleAxis(degrees, axisOfTurn));
    } else {
        setRotation(angleAxis(degrees, axisOfTurn) * rotation());
    }
}

void Transform::rotateAround(Vec3 worldPoint, Vec3 axisOfTurn, float degrees) {
    Quat turn = angleAxis(degrees, axisOfTurn);
    // Moving first is harmless to the next line, as setPosition() leaves the rotation alone. Half
    // a turn about up through the origin takes (1,0,0) to (-1,0,0).
    setPosition(worldPoint + engine::rotate(turn, position() - worldPoint));
    setRotation(turn * rotation());
}

void Transform::translate(Vec3 offset, Space relativeTo) {
    // A Self offset is turned but not scaled, so its length is in world units.
    setPosition(position() + (relativeTo == Space::Self ? transformDirection(offset) : offset));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

// The walk starts at this transform, so it counts as its own child; setParent() relies on that to
// refuse parenting an object to itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

// Returns the live list chosen by parent_ at the time of the call, so the answer changes once
// parent_ does.
std::vector<Transform*>& Transform::siblings() {
    return parent_ ? parent_->children_ : gameObject().scene().roots_;
}

// All refusals come before the first change, so a false return leaves the hierarchy as it was.
// Asking for the present parent succeeds and does nothing.
bool Transform::setParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent_) return true;
    if (newParent && newParent->isChildOf(*this)) {
        log::error("'" + gameObject().name() + "' cannot become a child of its own descendant '" +
                   newParent->gameObject().name() + "'");
        return false;
    }
    if (gameObject().removing_ || (newParent && newParent->gameObject().removing_)) {
        log::error("'" + gameObject().name() +
                   "' cannot be moved while it or its new parent is being destroyed");
        return false;
    }
    if (newParent && &newParent->gameObject().scene() != &gameObject().scene()) {
        log::error("'" + gameObject().name() + "' cannot be parented into another scene");
        return false;
    }
    // Read before parent_ changes; afterwards these would be worked out under the new parent.
    Vec3 worldPosition = position();
    Quat worldRotation = rotation();
    Vec3 worldScale = lossyScale();

    // Bound while parent_ is still the old one; the siblings() call after the assignment gives the
    // new list.
    auto& from = siblings();
    from.erase(std::remove(from.begin(), from.end(), this), from.end());
    parent_ = newParent;
    siblings().push_back(this);
    invalidate();
    gameObject().scene().hierarchyChanged();

    if (keepWorldPose) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        for (int i = 0; i < 3; ++i) {
            // World scale 6 under a parent scale of 2 gives local 3. A parent scale of 0 cannot be
            // divided by, so the world value is stored as it is.
            localScale_[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
        }
        invalidate();
    }
    gameObject().scene().refreshActive(gameObject());
    return true;
}

// Takes the first child that matches at each level and does not go back to try a later one of the
// same name. An empty path gives null, and "A/" gives the same as "A".
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_) {
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

std::size_t Transform::siblingIndex() const {
    auto& list = const_cast<Transform*>(this)->siblings();
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

// The index counts places after this transform is taken out: in A, B, C, moving A to 2 gives B, C,
// A. Larger values are clamped to the end, which setAsLastSibling() uses by passing the full size.
void Transform::setSiblingIndex(std::size_t index) {
    auto& list = siblings();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
    gameObject().scene().orderChanged();
}

void Transform::setAsLastSibling() {
    setSiblingIndex(siblings().size());
}

}  // namespace engine
