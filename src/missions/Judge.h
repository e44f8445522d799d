#pragma once
// Weighing a logged dive against a site's missions. Pure: the judge reads the dive as the dive log keeps
// it and the progress so far, and says the progress after; the caller stores it and pays the coins. A
// mission done stays done, so a second dive that does it again pays nothing.

#include <cstddef>
#include <string>
#include <vector>

#include "divelog/DiveRecord.h"
#include "missions/Mission.h"

namespace missions {

struct Progress {
    bool done = false;
    int count = 0;  // fish landed at the site so far, for LandCount
    friend bool operator==(const Progress&, const Progress&) = default;
};

// How far above the floor the diver's eyes may be and still lie on it: the body lies between the two.
inline constexpr float kOnTheFloor = 1.5f;
bool reachedFloor(const divelog::DiveRecord& dive);

// Whether this dive alone does what the mission asks; for LandCount, whether it lands a fish. Only a
// completed dive does anything: a blackout loses the fish and proves no breath-hold.
bool meets(const Mission& mission, const divelog::DiveRecord& dive);
// The mission's progress after one more dive at its site.
Progress afterDive(const Mission& mission, const divelog::DiveRecord& dive, Progress before);

struct Verdict {
    std::vector<Progress> after;         // one a mission, in the site's order
    std::vector<std::size_t> completed;  // the missions this dive completed, by index
    int coins = 0;                       // their rewards, saturating
};
// The dive against every mission of its site; `before` holds one progress a mission.
Verdict judge(const SiteMissions& site, const divelog::DiveRecord& dive, const std::vector<Progress>& before);

// The missions of the site of that number; null when it has none.
const SiteMissions* siteOf(const std::vector<SiteMissions>& all, int level);

// What the mission asks, as the player reads it: "Land a Sea Bass", "Land 3 fish here".
std::string title(const Mission& mission);
// Its line on the map's list: a tick or an open box, the title, the count so far and the reward.
std::string listLine(const Mission& mission, const Progress& progress);
// Its line on the level-end window the dive it is completed.
std::string doneLine(const Mission& mission);
// The map's stars: one filled a mission done, one hollow a mission open.
std::string stars(int done, int all);

}  // namespace missions
