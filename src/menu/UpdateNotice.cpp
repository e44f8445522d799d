/*
 * Compares two optional objects with the update flag on each update and switches only those that
 * differ from it.
 */
#include "menu/UpdateNotice.h"

#include "platform/core/Application.h"

namespace menu {

void UpdateNotice::update() {
    const bool ready = engine::application::updateReady();
    if (button && button->activeSelf() != ready) button->setActive(ready);
    if (stepsAside && stepsAside->activeSelf() == ready) stepsAside->setActive(!ready);
}

}  // namespace menu
