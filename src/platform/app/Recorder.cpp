/*
 * Writes a run to a text file as it happens. Opening writes the header and hooks a listener into
 * the input layer; from then on touches and keys arrive through that listener, while frames,
 * checks, resizes, pauses and focus changes come in as direct calls. Everything ends in one line
 * writer that does nothing while no file is open, so those calls are harmless before opening and
 * after closing.
 */
#include "platform/app/Recorder.h"

#include <cerrno>
#include <cstring>

#include "platform/app/InputScript.h"
#include "platform/input/Input.h"

namespace engine::app {
namespace {

// Seventeen significant digits bring a double back bit for bit, so an event's time compares on
// replay just as it did when recorded.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Nine digits are enough to restore a float exactly: 0.1f is written as 0.100000001.
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// A value's text on a line of its own: '#' would start a comment and a line break a new line.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '#' || c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

bool Recorder::open(const std::string& path, const RecordingHeader& header, std::string* error) {
    // Ends a recording already in progress, so its file is closed before the handle is
    // overwritten.
    close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        if (error) *error = "cannot write " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    path_ = path;
    line("# apnea recording: replay with  apnea --headless --input " + oneLine(path));
    line("version " + oneLine(header.version));
    line("data " + oneLine(header.data));
    line("seed " + std::to_string(header.seed));
    line("scene " + oneLine(header.scene));
    line("screen " + std::to_string(static_cast<int>(header.screen.x)) + " " +
         std::to_string(static_cast<int>(header.screen.y)));
    line("prefs " + oneLine(header.prefs));
    // The listener keeps a bare pointer to this recorder, so close() has to remove it before the
    // object goes away; the destructor sees to that.
    input::setListener([this](const input::FedEvent& e) {
        using Kind = input::FedEvent::Kind;
        const std::string at =
            std::to_string(e.finger) + " " + number(e.position.x) + " " + number(e.position.y);
        switch (e.kind) {
            case Kind::TouchDown:
                return timed("down " + at);
            case Kind::TouchMove:
                return timed("move " + at);
            case Kind::TouchUp:
                return timed("up " + at);
            case Kind::KeyDown:
                return timed(std::string("keydown ") + keyName(e.key));
            case Kind::KeyUp:
                return timed(std::string("keyup ") + keyName(e.key));
        }
    });
    return true;
}

Recorder::~Recorder() {
    close();
}

void Recorder::close() {
    if (!file_) return;
    input::setListener(nullptr);
    std::fclose(file_);
    file_ = nullptr;
}

void Recorder::line(const std::string& text) {
    if (!file_) return;
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
}

void Recorder::timed(const std::string& text) {
    const Engine* engine = Engine::current();
    // Stamps the line with the engine's game time, or 0 when there is no current engine.
    line(number(engine ? engine->time() : 0.0) + " " + text);
}

void Recorder::frame(float dt) {
    // Written out every frame: a run that crashes keeps its recording up to the crash.
    if (file_) std::fflush(file_);
    line("dt " + number(dt));
}

void Recorder::resized(Vec2 pixels) {
    // Fractions of a pixel are dropped: 1280.7 by 720 becomes "resize 1280 720".
    timed("resize " + std::to_string(static_cast<int>(pixels.x)) + " " +
          std::to_string(static_cast<int>(pixels.y)));
}

void Recorder::check(const std::string& text) {
    line("check " + oneLine(text));
}

void Recorder::applicationPaused(bool paused) {
    timed(paused ? "background" : "foreground");
}

void Recorder::applicationFocused(bool focused) {
    timed(focused ? "focus" : "blur");
}

}  // namespace engine::app
