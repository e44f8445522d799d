#pragma once
// The follow camera after a hit: on the diver's camera, it turns and moves the diver itself (which
// carries the camera) so the struck fish stays in view, drifts the diver sideways and lets it rise
// slowly, and half a metre below the surface hands over to the diver's own swim-up. A paused dive holds
// it still, and a finished one ends it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

class HelicopterCamera : public engine::Behaviour {
public:
    float lookAtHeight = 0.0f;  // the aim point above the target's origin
    int cameraIndex = 0;        // 2 applies wantedYaw
    float wantedRoll = 0.0f;    // degrees
    float wantedYaw = 0.0f;     // degrees, with cameraIndex 2
    // A fish lying this long within a metre of the diver without moving hands over to the swim-up: a
    // dead fish on the diver's spear tip would otherwise hold the diver down for good.
    float stillHandOverSeconds = 3.0f;

    // Follows `_target` from a tenth of a second on; none only clears the target.
    void setCameraTarget(engine::Transform* _target);

    engine::Transform* getTarget() const { return target.get(); }
    float getDistance() const { return distance; }
    float getRoll() const { return roll; }
    float getYaw() const { return yaw; }

protected:
    void start() override;
    void lateUpdate() override;

private:
    engine::Ref<engine::Transform> target;
    float distance = 0.0f;
    float roll = 0.0f;
    float yaw = 0.0f;
    engine::Vec3 lookAtVector{0.0f};
    float startTime = 0.0f;
    engine::Ref<engine::Transform> player;
    float nextFollowTime = 0.0f;
    // Where the close fish last moved to, and when.
    engine::Vec3 stillAt{0.0f};
    float stillSince = 0.0f;
};
