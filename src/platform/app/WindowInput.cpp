/*
 * Turns SDL events into the engine's touches, keys, focus changes and pauses. Mouse and touch
 * positions are first converted to pixels using the sizes from the last setWindowSize call, so
 * those must be current before events are handled. The mouse and the touches draw finger numbers
 * from one pool, and each press keeps its number until it lifts. A set of away bits decides both
 * when the engine hears a pause and whether handle lets input through.
 */
#include "platform/app/WindowInput.h"

#include <set>

#include "platform/input/Input.h"

namespace engine::app {
namespace {

// Leaves `key` unset when it returns false, so the caller may read it only after true.
bool keyOf(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            key = Key::Back;
            return true;
        case SDLK_SPACE:
            key = Key::Space;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = Key::Enter;
            return true;
        case SDLK_F3:
            key = Key::F3;
            return true;
        case SDLK_F11:
            key = Key::F11;
            return true;
        case SDLK_F12:
            key = Key::F12;
            return true;
        default:
            return false;
    }
}

}  // namespace

void WindowInput::setWindowSize(Vec2 points, Vec2 pixels) {
    // The floor of 1 keeps mousePixels from dividing by zero when a window reports an empty size.
    points_ = glm::max(points, Vec2(1.0f));
    pixels_ = glm::max(pixels, Vec2(1.0f));
}

Vec2 WindowInput::mousePixels(int x, int y) const {
    const Vec2 scale = pixels_ / points_;
    // The middle of the pixel under the pointer, counted from the bottom.
    return {(static_cast<float>(x) + 0.5f) * scale.x, (points_.y - static_cast<float>(y) - 0.5f) * scale.y};
}

Vec2 WindowInput::touchPixels(float x, float y) const {
    // The position is already a fraction of the window, so only the pixel size matters: y = 0.25
    // in a window 1200 pixels high becomes 900.
    return {x * pixels_.x, (1.0f - y) * pixels_.y};
}

// Finds the lowest number not in use. With the mouse on 0 and a touch on 1 the next press gets 2;
// if the mouse lifts first, it gets 0 and the touch keeps 1.
int WindowInput::takeFinger() {
    std::set<int> used;
    if (mouseFinger_ >= 0) used.insert(mouseFinger_);
    for (const auto& [id, held] : touches_)
        used.insert(held.finger);
    int finger = 0;
    while (used.count(finger))
        ++finger;
    return finger;
}

void WindowInput::releaseAll() {
    if (mouseFinger_ >= 0) input::touchUp(mouseFinger_, mouseAt_);
    mouseFinger_ = -1;
    for (const auto& [id, held] : touches_)
        input::touchUp(held.finger, held.at);
    // Once forgotten here, a finger that really lifts later finds no entry in handle, so its touch
    // does not end twice.
    touches_.clear();
}

void WindowInput::setAway(Away reason, bool away, Engine* engine) {
    const unsigned before = away_;
    const unsigned bit = static_cast<unsigned>(reason);
    away_ = away ? (away_ | bit) : (away_ & ~bit);
    // Goes on only when the bits pass between none and some. Minimised (1) followed by Covered (2)
    // makes 3 and tells the engine nothing new; ending Minimised leaves 2, still paused, and
    // ending Covered gives 0 and resumes.
    if ((before == 0) == (away_ == 0)) return;
    if (away_ != 0) releaseAll();
    if (engine) engine->setApplicationPaused(away_ != 0);
}

std::string WindowInput::awayReasons() const {
    std::string text;
    // The names come out in this fixed order, whichever reason began first.
    for (const auto& [reason, name] :
         {std::pair{Away::Minimised, "minimised"}, std::pair{Away::Covered, "covered"},
          std::pair{Away::GraphicsLost, "graphics lost"}})
        if (away_ & static_cast<unsigned>(reason)) text += (text.empty() ? "" : ", ") + std::string(name);
    return text;
}

void WindowInput::handle(const SDL_Event& e, Engine* engine) {
    // Nobody can aim at a screen they cannot see: a touch or a key then (the back gesture under the
    // page's cover) would only reach the pause menu unseen and resume the dive beneath it.
    if (away() && e.type != SDL_WINDOWEVENT && e.type != SDL_APP_WILLENTERBACKGROUND &&
        e.type != SDL_APP_DIDENTERFOREGROUND)
        return;
    // Window and application events get this far even while away, since they are what ends the
    // Minimised reason.
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as touches; SDL's mouse copies of them would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                mouseFinger_ >= 0)
                break;
            mouseFinger_ = takeFinger();
            mouseAt_ = mousePixels(e.button.x, e.button.y);
            input::touchDown(mouseFinger_, mouseAt_);
            break;
        case SDL_MOUSEMOTION:
            // Without a held button there is no finger to move, so plain hovering sends nothing.
            if (e.motion.which == SDL_TOUCH_MOUSEID || mouseFinger_ < 0) break;
            mouseAt_ = mousePixels(e.motion.x, e.motion.y);
            input::touchMove(mouseFinger_, mouseAt_);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseFinger_ < 0)
                break;
            mouseAt_ = mousePixels(e.button.x, e.button.y);
            input::touchUp(mouseFinger_, mouseAt_);
            mouseFinger_ = -1;
            break;
        case SDL_FINGERDOWN: {
            // A second press for an id already down is dropped, so the finger number it holds is
            // not replaced and left pressed.
            if (touches_.count(e.tfinger.fingerId)) break;
            // The number is taken before the entry is added, otherwise the new entry would count
            // itself as in use.
            const Held held{takeFinger(), touchPixels(e.tfinger.x, e.tfinger.y)};
            touches_[e.tfinger.fingerId] = held;
            input::touchDown(held.finger, held.at);
            break;
        }
        case SDL_FINGERMOTION:
            if (auto it = touches_.find(e.tfinger.fingerId); it != touches_.end()) {
                it->second.at = touchPixels(e.tfinger.x, e.tfinger.y);
                input::touchMove(it->second.finger, it->second.at);
            }
            break;
        case SDL_FINGERUP:
            if (auto it = touches_.find(e.tfinger.fingerId); it != touches_.end()) {
                input::touchUp(it->second.finger, touchPixels(e.tfinger.x, e.tfinger.y));
                touches_.erase(it);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key;
            // Repeats are dropped, so a key held down is one press.
            if (e.key.repeat || !keyOf(e.key.keysym.sym, key)) break;
            e.type == SDL_KEYDOWN ? input::keyDown(key) : input::keyUp(key);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Losing focus lifts the fingers but sets no away reason, so later input is
                    // still handled.
                    releaseAll();
                    if (engine) engine->setApplicationFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (engine) engine->setApplicationFocus(true);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:  // the browser's page going out of sight
                    setAway(Away::Minimised, true, engine);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    setAway(Away::Minimised, false, engine);
                    break;
                default:
                    break;
            }
            break;
        // Shares its bit with minimising, so getting both events pauses the engine once.
        case SDL_APP_WILLENTERBACKGROUND:
            setAway(Away::Minimised, true, engine);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setAway(Away::Minimised, false, engine);
            break;
        default:
            break;
    }
}

}  // namespace engine::app
