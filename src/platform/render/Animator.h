#pragma once
// The swimming motion of a body: a wave that runs from head to tail along the mesh's z axis, played by
// the backend's vertex shaders on every mesh at or below this object. Game code sets the playback speed
// (a calm fish idles, a fleeing one beats its tail fast; 0 holds the pose).

#include "platform/core/Component.h"

namespace engine {

class Animator : public Behaviour {
public:
    float speed = 1.0f;
    float amplitude = 0.08f;      // sideways reach of the tail, as a share of the body's length
    float wavesPerSecond = 1.5f;  // tail beats a second at speed 1

    // Radians into the wave, advanced by the frame step × speed; wraps so it never loses precision.
    float phase() const { return phase_; }

protected:
    void update() override;

private:
    float phase_ = 0.0f;
};

}  // namespace engine
