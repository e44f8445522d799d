#pragma once
// One dive as a freediving computer keeps it: where and when, the gear worn, the figures (maximum depth,
// dive time, bottom time, breath at its lowest), the depth profile, the shot, the fish, what the dive
// paid and how it ended. Depths are metres below the surface (positive down); times are seconds from the
// press of the dive button; breath is the oxygen left, 0 to 1.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace divelog {

// The longest names a dive keeps, in bytes of UTF-8. The data files' readers hold a site's, an item's
// and a species' name to these, so every dive the game can log reads back whole.
inline constexpr std::size_t kMaxSiteName = 200;
inline constexpr std::size_t kMaxGearName = 200;
inline constexpr std::size_t kMaxSpeciesName = 200;

enum class Result { Completed, Blackout };

// Where the spear struck, from the name of the collider it hit.
enum class HitZone { Body, Head, Spine };

struct Sample {
    float depth = 0.0f;
    float breath = 1.0f;
    friend bool operator==(const Sample&, const Sample&) = default;
};

struct Shot {
    float time = 0.0f;
    // From the muzzle to the fish struck; none for a miss.
    std::optional<float> distance;
    friend bool operator==(const Shot&, const Shot&) = default;
};

struct Catch {
    std::string species;  // the species' display name
    float weight = 0.0f;  // grams
    HitZone zone = HitZone::Body;
    bool landed = false;  // brought to the surface: the dive was completed with it
    bool trophy = false;  // heavier than its species' trophy weight
    friend bool operator==(const Catch&, const Catch&) = default;
};

// A species in a picture: what the camera saw of it, with its distance from the lens in metres.
struct InFrame {
    std::string species;
    float distance = 0.0f;
    friend bool operator==(const InFrame&, const InFrame&) = default;
};

// A picture taken on the dive: the name the album keeps it under, when and how deep it was taken, the
// species in frame (nearest first) and whether it is the picture of the catch.
struct Photo {
    std::string file;
    float time = 0.0f;
    float depth = 0.0f;
    std::vector<InFrame> fish;
    bool ofCatch = false;
    friend bool operator==(const Photo&, const Photo&) = default;
};

// The most pictures one dive keeps, and the longest name of one's file.
inline constexpr std::size_t kMaxPhotos = 64;
inline constexpr std::size_t kMaxPhotoFile = 64;

// A name of letters, digits, '-', '_' and '.', not starting with '.': a file beside the log, never a path.
bool isPhotoFileName(std::string_view name);

struct DiveRecord {
    std::string site;
    int level = 1;
    std::string date;               // local, "YYYY-MM-DD HH:MM"
    std::vector<std::string> gear;  // the names of the worn items
    float floorDepth = 0.0f;        // the site's sea floor
    float maxDepth = 0.0f;
    float diveTime = 0.0f;
    float bottomTime = 0.0f;
    float lowestBreath = 1.0f;
    float sampleInterval = 0.25f;  // seconds between profile samples, the first at 0
    std::vector<Sample> profile;
    std::optional<Shot> shot;
    std::optional<float> blackoutTime;
    std::optional<Catch> fish;
    std::vector<Photo> photos;  // in the order taken
    int coins = 0;
    float xp = 0.0f;
    Result result = Result::Completed;
    friend bool operator==(const DiveRecord&, const DiveRecord&) = default;
};

const char* zoneName(HitZone zone);  // "head", "spine", "body"

// The three parts of a dive, as sample indices: the descent up to `bottomStart`, the bottom from there to
// `bottomEnd`, the ascent after it. The bottom is the time spent within a metre (or a tenth of the
// depth, when that is more) of the deepest point, from the first sample there to the last.
struct Phases {
    std::size_t bottomStart = 0;
    std::size_t bottomEnd = 0;
    float interval = 0.25f;
    float bottomTime() const { return static_cast<float>(bottomEnd - bottomStart) * interval; }
};
Phases phases(const DiveRecord& dive);

// "m:ss"
std::string clockText(float seconds);
// The figures of a dive in one line, as its chart's caption.
std::string figuresLine(const DiveRecord& dive);

}  // namespace divelog
