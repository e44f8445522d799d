#pragma once
// The home screen's "New version — tap to update": shown once a new build of the game has been
// downloaded and waits to take over. It lives only on the home screen, so it never shows in a dive; the
// tap reloads into the new build (the save is kept, being written as it changes).

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace menu {

class UpdateNotice : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> button;      // hidden until a new build waits
    engine::Ref<engine::GameObject> stepsAside;  // what the button stands in place of while shown

protected:
    void update() override;
};

}  // namespace menu
