#pragma once
// The command line of `apnea`.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::app {

struct WindowSize {
    int width = 1280;
    int height = 720;
};

struct Options {
    bool headless = false;
    std::string scene;  // empty: the default scene
    std::optional<std::int64_t> frames;
    std::optional<std::uint32_t> seed;
    float dt = 1.0f / 60.0f;  // headless frame step
    std::string prefsPath;
    std::string inputPath;             // a scripted-input file, empty for none
    std::string screenshotPath;        // windowed: render the frames, write the last one here, exit
    std::optional<WindowSize> size;    // windowed: the window's size in pixels (default 1280×720)
    std::string recordPath;            // windowed: write the run down here for a headless replay
    std::optional<float> renderScale;  // the 3D view's fixed scale of the screen, 0.25 to 1
    // The safe area's insets in window (CSS) pixels, left, top, right, bottom: a phone's notch and
    // gesture bar, simulated.
    std::optional<std::array<float, 4>> safeArea;
    // The bot plays dives headless; the soak plays many with the bot and random input and checks each.
    bool bot = false;
    bool table = false;                // the bot's fair-progression table of every site
    std::optional<std::int64_t> soak;  // number of dives
    std::optional<int> site;
    std::vector<std::string> gear;  // item codes to own and wear
    std::optional<float> xp;
    std::optional<int> coins;
    std::optional<int> dives;
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
    bool ok() const { return error.empty(); }
};

// `args` without the program name. Flags take their value as the next word or after '='; a later
// flag wins over an earlier one.
ParseResult parseFlags(const std::vector<std::string_view>& args);
std::string usage();

}  // namespace engine::app
