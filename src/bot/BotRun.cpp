/*
 * Runs the bot through dives of one site and prints what came of them. runBot turns the options
 * into a Profile, has fillProfile check it and hands it to playDives, which builds a session with
 * an in-memory preferences store, fills that store from the profile and steps the engine a
 * sixtieth of a second at a time until the bot is done. The reports then go through summarise and
 * describe to the output. With the table option, fairness chooses the profiles and does the diving
 * instead.
 */
#include "bot/BotRun.h"

#include <cstdio>
#include <memory>

#include "bot/Fairness.h"
#include "content/data/Equipment.h"
#include "flow/Saved.h"
#include "missions/Judge.h"
#include "platform/app/Run.h"
#include "platform/app/Session.h"
#include "platform/core/Prefs.h"

namespace bot {
namespace {

// A dive that has not ended in this much game time is stuck, and the run stops rather than spin.
constexpr double kLongestDive = 600.0;
constexpr float kFrame = 1.0f / 60.0f;

}  // namespace

// The codes are all looked up and checked for a shared slot before the first write, so a rejected
// profile leaves the preferences as they were. error may be null when the caller does not want the
// reason.
bool fillProfile(const content::GameData& data, const Profile& profile, std::string* error) {
    // One item a slot: a diver wears one pair of fins, and of two the last would win without a word.
    std::vector<std::pair<content::GearSlot, std::string>> worn;
    for (const std::string& code : profile.gear) {
        const content::FoundItem found = content::findItem(data.equipment, code);
        if (!found.entry) {
            if (error) *error = "no item has the code '" + code + "'";
            return false;
        }
        for (const auto& [slot, other] : worn)
            if (slot == found.slot) {
                if (error)
                    for (const content::SlotList& list : content::kSlotLists)
                        if (list.slot == found.slot)
                            *error = "'" + other + "' and '" + code + "' are both " + list.key +
                                     "; give one item a slot";
                return false;
            }
        worn.emplace_back(found.slot, code);
    }
    saved::currentLevel.write(profile.site);
    saved::xp.write(profile.xp);
    saved::coins.write(profile.coins);
    // Past the first dives, whose fish are few and tame.
    saved::levelsPlayed.write(std::max(saved::levelsPlayed.read(), 2));
    // Each slot starts from its first default item, and a gear code found among its items replaces
    // that. The slot's other items are written as 0, so whatever was worn there before comes off.
    for (const content::SlotList& slot : content::kSlotLists) {
        const auto& items = data.equipment.*slot.items;
        const content::ItemEntry* worn = nullptr;
        for (const auto& item : items)
            if (item.defaultItem && !worn) worn = &item;
        for (const std::string& code : profile.gear)
            for (const auto& item : items)
                if (item.itemCode == code) worn = &item;
        for (const auto& item : items)
            saved::itemEquipped.write(item.itemCode, &item == worn ? 1 : 0);
        // A slot with neither a default item nor gear ends with nothing worn, and nothing is
        // marked as owned.
        if (worn) saved::itemOwned.write(worn->itemCode, 1);
    }
    return true;
}

// coins and xp hold totals during the loop and become means after it: coins of 10, 20 and 0 add up
// to 30 and end as 10 a dive. shots and landed count dives, not single shots or fish.
Summary summarise(const std::vector<DiveReport>& reports) {
    Summary s;
    double breath = 0.0;
    for (const DiveReport& r : reports) {
        ++s.dives;
        if (r.completed) {
            ++s.completed;
            breath += r.breathLeft;
        }
        s.shots += r.fired ? 1 : 0;
        s.landed += r.fish.empty() ? 0 : 1;
        s.coins += r.coins;
        s.missions += r.missions;
        s.xp += r.xp;
    }
    // Only completed dives added breath, so their count is the divisor; with none completed the
    // mean stays 0.
    if (s.completed) s.breathLeft = breath / s.completed;
    if (s.dives) {
        s.coins /= s.dives;
        s.xp /= s.dives;
    }
    return s;
}

std::string describe(const Summary& s) {
    char line[256];
    // With no dives the counts are 0 as well, and dividing by 1 prints 0 % instead of dividing
    // zero by zero.
    const double n = s.dives ? s.dives : 1;
    std::snprintf(
        line, sizeof line,
        "%d dives: %.0f %% completed, %d shots, %.0f %% landed a fish, breath left %.0f %%, %.1f coins "
        "and %.3f XP a dive, %d missions done",
        s.dives, 100.0 * s.completed / n, s.shots, 100.0 * s.landed / n, 100.0 * s.breathLeft, s.coins, s.xp,
        s.missions);
    return line;
}

std::vector<DiveReport> playDives(const content::Content& content, const Profile& profile, int dives,
                                  std::uint32_t seed, int untilMissions) {
    auto session = std::make_unique<engine::app::Session>(
        [&content](engine::SceneRegistry& registry) { content::registerScenes(registry, content); });
    session->installedGlobals();
    engine::setPrefs(std::make_unique<engine::MemoryPrefs>());
    // The result is dropped here, so a caller taking gear from outside has to check it with
    // fillProfile first, as runBot does.
    fillProfile(content.data, profile, nullptr);
    engine::app::seedRun(seed);

    Bot bot(seed);
    bot.setSite(profile.site);
    bot.setMissions(missions::siteOf(content.data.missions, profile.site));
    bot.stopAfter(dives);
    bot.stopAfterMissions(untilMissions);
    engine::Engine& engine = session->engine();
    engine.addSystem(bot);
    engine.loadSceneNow("Game");
    // The time is one budget for the whole run, not a limit on each dive: 10 dives get 6000
    // seconds of game time together. When it runs out, fewer reports than dives may come back.
    const double limit = kLongestDive * dives;
    while (!bot.done() && engine.time() < limit && !engine.quitRequested())
        engine.frame(kFrame);
    // The bot is a local, so it leaves the engine before it goes out of scope; the session,
    // declared earlier, outlives it.
    engine.removeSystem(bot);
    return bot.reports();
}

int runBot(const engine::app::Options& options, const content::Content& content) {
    if (options.table) {
        std::fputs(
            fairnessTable(fairness(content, options.dives.value_or(10), options.seed.value_or(1u))).c_str(),
            stdout);
        return 0;
    }
    Profile profile;
    profile.site = options.site.value_or(1);
    profile.gear = options.gear;
    profile.xp = options.xp.value_or(1.0f);
    profile.coins = options.coins.value_or(0);
    // Sites count from 1, so a site equal to the number of levels is still the last valid one.
    if (profile.site > static_cast<int>(content.data.levels.size())) {
        std::fprintf(stderr, "apnea: --site %d: there are %zu sites\n", profile.site,
                     content.data.levels.size());
        return 2;
    }
    std::string error;
    // This call is for its verdict and message; playDives installs a fresh store and fills it
    // again.
    if (!fillProfile(content.data, profile, &error)) {
        std::fprintf(stderr, "apnea: --gear: %s\n", error.c_str());
        return 2;
    }
    const std::uint32_t seed = options.seed.value_or(1u);
    const auto reports = playDives(content, profile, options.dives.value_or(10), seed);
    for (const DiveReport& r : reports)
        std::printf("%s\n", describe(r).c_str());
    std::printf("%s\n", describe(summarise(reports)).c_str());
    return 0;
}

}  // namespace bot
