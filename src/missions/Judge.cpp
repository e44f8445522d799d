/*
 * Decides which of a site's missions a finished dive fulfils and words them for display. The judge
 * function takes the progress from before the dive, runs each mission through afterDive, which
 * asks meets, and returns the new progress with the missions just completed and their coins.
 * Nothing is stored here, so keeping the returned progress is up to the caller. The text functions
 * below work from the same missions and progress.
 */
#include "missions/Judge.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Math.h"
#include "platform/ui/Format.h"

namespace missions {
namespace {

bool landed(const divelog::DiveRecord& dive) {
    return dive.fish && dive.fish->landed;
}

// "a Sea Bass", "an Orata", "an Amberjack".
std::string withArticle(const std::string& name) {
    // An empty name falls back to a consonant and so gets "a ". The cast to unsigned char is
    // needed because tolower is undefined for negative char values.
    const char first =
        name.empty() ? 'x' : static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return (std::string("aeiou").find(first) != std::string::npos ? "an " : "a ") + name;
}

}  // namespace

bool reachedFloor(const divelog::DiveRecord& dive) {
    // A floor depth of zero or less never counts as reached. With a floor at 20, the dive must
    // come within kOnTheFloor of 20.
    return dive.floorDepth > 0.0f && dive.maxDepth >= dive.floorDepth - kOnTheFloor;
}

// A dive that was not completed meets no mission, whatever was landed or photographed on it.
bool meets(const Mission& m, const divelog::DiveRecord& dive) {
    if (dive.result != divelog::Result::Completed) return false;
    switch (m.kind) {
        case Kind::LandSpecies:
            return landed(dive) && dive.fish->species == m.species;
        case Kind::LandCount:
            return landed(dive);
        case Kind::LandOver:
            // Weight is compared in thousandths of the mission's kilograms, and strictly: for 2 kg
            // a weight of 2000 fails and 2001 passes.
            return landed(dive) && dive.fish->weight > m.kilograms * 1000.0f;
        case Kind::HeadShot:
            return landed(dive) && dive.fish->zone == divelog::HitZone::Head;
        case Kind::SpineShot:
            return landed(dive) && dive.fish->zone == divelog::HitZone::Spine;
        case Kind::BottomTime:
            return dive.bottomTime >= m.seconds;
        case Kind::BreathKept:
            // The breath only falls under water, so its lowest is what it was on reaching the surface.
            return reachedFloor(dive) && dive.lowestBreath * 100.0f >= m.percent;
        case Kind::Photo:
            // Species and distance must both fit the same fish in one photo; a distance equal to
            // the limit still counts.
            return std::any_of(dive.photos.begin(), dive.photos.end(), [&m](const divelog::Photo& p) {
                return std::any_of(p.fish.begin(), p.fish.end(), [&m](const divelog::InFrame& f) {
                    return f.species == m.species && f.distance <= m.metres;
                });
            });
    }
    return false;
}

// A finished mission stays finished. LandCount adds up over dives, one at most for each: with 2 of
// 3 before, another landed fish gives 3 and completes it. The other kinds must be met within a
// single dive.
Progress afterDive(const Mission& m, const divelog::DiveRecord& dive, Progress before) {
    if (before.done) return before;
    Progress after = before;
    if (m.kind == Kind::LandCount) {
        if (meets(m, dive)) after.count = engine::addSaturated(after.count, 1);
        after.done = after.count >= m.count;
    } else {
        after.done = meets(m, dive);
    }
    return after;
}

Verdict judge(const SiteMissions& site, const divelog::DiveRecord& dive,
              const std::vector<Progress>& before) {
    Verdict v;
    for (std::size_t i = 0; i < site.missions.size(); ++i) {
        // Missions beyond the end of the earlier progress start from an empty one, so a shorter
        // list is accepted.
        const Progress was = i < before.size() ? before[i] : Progress{};
        const Progress now = afterDive(site.missions[i], dive, was);
        v.after.push_back(now);
        // Pays only on the change from open to done, so judging later dives with the kept progress
        // adds no second reward.
        if (now.done && !was.done) {
            v.completed.push_back(i);
            v.coins = engine::addSaturated(v.coins, site.missions[i].reward);
        }
    }
    return v;
}

// Returns the first site with that level, or null when none has it; the pointer leads into the
// caller's vector and is valid only as long as its elements stay in place.
const SiteMissions* siteOf(const std::vector<SiteMissions>& all, int level) {
    for (const SiteMissions& s : all)
        if (s.level == level) return &s;
    return nullptr;
}

std::string title(const Mission& m) {
    namespace ui = engine::ui;
    switch (m.kind) {
        case Kind::LandSpecies:
            return "Land " + withArticle(m.species);
        case Kind::LandCount:
            return "Land " + std::to_string(m.count) + " fish here";
        case Kind::LandOver:
            return "Land a fish over " + ui::general(m.kilograms) + " kg";
        case Kind::HeadShot:
            return "Land a fish shot in the head";
        case Kind::SpineShot:
            return "Land a fish shot in the spine";
        case Kind::BottomTime:
            return "Stay " + ui::general(m.seconds) + " s on the bottom";
        case Kind::BreathKept:
            return "Touch the floor, surface with " + ui::general(m.percent) + " % breath";
        case Kind::Photo:
            return "Photograph " + withArticle(m.species) + " within " + ui::general(m.metres) + " m";
    }
    return {};
}

std::string listLine(const Mission& m, const Progress& p) {
    // U+2713 a tick, U+25A1 an open box: both in the interface's font.
    std::string line = (p.done ? "\u2713 " : "\u25A1 ") + title(m);
    // The count is capped for display: a stored 4 against a goal of 3 that is not yet marked done
    // reads (3/3).
    if (m.kind == Kind::LandCount && !p.done)
        line += " (" + std::to_string(std::min(p.count, m.count)) + "/" + std::to_string(m.count) + ")";
    return line + "  +" + engine::ui::format(m.reward, "N0");
}

std::string doneLine(const Mission& m) {
    return "\u2713 " + title(m) + "  +" + engine::ui::format(m.reward, "N0");
}

// For 2 of 3 this gives two filled stars and a hollow one; a done above all fills them all without
// adding more.
std::string stars(int done, int all) {
    std::string out;
    for (int i = 0; i < all; ++i)
        out += i < done ? "\u2605" : "\u2606";
    return out;
}

}  // namespace missions
