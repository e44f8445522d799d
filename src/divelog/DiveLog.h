#pragma once
// The log of the player's dives: the last 200 in full, the personal bests over every dive ever logged,
// and the fish guide's state of each species (seen, landed, the heaviest landed). It lives in a file of
// its own beside the preferences, "divelog.json", saved and recovered the way the preferences are: a log
// that cannot be read, is too large or is not a dive log is moved aside and the game starts a fresh one;
// a dive in it whose figures are out of bounds is left out, with a warning.
//
// Bests count completed dives only (a blackout is no record) and change only when beaten; the heaviest
// fish is kept per species, of fish landed, with whether it was a trophy; a trophy lighter than an older
// heaviest (logged before trophies were weighed) still marks that best a trophy.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "divelog/DiveRecord.h"

namespace divelog {

struct Best {
    float value = 0.0f;
    std::string date;
    std::string site;
    bool trophy = false;  // of the heaviest fish: it was a trophy
    friend bool operator==(const Best&, const Best&) = default;
};

struct Bests {
    std::optional<Best> deepest;                        // metres
    std::optional<Best> longestBottom;                  // seconds
    std::map<std::string, Best, std::less<>> heaviest;  // grams, by species
    friend bool operator==(const Bests&, const Bests&) = default;
};

// What one dive beat.
struct NewBests {
    bool deepest = false;
    bool longestBottom = false;
    bool heaviest = false;  // of its fish's species
    bool any() const { return deepest || longestBottom || heaviest; }
};

struct SpeciesState {
    bool seen = false;
    int landed = 0;
    friend bool operator==(const SpeciesState&, const SpeciesState&) = default;
};

class DiveLog {
public:
    static constexpr std::size_t kKept = 200;
    static constexpr const char* kFileName = "divelog.json";
    static constexpr std::size_t kMaxBytes = 16u << 20;

    // Oldest first.
    const std::deque<DiveRecord>& dives() const { return dives_; }
    const Bests& bests() const { return bests_; }
    // Never seen when the species has no entry.
    SpeciesState species(std::string_view name) const;
    const std::map<std::string, SpeciesState, std::less<>>& allSpecies() const { return species_; }

    // Logs a dive: kept (the oldest dropped past 200), its bests weighed, its fish marked seen and, when
    // landed, landed.
    NewBests add(DiveRecord dive);
    void markSeen(std::string_view species);

    std::string toText() const;
    // Null, with the reason, when the text is not a dive log this game can read.
    static std::optional<DiveLog> fromText(std::string_view text, std::string& problem);

    // The player's log through the preferences store; an empty one when there is none yet.
    static DiveLog load();
    void save() const;

    friend bool operator==(const DiveLog&, const DiveLog&) = default;

private:
    std::deque<DiveRecord> dives_;
    Bests bests_;
    std::map<std::string, SpeciesState, std::less<>> species_;
};

// The level-end window's note of the bests a dive made, a line each; empty when it made none.
std::string bestsNote(const DiveRecord& dive, const NewBests& beaten);

// A local date and time, as the log writes it: "YYYY-MM-DD HH:MM", from the engine's clock.
std::string dateText(std::int64_t localTicks);

}  // namespace divelog
