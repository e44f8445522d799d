#include "platform/app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace engine::app {
namespace {

const std::map<std::string, Key>& keyNames() {
    static const std::map<std::string, Key> names = {
        {"Escape", Key::Escape}, {"Back", Key::Back}, {"Space", Key::Space}, {"Enter", Key::Enter},
        {"F3", Key::F3},         {"F11", Key::F11},   {"F12", Key::F12}};
    return names;
}

}  // namespace

const char* keyName(Key key) {
    for (const auto& [name, k] : keyNames())
        if (k == key && name != "Back") return name.c_str();
    return "Escape";
}

namespace {

bool readNumber(std::istringstream& in, float& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Times are read as doubles: a recording's times are the engine's own, to the last bit.
bool readTime(const std::string& word, double& out) {
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return !word.empty() && end && *end == '\0' && std::isfinite(out) && out >= 0.0;
}

std::string restOf(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    const auto first = rest.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    rest.erase(0, first);
    rest.erase(rest.find_last_not_of(" \t\r") + 1);
    return rest;
}

bool readSize(std::istringstream& in, Vec2& out) {
    return readNumber(in, out.x) && readNumber(in, out.y) && out.x >= 1.0f && out.y >= 1.0f &&
           out.x == std::floor(out.x) && out.y == std::floor(out.y) && out.x <= 16384.0f && out.y <= 16384.0f;
}

}  // namespace

InputScript::Parsed InputScript::parse(const std::string& text) {
    Parsed result;
    InputScript& script = result.script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        result.error = "line " + std::to_string(number) + ": " + why;
        script = InputScript{};
    };
    // A recording's own lines, which have no time.
    auto header = [&](const std::string& word, std::istringstream& in) -> std::optional<bool> {
        if (word == "version" || word == "data" || word == "scene" || word == "prefs" || word == "check") {
            std::string rest = restOf(in);
            if (rest.empty()) {
                fail("'" + word + "' needs a value");
                return false;
            }
            if (word == "version") script.version = rest;
            if (word == "data") script.data = rest;
            if (word == "scene") script.scene = rest;
            if (word == "prefs") script.prefs = rest;
            if (word == "check") script.checks.push_back({script.steps.size(), rest});
            return true;
        }
        if (word == "seed") {
            std::string value;
            in >> value;
            char* end = nullptr;
            const unsigned long long seed = std::strtoull(value.c_str(), &end, 10);
            if (value.empty() || value[0] == '-' || *end != '\0' || seed > 0xffffffffULL) {
                fail("'seed' takes a 32-bit whole number, not '" + value + "'");
                return false;
            }
            script.seed = static_cast<std::uint32_t>(seed);
        } else if (word == "screen") {
            Vec2 size;
            if (!readSize(in, size)) {
                fail("'screen' takes a width and a height in whole pixels: screen 1280 720");
                return false;
            }
            script.screen = size;
        } else if (word == "dt") {
            float dt = 0.0f;
            if (!readNumber(in, dt) || dt < 0.0f || dt > 1.0f) {
                fail("'dt' takes a frame's time step, 0 to 1 s");
                return false;
            }
            script.steps.push_back(dt);
        } else {
            return std::nullopt;
        }
        std::string extra;
        if (in >> extra) {
            fail("unexpected '" + extra + "' after the " + word);
            return false;
        }
        return true;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        double time = 0.0;
        std::string word;
        if (!(in >> word)) continue;  // blank
        if (auto done = header(word, in)) {
            if (!*done) return result;
            continue;
        }
        if (!readTime(word, time)) {
            fail("a line starts with its time in seconds (0 or more), not '" + word + "'");
            return result;
        }
        std::string verb;
        if (!(in >> verb)) {
            fail("nothing to do at " + word + " s");
            return result;
        }
        InputEvent e;
        e.time = time;
        float finger = 0.0f;
        if (verb == "down" || verb == "move" || verb == "up") {
            e.kind = verb == "down"   ? InputEvent::Kind::Down
                     : verb == "move" ? InputEvent::Kind::Move
                                      : InputEvent::Kind::Up;
            if (!readNumber(in, finger) || finger < 0.0f || finger != std::floor(finger) ||
                !readNumber(in, e.point.x) || !readNumber(in, e.point.y)) {
                fail("'" + verb + "' takes a finger number and a point: " + verb + " 0 400 300");
                return result;
            }
            e.finger = static_cast<int>(finger);
        } else if (verb == "tap") {
            e.kind = InputEvent::Kind::Tap;
            if (!readNumber(in, e.point.x) || !readNumber(in, e.point.y)) {
                fail("'tap' takes a point: tap 960 540");
                return result;
            }
        } else if (verb == "click") {
            e.kind = InputEvent::Kind::Click;
            if (!(in >> e.path)) {
                fail("'click' takes a button path: click Canvas/DiveButton");
                return result;
            }
        } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
            e.kind = verb == "key"       ? InputEvent::Kind::Key
                     : verb == "keydown" ? InputEvent::Kind::KeyDown
                                         : InputEvent::Kind::KeyUp;
            std::string name;
            in >> name;
            auto it = keyNames().find(name);
            if (it == keyNames().end()) {
                fail("unknown key '" + name + "' (Escape, Back, Space, Enter, F3, F11, F12)");
                return result;
            }
            e.key = it->second;
        } else if (verb == "background" || verb == "foreground" || verb == "blur" || verb == "focus") {
            e.kind = verb == "background"   ? InputEvent::Kind::Background
                     : verb == "foreground" ? InputEvent::Kind::Foreground
                     : verb == "blur"       ? InputEvent::Kind::Blur
                                            : InputEvent::Kind::Focus;
        } else if (verb == "resize") {
            e.kind = InputEvent::Kind::Resize;
            if (!readSize(in, e.size)) {
                fail("'resize' takes a width and a height in whole pixels: resize 1280 720");
                return result;
            }
        } else {
            fail("unknown action '" + verb +
                 "' (down, move, up, tap, click, key, keydown, keyup, background, foreground, blur, focus, "
                 "resize)");
            return result;
        }
        std::string extra;
        if (in >> extra) {
            fail("unexpected '" + extra + "' after the " + verb);
            return result;
        }
        script.events.push_back(e);
    }
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    return result;
}

