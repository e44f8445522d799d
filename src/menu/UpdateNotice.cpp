#include "menu/UpdateNotice.h"

#include "platform/core/Application.h"

namespace menu {

void UpdateNotice::update() {
    if (button && button->activeSelf() != engine::application::updateReady())
        button->setActive(engine::application::updateReady());
}

}  // namespace menu
