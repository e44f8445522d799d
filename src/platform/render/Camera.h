#pragma once
// A perspective camera. Cameras draw in increasing depth order; "main" is the first enabled camera
// tagged "MainCamera".

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Camera : public Behaviour {
public:
    using ListedAs = Camera;  // the scene keeps the live ones at hand: Scene::live<Camera>()

    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.05f;
    float farClip = 500.0f;
    float depth = 0.0f;
    bool clearColorBuffer = true;  // false: draw over what earlier cameras drew (depth is cleared)
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    // Layers this camera draws (bit per layer).
    std::uint32_t cullingMask = 0xffffffffu;

    static Camera* main();
    // Enabled cameras of the active scene in drawing order.
    static std::vector<Camera*> allInDrawOrder();

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
};

}  // namespace engine
