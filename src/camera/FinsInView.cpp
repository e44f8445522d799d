#include "camera/FinsInView.h"

#include "diver/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

using namespace engine;

void FinsInView::lateUpdate() {
    if (!eye) return;
    const PlayerController* diver = PlayerController::ins;
    // Only floating at the surface can the diver see its fins: from the duck dive on, head first, lying
    // face down on the floor or swimming up, they are behind it.
    const bool atTheSurface =
        !diver || (!diver->isDiving() && !diver->isUnderWater() && !diver->isSwimmingUp());
    if (worn) {
        for (Transform* pair : transform().children()) {
            Transform* same = worn->transform().find(pair->gameObject().name());
            pair->gameObject().setActive(atTheSurface && same && same->gameObject().activeSelf());
        }
    }
    // The heading: where the view looks, levelled; looking straight down, where the top of the view is.
    const Transform& view = eye->transform();
    Vec3 ahead{view.forward().x, 0.0f, view.forward().z};
    if (length(ahead) < 0.2f) ahead = Vec3(view.up().x, 0.0f, view.up().z);
    const Quat heading = lookRotation(length(ahead) > 1e-4f ? normalized(ahead) : axis::forward);
    transform().setPosition(eye->transform().position() + heading * offset);
    // The blades point back and a little down, toes away from the diver.
    transform().setRotation(heading * angleAxis(25.0f, axis::right));
}
