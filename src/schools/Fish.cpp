/*
 * Enrols a fish with its school at start and withdraws it on destruction; in between the school
 * answers for its speed and turning, and a schoolless fish moves itself.
 */
#include "schools/Fish.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "schools/GlobalFlock.h"

using namespace engine;

namespace schools {

void Fish::start() {
    // Must come before join, which sets the animator's speed through it.
    animator_ = getComponentInChildren<Animator>();
    const float first = Random::range(0.5f, 1.5f) * averageSpeed;
    if (GlobalFlock* s = school()) {
        s->join(member_, first);
        return;
    }
    log::info("School fish '" + gameObject().name() + "' belongs to no school");
    speed = first;
    // At averageSpeed 2 and a draw of 1.5, speed is 3 and playback 1.5.
    if (animator_ && averageSpeed > 0.0f) animator_->speed = speed / averageSpeed;
}

float Fish::getSpeed() const {
    const GlobalFlock* s = school();
    // A school fish's own speed stays 0, since start returns before setting it.
    return s ? s->speedOf(member_) : speed;
}

bool Fish::isTurning() const {
    const GlobalFlock* s = school();
    return s && s->isTurning(member_);
}

void Fish::update() {
    if (school()) {
        Behaviour::update();  // no tick of its own from here on
        return;
    }
    transform().setPosition(transform().position() + transform().forward() * (deltaTime() * speed));
}

void Fish::onDestroy() {
    // Its slot is only marked absent, so other members' indexes stay valid.
    if (GlobalFlock* s = school()) s->leave(member_);
}

}  // namespace schools