InputScript::Parsed InputScript::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Parsed p;
        p.error = "cannot read " + path;
        return p;
    }
    std::stringstream text;
    text << in.rdbuf();
    Parsed p = parse(text.str());
    if (!p.ok()) p.error = path + ": " + p.error;
    return p;
}

void ScriptedInput::play(InputScript script) {
    script_ = std::move(script);
    next_ = 0;
    nextBetween_ = 0;
    if (script_.screen) {
        reference_ = *script_.screen;
        setScreenSize(screen_);
    }
}

bool ScriptedInput::finished() const {
    if (next_ < script_.events.size()) return false;
    for (std::size_t i = nextBetween_; i < script_.events.size(); ++i)
        if (script_.events[i].betweenFrames()) return false;
    return true;
}

void ScriptedInput::frameStarting() {
    // Game time is still the last frame's: an event stamped with it happened after that frame, before
    // this one, as the window's own events do.
    const double now = Engine::current() ? Engine::current()->time() : 0.0;
    for (; nextBetween_ < script_.events.size() && script_.events[nextBetween_].time <= now + 1e-6;
         ++nextBetween_) {
        const InputEvent& e = script_.events[nextBetween_];
        if (!e.betweenFrames()) continue;
        Engine* engine = Engine::current();
        switch (e.kind) {
            case InputEvent::Kind::Background:
            case InputEvent::Kind::Foreground:
                if (engine) engine->setApplicationPaused(e.kind == InputEvent::Kind::Background);
                break;
            case InputEvent::Kind::Blur:
            case InputEvent::Kind::Focus:
                if (engine) engine->setApplicationFocus(e.kind == InputEvent::Kind::Focus);
                break;
            case InputEvent::Kind::Resize:
                // The script's points are in the new screen's pixels from here on.
                reference_ = e.size;
                setScreenSize(e.size);
                screen::setSize(static_cast<int>(e.size.x), static_cast<int>(e.size.y));
                ui::setScreenSize(e.size);
                break;
            default:
                break;
        }
    }
}

void ScriptedInput::sampleInput() {
    // The engine's own time, not its float copy: a recording's times are these to the last bit.
    const double now = Engine::current() ? Engine::current()->time() : 0.0;
    for (; next_ < script_.events.size() && script_.events[next_].time <= now + 1e-6; ++next_) {
        const InputEvent& e = script_.events[next_];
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
            default:  // played between frames
                break;
        }
    }
}

}  // namespace engine::app
