#pragma once
// A short random shake of a camera on demand and, driven every physics tick, a slow random sway.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class CameraShake : public engine::Behaviour {
public:
    void shakeCamera(float duration, float amount);
    void swayCamera();
    void shake();

    bool isShaking() const;

protected:
    void start() override;
    void update() override;

private:
    float shakeDuration = 0.0f;  // game time at which the shake ends
    float shakeAmount = 0.0f;
    engine::Quat defaultRotation = engine::identityQuat();
    engine::Vec3 swayRotation{0.0f};
    engine::Vec3 targetSwayRotation{0.0f};
    float swayTime = 0.0f;
    float swayFactor = 0.0f;
};
