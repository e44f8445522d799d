/*
 * Picks cameras from the active scene's live list, by depth or by tag, and derives the view and
 * projection matrices from a camera's transform and lens fields.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine {

std::vector<Camera*> Camera::allInDrawOrder() {
    std::vector<Camera*> cameras = activeScene().live<Camera>();
    // Stable, so cameras of equal depth keep their order from the live list.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

Camera* Camera::main() {
    for (Camera* c : activeScene().live<Camera>())
        if (c->gameObject().compareTag(kMainCameraTag)) return c;
    return nullptr;
}

Mat4 Camera::viewMatrix() const {
    // Left-handed view: the camera looks down +z, so flip z into GL's right-handed eye space.
    const Mat4 world = trs(transform().position(), transform().rotation(), axis::one);
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

// An aspect of zero or below falls back to 1, since the projection divides by it.
Mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspective(fieldOfView * kDeg2Rad, aspect > 0.0f ? aspect : 1.0f, nearClip, farClip);
}

}  // namespace engine
