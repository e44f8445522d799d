#pragma once
// The sun: a directional light shining along its object's forward axis.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Light : public Behaviour {
public:
    using ListedAs = Light;  // the scene keeps the live ones at hand: Scene::live<Light>()

    Color color = Color::white();
    float intensity = 1.0f;
};

}  // namespace engine
