#pragma once
// The eyes of a fish model twitch a little, twice a second, so that a still fish does not look stuffed.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

class FishEyeController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> leftEye;
    engine::Ref<engine::GameObject> rightEye;

protected:
    void start() override;
    void fixedUpdate() override;

private:
    float nextUpdateTime = 0.0f;
    engine::Vec3 leftEyePosition{0.0f};
    engine::Vec3 rightEyePosition{0.0f};
};
