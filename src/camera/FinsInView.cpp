#include "camera/FinsInView.h"

#include <cmath>

#include "diver/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

using namespace engine;

void FinsInView::lateUpdate() {
    if (!eye) return;
    const PlayerController* diver = PlayerController::ins;
    // Head first on the way down the fins are behind the diver, out of any view.
    const bool headFirst = diver && diver->isDiving();
    if (worn) {
        for (Transform* pair : transform().children()) {
            Transform* same = worn->transform().find(pair->gameObject().name());
            pair->gameObject().setActive(!headFirst && same && same->gameObject().activeSelf());
        }
    }
    // The heading: where the view looks, levelled; looking straight down, where the top of the view is.
    const Transform& view = eye->transform();
    Vec3 ahead{view.forward().x, 0.0f, view.forward().z};
    if (length(ahead) < 0.2f) ahead = Vec3(view.up().x, 0.0f, view.up().z);
    const Quat heading = lookRotation(length(ahead) > 1e-4f ? normalized(ahead) : axis::forward);
    transform().setPosition(eye->transform().position() + heading * offset);
    // The blades point ahead and a little down, toes away from the diver.
    transform().setRotation(heading * angleAxis(180.0f, axis::up) * angleAxis(-25.0f, axis::right));

    const bool kicking =
        diver && ((diver->isDiving() && diver->isDuckDiveCompleted()) || diver->isSwimmingUp());
    if (kicking) kickPhase += deltaTime() * kicksPerSecond * 6.2831853f;
    const float swing = kicking ? kickDegrees * std::sin(kickPhase) : 0.0f;
    for (Transform* pair : transform().children()) {
        if (Transform* left = pair->find("LeftFin")) left->setLocalEulerAngles({swing, 0.0f, 0.0f});
        if (Transform* right = pair->find("RightFin")) right->setLocalEulerAngles({-swing, 0.0f, 0.0f});
    }
}
