#pragma once
// One fish of an ambient school. Each frame it turns back towards the school's target when it has
// strayed past the school's boundary, now and then steers by its neighbours (keep together, keep
// apart, head for the goal, match their speed), and swims on along its own forward axis. It keeps to
// the water: at the floor or the surface it levels out instead of leaving.

#include <cstdint>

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

    float getSpeed() const { return speed; }
    bool isTurning() const { return turning; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    friend class ::GlobalFlock;
    // The school that made this fish, while it lives.
    GlobalFlock* school() const { return member_ >= 0 ? flock.get() : nullptr; }
    struct Pose {
        engine::Vec3 position;
        engine::Quat rotation;
    };
    // The fish's world pose as it stands, kept in pose_: what the fish itself last set, for as long as
    // its transform's stamp says nothing has moved it, or anything above it, since; else read afresh.
    const Pose& currentPose() {
        if (!posed_ || self_->changeStamp() != stamp_) readPose();
        return pose_;
    }
    void readPose();
    void setPose(engine::Vec3 position, engine::Quat rotation, bool turned);
    // Returns whether the fish turned.
    bool ApplyRules(GlobalFlock& school, engine::Vec3 position, engine::Vec3 goal, engine::Quat& heading,
                    float dt);
    void setSpeed(float value);
    // Turns `heading` by `fraction` of the way towards the heading along `direction`; no direction, no
    // turn. Returns whether it turned.
    static bool turnTowards(engine::Quat& heading, engine::Vec3 direction, float fraction);

    float speed = 0.0f;
    float neighborDistance = kNeighborDistance;
    bool turning = false;
    int member_ = -1;  // index in the school
    bool posed_ = false;
    Pose pose_{};
    std::uint64_t stamp_ = 0;            // the transform's, as the fish set it
    engine::Transform* self_ = nullptr;  // this fish's own, for the life of the component
    engine::Ref<engine::Animator> animator_;
};

}  // namespace schools
