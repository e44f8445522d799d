#pragma once
// A site's mission progress in the preferences: a key each for done and, for the missions that count
// fish over dives, the count so far, named by the site's number and the mission's id.

#include <string>
#include <vector>

#include "missions/Judge.h"
#include "missions/Mission.h"

namespace missions {

std::string progressKey(int level, const Mission& mission);  // "1_bass", the keys' suffix
Progress readProgress(int level, const Mission& mission);
std::vector<Progress> readProgress(const SiteMissions& site);
// Writes the site's progress; the caller saves.
void writeProgress(const SiteMissions& site, const std::vector<Progress>& progress);
int doneCount(const SiteMissions& site);

}  // namespace missions
