#pragma once
// What a recording is played back against: the program that made it and the data files it read. A
// replay with either changed may play differently, and says so.

#include <string>

namespace engine::app {

// A hash of the running program's own file ("unknown" where it cannot be read).
std::string programFingerprint();
// A hash of the names and bytes of the regular files in `directory` and below, in name order.
std::string filesFingerprint(const std::string& directory);

}  // namespace engine::app
