/*
 * Gives the menu's panels their shared opening state and closing: start() ties the close button to
 * close() and hides the panel, and the back key takes the same way out.
 */
#include "divelog/MenuPanel.h"

#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Lookup.h"

using namespace engine;

namespace divelog {

GameObject* MenuPanel::canvas() const {
    Transform* parent = gameObject().transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

void MenuPanel::start() {
    if (auto* back = ui::component<ui::Button>(canvas(), closeButtonPath()))
        back->onClick.addListener(*this, [this] { close(); });
    // Hidden directly and not through close(), so onClosed() does not run at the start.
    if (isOpen()) gameObject().setActive(false);
}

void MenuPanel::close() {
    onClosed();
    gameObject().setActive(false);
}

// The result tells the caller whether the key was used up here.
bool MenuPanel::OnBackKey() {
    if (!isOpen()) return false;
    close();
    return true;
}

}  // namespace divelog
