#pragma once
// The fair-progression table: for each site, a player as they would be when the map opens it (the
// experience its marker asks, and the gear the coins earned on the way could buy), and how the bot's
// dives of it go with that, the site's missions done after them included.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bot/BotRun.h"
#include "content/scenes/Scenes.h"

namespace bot {

struct SiteRow {
    int site = 0;
    float requiredXp = 0.0f;
    std::optional<double> divesToOpen;  // on the sites before; unset when the experience never comes
    double coinsByThen = 0.0;
    Profile profile;  // the player arriving there
    Summary summary;
    int onTheFloor = 0;  // dives that reached it
    int missions = 0;    // the site has; summary.missions of them done in the dives played
};

// The player's way through the sites: each opens at its marker's experience, reached by diving the
// last site opened (at the experience and coins a dive there earned in the sample), spending the coins
// on the dearest gear affordable, fins, mask, wetsuit, belt and gun in that order.
std::vector<SiteRow> fairness(const content::Content& content, int divesPerSite, std::uint32_t seed);

// The table as docs/TESTING.md shows it.
std::string fairnessTable(const std::vector<SiteRow>& rows);

}  // namespace bot
