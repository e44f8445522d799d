#pragma once
// Shows the rain effect in levels that have rain.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class CameraEffectScript : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> rainParticle;

    void setEffects();

protected:
    void start() override;
};
