#pragma once
// The engine's debug log: info, warning and error lines to stderr, and to any capture a test holds.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Info, Warning, Error };

struct Line {
    Level level;
    std::string text;
};

void write(Level level, std::string_view text);
inline void info(std::string_view text) {
    write(Level::Info, text);
}
inline void warning(std::string_view text) {
    write(Level::Warning, text);
}
inline void error(std::string_view text) {
    write(Level::Error, text);
}

// Headless runs for bots may want a quiet stderr; captures still see every line.
void setStderrEnabled(bool enabled);

// Records every line written while it lives (tests read it). Captures may nest; each sees all lines.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<Line> lines() const;
    std::vector<std::string> texts(Level level) const;
    bool contains(std::string_view fragment) const;
    bool contains(Level level, std::string_view fragment) const;
    void clear();

private:
    friend void write(Level, std::string_view);
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace engine::log
