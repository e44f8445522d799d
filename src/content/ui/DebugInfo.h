#pragma once
// The game's lines in the window's debug overlay (F3) and in a screenshot run's log: the game state,
// the diver's depth and oxygen.

#include <string>
#include <vector>

namespace content {

std::vector<std::string> debugLines();

}  // namespace content
