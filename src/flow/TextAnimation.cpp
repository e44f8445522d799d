/*
 * Each frame compares the engine time with an end time set by awake or setDuration, and the two
 * flags choose between hiding, pulsing and fading the label.
 */
#include "flow/TextAnimation.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace engine;

void TextAnimation::awake() {
    endTime = static_cast<float>(time()) + length;
    text = getComponent<ui::RichText>();
}

void TextAnimation::setDuration(float dur, bool _animation) {
    if (!text) text = getComponent<ui::RichText>();
    animationEnabled = _animation;
    // Stored before activation, so that an awake run by it computes the same end time from length.
    length = dur;
    endTime = static_cast<float>(time()) + dur;
    if (text) text->setAlpha(1.0f);
    gameObject().setActive(true);
}

void TextAnimation::update() {
    if (!text) return;
    const auto now = static_cast<float>(time());
    if (!animationEnabled) {
        if (now > endTime) gameObject().setActive(false);
        return;
    }
    if (loop) {
        // A triangle wave: clear to opaque over one second and back over the next.
        if (now <= endTime) text->setAlpha(1.0f - std::fabs(std::fmod(now, 2.0f) - 1.0f));
        return;
    }
    if (now <= endTime) return;
    // Alpha drops by 1 a second, so a fade from opaque takes about one second.
    text->setAlpha(text->alpha() - deltaTime());
    if (text->alpha() < 0.01f) gameObject().setActive(false);
}
