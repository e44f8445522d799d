#include "platform/app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "platform/core/FileRead.h"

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

bool readCoordinate(std::istringstream& in, float& out) {
    return readNumber(in, out) && std::fabs(out) <= InputScript::kMaxCoordinate;
}

bool readPoint(std::istringstream& in, Vec2& out) {
    return readCoordinate(in, out.x) && readCoordinate(in, out.y);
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
            if (!readNumber(in, finger) || finger < 0.0f || finger > static_cast<float>(kMaxFinger) ||
                finger != std::floor(finger) || !readPoint(in, e.point)) {
                fail("'" + verb + "' takes a finger number from 0 to " + std::to_string(kMaxFinger) +
                     " and a point within " + std::to_string(static_cast<int>(kMaxCoordinate)) +
                     " pixels of the corner: " + verb + " 0 400 300");
                return result;
            }
            e.finger = static_cast<int>(finger);
        } else if (verb == "tap") {
            e.kind = InputEvent::Kind::Tap;
            if (!readPoint(in, e.point)) {
                fail("'tap' takes a point within " + std::to_string(static_cast<int>(kMaxCoordinate)) +
                     " pixels of the corner: tap 960 540");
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
    const FileRead file = readRegularFile(path, kMaxBytes);
    if (!file.ok()) {
        Parsed p;
        p.error = "cannot read " + path +
                  (file.reason.empty() ? std::string(" (no such file)") : " (" + file.reason + ")");
        return p;
    }
    Parsed p = parse(file.bytes);
    if (!p.ok()) p.error = path + ": " + p.error;
    return p;
}

}  // namespace engine::app
