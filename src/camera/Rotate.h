#pragma once
// Spins a prop at a constant rate about one of its own axes until the dive ends.

#include <string>

#include "platform/core/Component.h"

class Rotate : public engine::Behaviour {
public:
    float speed = 1.0f;  // 60 degrees a second at 1
    int direction = 1;   // -1 turns the other way
    std::string axis = "y";

protected:
    void update() override;
};
