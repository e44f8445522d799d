#pragma once
// Rocks a boat about its pitch and roll axes.

#include "platform/core/Component.h"

class BoatSwing : public engine::Behaviour {
protected:
    void fixedUpdate() override;
};
