#include "schools/Fish.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "schools/GlobalFlock.h"

using namespace engine;

namespace schools {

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

void Fish::turnTowards(Quat& heading, Vec3 direction, float fraction) {
    if (sqrMagnitude(direction) < 1e-10f) return;
    heading = slerp(heading, lookRotation(direction), fraction);
    transform().setRotation(heading);
}

void Fish::update() {
    Transform& t = transform();
    const float dt = deltaTime();
    GlobalFlock* school = this->school();
    const bool schooling = school && school->target;
    const Vec3 p = schooling ? school->beginTick(member_) : t.position();
    Quat heading = t.rotation();
    if (schooling) {
        const Vec3 goal = school->getGoal();
        turning = distance(p, goal) >= school->wanderSize;
        if (turning) {
            const Vec3 aim = goal + axis::up * static_cast<float>(Random::range(-2, 2));
            turnTowards(heading, school->getWater().keepInside(aim) - p,
                        Random::range(0.2f, 0.4f) * speed * dt);
        } else if (Random::range(0, performance + 1) == 0) {
            ApplyRules(*school, p, goal, heading, dt);
        }
    }

    Vec3 next = p + rotate(heading, Vec3(0.0f, 0.0f, dt * speed));
    if (school && !school->getWater().contains(next.y)) {
        // At the floor or the surface: swim along it, and the school's pull brings the fish back in.
        next = school->getWater().keepInside(next);
        Vec3 level = rotate(heading, axis::forward);
        level.y = 0.0f;
        if (sqrMagnitude(level) >= 1e-10f) t.setRotation(lookRotation(level));
    }
    t.setPosition(next);
    if (school) school->setPosition(member_, next);
}

void Fish::ApplyRules(GlobalFlock& school, Vec3 p, Vec3 goal, Quat& heading, float dt) {
    setSpeed(Random::range(0.5f, 1.5f) * averageSpeed);

    Vec3 centre = goal;
    Vec3 avoid(0.0f);
    float speedSum = 0.0f;
    int count = 0;
    const Vec3* positions = school.positions_.data();
    const float* speeds = school.speeds_.data();
    // Both searches sum through this one body, in school order, so they reach the same sums.
    school.forEachNeighbour(member_, p, neighborDistance, [&](int j) {
        const Vec3 other = positions[j];
        centre += other;
        speedSum += speeds[j];
        ++count;
        if (closerThan(p, other, kAvoidDistance)) avoid += p - other;
    });
    if (count == 0) return;

    setSpeed(speedSum / static_cast<float>(count));
    centre = centre / static_cast<float>(count) + (goal - p);
    turnTowards(heading, (centre + avoid) - p, Random::range(0.2f, 0.4f) * speed * dt);
}

void Fish::onDestroy() {
    if (GlobalFlock* s = school()) s->leave(member_);
}

}  // namespace schools
