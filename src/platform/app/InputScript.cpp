/*
 * Reads the text of an input script or a recording into an InputScript. load fetches the file
 * within a size limit and passes its bytes to parse, which takes one line at a time: first as a
 * header line without a time, then as a time followed by an action. Events end up sorted by time,
 * while frame steps and checks keep the order of the file. The first bad line ends the parse with
 * an error that names it, and the script is emptied so that no half-read one can be played.
 */
#include "platform/app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "platform/core/FileRead.h"

namespace engine::app {
namespace {

// One table serves both directions, parse looking up by name and keyName by key. The unknown-key
// message in parse lists the names by hand, so a new entry belongs there too.
const std::map<std::string, Key>& keyNames() {
    static const std::map<std::string, Key> names = {
        {"Escape", Key::Escape}, {"Back", Key::Back}, {"Space", Key::Space}, {"Enter", Key::Enter},
        {"F3", Key::F3},         {"F11", Key::F11},   {"F12", Key::F12}};
    return names;
}

}  // namespace

// Skipping "Back" means Key::Back comes out as "Escape", the same as a key missing from the table.
// The pointer stays valid after the call because the table is static.
const char* keyName(Key key) {
    for (const auto& [name, k] : keyNames())
        if (k == key && name != "Back") return name.c_str();
    return "Escape";
}

namespace {

// Takes the next word and requires all of it to be a number, so "12px" fails at the 'p'. A value
// too large for a float becomes infinite and is refused too.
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

// Returns what is left of the line with its ends trimmed and its inner spaces kept, so a value can
// be several words.
std::string restOf(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    const auto first = rest.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    rest.erase(0, first);
    // The '\r' is for files with Windows line ends. If nothing but '\r' is left, find_last_not_of
    // gives npos, and npos + 1 is 0, so the whole text is erased.
    rest.erase(rest.find_last_not_of(" \t\r") + 1);
    return rest;
}

// Comparing with floor refuses fractions such as 1280.5, so the floats hold whole pixels from 1 up
// to the limit.
bool readSize(std::istringstream& in, Vec2& out) {
    return readNumber(in, out.x) && readNumber(in, out.y) && out.x >= 1.0f && out.y >= 1.0f &&
           out.x == std::floor(out.x) && out.y == std::floor(out.y) && out.x <= InputScript::kMaxScreenSide &&
           out.y <= InputScript::kMaxScreenSide;
}

// The limit applies to both signs, so a point may lie somewhat off the screen.
bool readCoordinate(std::istringstream& in, float& out) {
    return readNumber(in, out) && std::fabs(out) <= InputScript::kMaxCoordinate;
}

bool readPoint(std::istringstream& in, Vec2& out) {
    return readCoordinate(in, out.x) && readCoordinate(in, out.y);
}

}  // namespace

InputScript::Parsed InputScript::parse(const std::string& text) {
    Parsed result;
    InputScript& script = result.script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Assigning a fresh script also drops the events, steps and checks of earlier good lines.
    // Callers must return after it, or later lines would fill the script again.
    auto fail = [&](const std::string& why) {
        result.error = "line " + std::to_string(number) + ": " + why;
        script = InputScript{};
    };
    // A recording's own lines, which have no time.
    auto header = [&](const std::string& word, std::istringstream& in) -> std::optional<bool> {
        // The answer has three states: nothing means the word is no header and should be read as a
        // time, false means fail was called, and true means the line is done.
        if (word == "version" || word == "data" || word == "scene" || word == "prefs" || word == "check") {
            std::string rest = restOf(in);
            // A check records the game's state text, which is empty outside a dive (the menu, a load).
            if (rest.empty() && word != "check") {
                fail("'" + word + "' needs a value");
                return false;
            }
            if (word == "version") script.version = rest;
            if (word == "data") script.data = rest;
            if (word == "scene") script.scene = rest;
            if (word == "prefs") script.prefs = rest;
            // A check is tied to the number of dt lines before it: one that follows two of them is
            // stored with 2.
            if (word == "check") script.checks.push_back({script.steps.size(), rest});
            return true;
        }
        if (word == "seed") {
            std::string value;
            in >> value;
            char* end = nullptr;
            const unsigned long long seed = std::strtoull(value.c_str(), &end, 10);
            // strtoull accepts a minus sign and wraps the value, hence the test for '-'. On
            // overflow it returns its largest value, which the upper limit refuses.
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
            if (!readNumber(in, dt) || dt < 0.0f || dt > InputScript::kMaxFrameStep) {
                fail("'dt' takes a frame's time step, 0 to 1 s");
                return false;
            }
            script.steps.push_back(dt);
        } else {
            return std::nullopt;
        }
        // Reached by seed, screen and dt; the text headers above have already taken the rest of
        // their line.
        std::string extra;
        if (in >> extra) {
            fail("unexpected '" + extra + "' after the " + word);
            return false;
        }
        return true;
    };
    while (std::getline(lines, line)) {
        ++number;
        // Comments are cut before anything is read, so a header's value ends at a '#' as well.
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
            // The finger is read as a float, so range and wholeness are settled before the cast to
            // int: "0.5" and "-1" both fail here.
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
            // The path is a single word. In "click Canvas/Dive Button" the second word is reported
            // as unexpected further down.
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
            // A missing name leaves the text empty, which is not in the table and so gets the same
            // error as an unknown key.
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
    // Lines may be written in any order of time. The sort must be stable, so that a down and an up
    // at the same second keep their order in the file.
    std::stable_sort(script.events.begin(), script.events.end(),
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
