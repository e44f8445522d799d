#include "platform/app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/ui/EventSystem.h"

namespace engine::app {
namespace {

const std::map<std::string, Key>& keyNames() {
    static const std::map<std::string, Key> names = {
        {"Escape", Key::Escape}, {"Back", Key::Back}, {"Space", Key::Space}, {"Enter", Key::Enter},
        {"F3", Key::F3},         {"F11", Key::F11},   {"F12", Key::F12}};
    return names;
}

bool readNumber(std::istringstream& in, float& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

}  // namespace

InputScript::Parsed InputScript::parse(const std::string& text) {
    Parsed result;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        result.error = "line " + std::to_string(number) + ": " + why;
        result.script.events.clear();
    };
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        float time = 0.0f;
        std::string word;
        if (!(in >> word)) continue;  // blank
        std::istringstream timeText(word);
        if (!readNumber(timeText, time) || time < 0.0f) {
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
        } else {
            fail("unknown action '" + verb + "' (down, move, up, tap, click, key, keydown, keyup)");
            return result;
        }
        std::string extra;
        if (in >> extra) {
            fail("unexpected '" + extra + "' after the " + verb);
            return result;
        }
        result.script.events.push_back(e);
    }
    std::stable_sort(result.script.events.begin(), result.script.events.end(),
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
