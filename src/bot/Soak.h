#pragma once
// `apnea --headless --soak N`: N seeded dives across every site, most played by the bot and the rest by
// random input (taps anywhere, joystick drags, the back key, the application sent to the background and
// back, whatever windows and scenes that opens), checking the game after every dive: coins never below
// zero, experience within [1, 50], at most one shot a dive, the preferences file whole, the state
// machine's moves legal, and the dive scene's live objects and routines back where that site's first
// dive started them. The first fault stops the soak with its dive, site and seed.

#include <cstdint>
#include <string>

#include "content/scenes/Scenes.h"
#include "platform/app/Flags.h"

namespace bot {

struct SoakResult {
    std::int64_t dives = 0;
    std::int64_t botDives = 0;
    std::int64_t completed = 0;
    double seconds = 0.0;  // wall-clock time
    std::string fault;     // empty when none was found
};

// Plays `dives` dives from `seed`, saving into the preferences file at `prefsPath`.
SoakResult soak(const content::Content& content, std::int64_t dives, std::uint32_t seed,
                const std::string& prefsPath);

// The whole command: 0 when no fault was found, 1 at the first.
int runSoak(const engine::app::Options& options, const content::Content& content);

}  // namespace bot
