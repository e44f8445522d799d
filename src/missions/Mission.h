#pragma once
// A site's missions as data/missions.json gives them: each a kind of feat with its numbers and the coins
// it pays once. Plain data, so the data reader fills it without reaching the rest of the game; the
// judge (Judge.h) weighs a logged dive against it.

#include <cstddef>
#include <string>
#include <vector>

namespace missions {

enum class Kind {
    LandSpecies,  // land a fish of `species`
    LandCount,    // land `count` fish at the site, over any number of dives
    LandOver,     // land a fish heavier than `kilograms`
    HeadShot,     // land a fish struck in the head
    SpineShot,    // land a fish struck in the spine
    BottomTime,   // a completed dive with `seconds` of bottom time
    BreathKept,   // reach the floor and surface with at least `percent` of the breath
    Photo,        // a picture with a fish of `species` in frame within `metres`
};

// Every kind under the name the data file gives it, in the order above.
struct KindName {
    Kind kind;
    const char* name;
};
inline constexpr KindName kKindNames[] = {
    {Kind::LandSpecies, "landSpecies"}, {Kind::LandCount, "landCount"}, {Kind::LandOver, "landOver"},
    {Kind::HeadShot, "headShot"},       {Kind::SpineShot, "spineShot"}, {Kind::BottomTime, "bottomTime"},
    {Kind::BreathKept, "breathKept"},   {Kind::Photo, "photo"},
};

// A site has this many missions: enough to be a list, few enough for the map's window to show whole.
inline constexpr std::size_t kFewestMissions = 3;
inline constexpr std::size_t kMostMissions = 6;
// An id names the mission's progress in the preferences, so it is short and stays when the list is
// reordered.
inline constexpr std::size_t kMaxId = 24;

struct Mission {
    std::string id;  // unique within its site
    Kind kind = Kind::LandSpecies;
    std::string speciesKey;  // fish.json's key, for LandSpecies and Photo
    std::string species;     // that species' display name, as the dive log keeps it
    int count = 1;
    float kilograms = 0.0f;
    float seconds = 0.0f;
    float percent = 0.0f;
    float metres = 0.0f;
    int reward = 0;  // coins, paid once
    friend bool operator==(const Mission&, const Mission&) = default;
};

struct SiteMissions {
    std::string site;  // a site's name in levels.json
    int level = 0;     // its number there, from 1; set once the files are linked
    std::vector<Mission> missions;
    friend bool operator==(const SiteMissions&, const SiteMissions&) = default;
};

}  // namespace missions
