#include "platform/app/InputScript.h"

#include "platform/ui/EventSystem.h"

namespace engine::app {

void ScriptedInput::play(InputScript script) {
    script_ = std::move(script);
    next_ = 0;
}

void ScriptedInput::sampleInput() {
    const double now = time();
    while (next_ < script_.events.size() && script_.events[next_].time <= now + 1e-6) {
        const InputEvent& e = script_.events[next_++];
        const Vec2 point = e.point * scale_;
        switch (e.kind) {
            case InputEvent::Kind::Down:
                input::touchDown(e.finger, point);
                break;
            case InputEvent::Kind::Move:
                input::touchMove(e.finger, point);
                break;
            case InputEvent::Kind::Up:
                input::touchUp(e.finger, point);
                break;
            case InputEvent::Kind::Tap:
                input::touchDown(0, point);
                input::touchUp(0, point);
                break;
            case InputEvent::Kind::Click:
                ui::click(activeScene(), e.path);
                break;
            case InputEvent::Kind::Key:
                input::keyDown(e.key);
                input::keyUp(e.key);
                break;
            case InputEvent::Kind::KeyDown:
                input::keyDown(e.key);
                break;
            case InputEvent::Kind::KeyUp:
                input::keyUp(e.key);
                break;
        }
    }
}

}  // namespace engine::app
