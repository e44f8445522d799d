#pragma once
// A rubber model's tremble: every physics tick its local pitch moves by up to a degree, kept between 0
// and 350 degrees; yaw and roll stay as authored.

#include "platform/core/Component.h"

class RubberAnimation : public engine::Behaviour {
protected:
    void fixedUpdate() override;
};
