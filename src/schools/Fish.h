#pragma once
// One fish of an ambient school. Its school steers it (GlobalFlock): each frame it turns back towards
// the school's target when it has strayed past the school's boundary, now and then steers by its
// neighbours (keep together, keep apart, head for the goal, match their speed), and swims on along its
// own forward axis. It keeps to the water: at the floor or the surface it levels out instead of
// leaving. A fish of no school swims straight on at its speed.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"

class GlobalFlock;

namespace schools {

class Fish : public engine::Behaviour {
public:
    static constexpr float kNeighborDistance = 3.0f;
    static constexpr float kAvoidDistance = 0.75f;

    float averageSpeed = 1.0f;  // metres a second
    int performance = 0;        // the rules run once in performance + 1 frames on average
    engine::Ref<GlobalFlock> flock;

    float getSpeed() const;
    bool isTurning() const;

protected:
    void start() override;
    // Only a fish of no school ticks; its school steers the others with the rest of its members.
    void update() override;
    void onDestroy() override;

private:
    friend class ::GlobalFlock;
    // The school that made this fish, while it lives.
    GlobalFlock* school() const { return member_ >= 0 ? flock.get() : nullptr; }

    float speed = 0.0f;  // a fish of no school's own
    int member_ = -1;    // index in the school
    engine::Ref<engine::Animator> animator_;
};

}  // namespace schools
