#pragma once
// The sun: a directional light shining along its object's forward axis.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Light : public Behaviour {
public:
    Color color = Color::white();
    float intensity = 1.0f;
};

}  // namespace engine
