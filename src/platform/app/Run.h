#pragma once
// Starting the game: the engine, the preferences file, the seed, the first scene, and the loop.

#include <functional>
#include <string>

#include "platform/app/Flags.h"
#include "platform/app/Session.h"
#include "platform/app/Window.h"
#include "platform/core/Engine.h"

namespace engine::app {

// "Boot" when it exists, else "Game", else the scene with the lowest build index.
std::string defaultScene(const SceneRegistry& registry);

// Runs the game as the options say, headless or in the window, and returns the process exit code: 0 when
// it ran, 2 when the options name something that does not exist or no window can open (the message is
// on stderr), 1 when a screenshot could not be written or a replayed recording played differently. In the
// browser a window run does not return: the page calls its frames, and the program exits with the code when
// the game quits.
int run(const Options& options, const SceneSetup& registerScenes, const WindowHooks& hooks = {});

// Seeds the random generator and gives the run a clock of its own that starts from the seed, so that
// the game's own reseeding from the date and time replays too.
void seedRun(std::uint32_t seed);

// The game's debug lines as one line: what a recording checks and its replay compares.
std::string checkText(const WindowHooks& hooks);

// The headless loop: a fixed frame step, no window, until `frames` have run or the game quits.
void runHeadlessFrames(Engine& engine, std::int64_t frames, float dt);

inline constexpr std::int64_t kDefaultHeadlessFrames = 600;

}  // namespace engine::app
