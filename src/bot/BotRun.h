#pragma once
// `apnea --bot`: the bot plays dives of one site headless, from a profile the options describe (site,
// gear worn, experience, coins), and prints a line per dive and a summary.

#include <string>
#include <vector>

#include "bot/Bot.h"
#include "content/scenes/Scenes.h"
#include "platform/app/Flags.h"

namespace bot {

struct Profile {
    int site = 1;
    std::vector<std::string> gear;  // item codes worn over the free gear of their slots
    float xp = 1.0f;
    int coins = 0;
};

// Writes into the preferences a player at that site with that gear bought and worn (and the free gear
// of the other slots); false with the reason, writing nothing, for an item code no slot has.
bool fillProfile(const content::GameData& data, const Profile& profile, std::string* error);

struct Summary {
    int dives = 0;
    int completed = 0;
    int shots = 0;
    int landed = 0;
    double breathLeft = 0.0;  // mean over completed dives
    double coins = 0.0;       // mean a dive
    double xp = 0.0;          // mean a dive
    int missions = 0;         // completed over all the dives
};
Summary summarise(const std::vector<DiveReport>& reports);
std::string describe(const Summary& summary);

// Plays `dives` dives of the profile's site with a bot seeded from `seed`; the reports in order. With
// `untilMissions`, it stops sooner, once that many missions are done.
std::vector<DiveReport> playDives(const content::Content& content, const Profile& profile, int dives,
                                  std::uint32_t seed, int untilMissions = 0);

// The whole command: 0 when it ran, 2 for a profile that cannot be (message on stderr).
int runBot(const engine::app::Options& options, const content::Content& content);

}  // namespace bot
