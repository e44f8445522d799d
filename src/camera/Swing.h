#pragma once
// Moves a prop back and forth along one of its own axes until the dive ends.

#include <string>

#include "platform/core/Component.h"

class Swing : public engine::Behaviour {
public:
    float speed = 1.0f;
    int direction = 1;
    std::string axis = "x";
    float duration = 1.0f;  // seconds per leg

protected:
    void start() override;
    void update() override;

private:
    float swingTime = 0.0f;  // game time of the next reversal
};
