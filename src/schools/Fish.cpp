#include "schools/Fish.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "schools/GlobalFlock.h"
#include "schools/Turn.h"

using namespace engine;

namespace schools {

void Fish::awake() {
    self_ = &transform();
}

void Fish::start() {
    animator_ = getComponentInChildren<Animator>();
    if (!school()) log::info("School fish '" + gameObject().name() + "' belongs to no school");
    setSpeed(Random::range(0.5f, 1.5f) * averageSpeed);
}

void Fish::setSpeed(float value) {
    speed = value;
    if (GlobalFlock* s = school()) s->setSpeed(member_, speed);
    // Faster fish beat their tails faster, and the school does not beat in step.
    if (animator_ && averageSpeed > 0.0f) animator_->speed = speed / averageSpeed;
}

bool Fish::turnTowards(Quat& heading, Vec3 direction, float fraction) {
    if (sqrMagnitude(direction) < 1e-10f) return false;
    heading = schools::turnedBy(heading, lookRotation(direction), fraction);
    return true;
}

void Fish::readPose() {
    pose_ = {self_->position(), self_->rotation()};
    posed_ = false;
}

void Fish::setPose(Vec3 position, Quat rotation, bool turned) {
    Transform& t = *self_;
    const Transform* parent = t.parent();
    // Under a school folder that is only moved, never turned or scaled, the local pose is the world
    // pose less the folder's position: no matrix to invert, no quaternion to undo.
    if (parent && parent->rotation() == identityQuat() && parent->lossyScale() == axis::one) {
        t.setLocalPosition(position - parent->position());
        if (turned) t.setLocalRotation(rotation);
    } else if (turned) {
        t.setPositionAndRotation(position, rotation);
    } else {
        t.setPosition(position);
    }
    stamp_ = t.changeStamp();
    pose_ = {position, rotation};
    posed_ = true;
}

void Fish::update() {
    const float dt = deltaTime();
    GlobalFlock* school = this->school();
    const bool schooling = school && school->target;
    // The school reads every member's pose at the first member's tick of a frame.
    const Vec3 p = schooling ? school->beginTick(member_) : currentPose().position;
    Quat heading = pose_.rotation;
    bool turned = false;
    if (schooling) {
        const Vec3 goal = school->getGoal();
        turning = distance(p, goal) >= school->wanderSize;
        if (turning) {
            const Vec3 aim = goal + axis::up * static_cast<float>(Random::range(-2, 2));
            turned = turnTowards(heading, school->getWater().keepInside(aim) - p,
                                 Random::range(0.2f, 0.4f) * speed * dt);
        } else if (Random::range(0, performance + 1) == 0) {
            turned = ApplyRules(*school, p, goal, heading, dt);
        }
    }

    Vec3 next = p + rotate(heading, Vec3(0.0f, 0.0f, dt * speed));
    if (school && !school->getWater().contains(next.y)) {
        // At the floor or the surface: swim along it, and the school's pull brings the fish back in.
        next = school->getWater().keepInside(next);
        Vec3 level = rotate(heading, axis::forward);
        level.y = 0.0f;
        if (sqrMagnitude(level) >= 1e-10f) {
            heading = lookRotation(level);
            turned = true;
        }
    }
    setPose(next, heading, turned);
    if (school) school->setPosition(member_, next);
}

bool Fish::ApplyRules(GlobalFlock& school, Vec3 p, Vec3 goal, Quat& heading, float dt) {
    setSpeed(Random::range(0.5f, 1.5f) * averageSpeed);

    const NeighbourSums sums = school.sumNeighbours(member_, p, neighborDistance, kAvoidDistance);
    if (sums.count == 0) return false;

    setSpeed(sums.speed / static_cast<float>(sums.count));
    const Vec3 centre = sums.centre / static_cast<float>(sums.count) + (goal - p);
    return turnTowards(heading, (centre + sums.avoid) - p, Random::range(0.2f, 0.4f) * speed * dt);
}

void Fish::onDestroy() {
    if (GlobalFlock* s = school()) s->leave(member_);
}

}  // namespace schools
