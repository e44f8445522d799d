#pragma once
// Everything the game remembers between plays: every preferences key, its type and the default read
// when it is missing, and the range every read holds it to. No other file names a key. Every write is
// followed by a save at once (the settings window is the one caller that writes three keys and then saves
// once), so progress survives the application being killed at any moment.

#include <limits>
#include <string>
#include <string_view>

#include "platform/core/Prefs.h"

namespace saved {

inline constexpr int kNoLimit = std::numeric_limits<int>::max();

// What a read found out of its key's range becomes, with a warning naming the key: a number outside
// the range its nearest bound, a float that is not finite the key's default.
int clampRead(const char* key, int value, int min, int max);
float clampRead(const char* key, float value, float fallback, float min, float max);

struct IntKey {
    const char* name;
    int fallback;
    int min;
    int max;
    int read() const { return clampRead(name, engine::prefs().getInt(name, fallback), min, max); }
    void write(int value) const { engine::prefs().setInt(name, value); }
    void store(int value) const {  // write and save
        write(value);
        engine::prefs().save();
    }
};

struct FloatKey {
    const char* name;
    float fallback;
    float min;
    float max;
    float read() const {
        return clampRead(name, engine::prefs().getFloat(name, fallback), fallback, min, max);
    }
    void write(float value) const { engine::prefs().setFloat(name, value); }
    void store(float value) const {
        write(value);
        engine::prefs().save();
    }
};

// A key made of a fixed prefix and a suffix appended as it is (a level number, an item code, a
// category name; case matters).
struct PrefixedIntKey {
    const char* prefix;
    int fallback;
    int min;
    int max;
    std::string name(std::string_view suffix) const { return std::string(prefix).append(suffix); }
    std::string name(int number) const { return name(std::to_string(number)); }
    template <class S>
    int read(const S& suffix) const {
        const std::string key = name(suffix);
        return clampRead(key.c_str(), engine::prefs().getInt(key, fallback), min, max);
    }
    template <class S>
    void write(const S& suffix, int value) const {
        engine::prefs().setInt(name(suffix), value);
    }
    template <class S>
    void store(const S& suffix, int value) const {
        write(suffix, value);
        engine::prefs().save();
    }
};

inline void save() {
    engine::prefs().save();
}

// Each key with its default and the range a read holds it to.

// The player's coins, 0 or more.
inline constexpr IntKey coins{"Coins", 0, 0, kNoLimit};
// Number of the dive site to play, from 1 (clamped to the sites that exist when a dive loads).
inline constexpr IntKey currentLevel{"CurrentLevel", 1, 1, kNoLimit};
// Completed dives.
inline constexpr IntKey levelsPlayed{"LevelsPlayed", 0, 0, kNoLimit};
// Experience, kept between 1 and 50.
inline constexpr FloatKey xp{"XP", 1.0f, 1.0f, 50.0f};
// 1 once the player opened the rating page.
inline constexpr IntKey userRatedGame{"UserRatedGame", 0, 0, 1};
// Settings: 1 on, 0 off; sensitivity multiplies the view-turning speed, within the settings slider's
// range.
inline constexpr IntKey vibration{"Vibration", 1, 0, 1};
inline constexpr IntKey sounds{"Sounds", 1, 0, 1};
inline constexpr FloatKey controlSensitivity{"ControlSensitivity", 1.0f, 0.2f, 3.0f};
// The 3D view's quality: 0 AUTO (the game picks the render scale from its frame times), 1 SHARP (every
// pixel), 2 FAST (half the pixels each way). The interface is sharp in all three.
inline constexpr IntKey graphics{"Graphics", 0, 0, 2};
// Captions of the dive's sound cues at the screen's edge, for playing muted: 1 on, 0 off.
inline constexpr IntKey captions{"Captions", 0, 0, 1};
// Completed dives of at least 15 s of bottom time since the last interstitial, 0 to 2.
inline constexpr IntKey adsCounter{"AdsCounter", 0, 0, 2};
// How often the diver's hints have been shown.
inline constexpr IntKey stayStillMessage{"StayStillMessage", 0, 0, kNoLimit};
inline constexpr IntKey swimUpMessage{"SwimUpMessage", 0, 0, kNoLimit};

// Written as 1 for level 1; never read.
inline constexpr PrefixedIntKey levelUnlocked{"LevelUnlocked_", 0, 0, 1};
// By category name: 1 = the category responds to clicks. Never written.
inline constexpr PrefixedIntKey categoryUnlocked{"CategoryUnlocked_", 1, 0, 1};
// By item code: owned, and equipped in its category.
inline constexpr PrefixedIntKey itemOwned{"ItemOwned_", 0, 0, 1};
inline constexpr PrefixedIntKey itemEquipped{"ItemEquipped_", 0, 0, 1};
// By category name: 1 once an item of the category went through the shop's equip operation.
inline constexpr PrefixedIntKey defaultItemChanged{"DefaultItemChanged_", 0, 0, 1};
// By site number and mission id ("MissionDone_1_bass"): 1 once the mission is done and paid; and the fish
// landed towards a mission that counts them over dives.
inline constexpr PrefixedIntKey missionDone{"MissionDone_", 0, 0, 1};
inline constexpr PrefixedIntKey missionCount{"MissionCount_", 0, 0, kNoLimit};

}  // namespace saved
