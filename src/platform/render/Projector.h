#pragma once
// A projector: paints its material onto whatever lies inside its frustum, along its object's forward
// axis (the caustic light on the sea floor). Render data; the backend draws it after the opaque scene.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace engine {

class Projector : public Behaviour {
public:
    using ListedAs = Projector;  // the scene keeps the live ones at hand: Scene::live<Projector>()

    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;
    float fieldOfView = 60.0f;  // vertical, degrees; perspective projectors only
    float aspectRatio = 1.0f;
    bool orthographic = false;
    float orthographicSize = 10.0f;  // half the height of an orthographic frustum, metres
    // Layers the projection leaves alone (bit per layer).
    std::uint32_t ignoreLayers = 0u;
    MaterialPtr material;
};

}  // namespace engine
