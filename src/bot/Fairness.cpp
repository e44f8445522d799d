/*
 * Estimates how a player progresses from site to site and samples the bot's dives at each stage.
 * fairness walks the sites in order, carrying experience, coins and dives forward: the mean
 * earnings sampled at one site decide how long it takes to open the next and what gear gearFor can
 * buy there. Each row therefore depends on the one before it, and the sites cannot be played out
 * of order. fairnessTable only formats the finished rows.
 */
#include "bot/Fairness.h"

#include <algorithm>
#include <cstdio>

#include "content/data/Equipment.h"
#include "missions/Judge.h"

namespace bot {
namespace {

// The shop's categories in the order a free diver spends on them: the way down and up, then the breath,
// then the rest.
constexpr const char* kSpendingOrder[] = {"Fins", "Masks", "Wetsuits", "Weights", "Spearguns"};

// The first marker for the site decides. Its requirement is raised to at least 1, the experience a
// new player starts with, and a site without a marker asks 1 too.
float requirementOf(const content::GameData& data, int site) {
    for (const content::MarkerEntry& m : data.markers)
        if (m.levelIndex == site) return std::max(1.0f, m.requiredXP);
    return 1.0f;
}

// The dearest item of each category the coins buy, in spending order.
std::vector<std::string> gearFor(const content::GameData& data, double coins) {
    // coins is a copy that shrinks with each purchase. With 100 coins, fins at 60 and 30 and masks
    // at 50 and 40, the fins at 60 go first and leave 40, which buys the mask at 40. Of equal
    // prices the first listed wins.
    std::vector<std::string> codes;
    for (const char* category : kSpendingOrder) {
        const menu::ItemSettings* best = nullptr;
        for (const menu::ItemSettings& item : data.shop.items)
            if (item.categoryName == category && item.itemPrice > 0 && item.itemPrice <= coins &&
                (!best || item.itemPrice > best->itemPrice))
                best = &item;
        if (!best) continue;
        coins -= best->itemPrice;
        codes.push_back(best->itemCode);
    }
    return codes;
}

}  // namespace

std::vector<SiteRow> fairness(const content::Content& content, int divesPerSite, std::uint32_t seed) {
    std::vector<SiteRow> rows;
    const int sites = static_cast<int>(content.data.levels.size());
    double xp = 1.0, coins = 0.0, dives = 0.0;
    bool reachable = true;
    for (int site = 1; site <= sites; ++site) {
        SiteRow row;
        row.site = site;
        row.requiredXp = requirementOf(content.data, site);
        if (site > 1 && reachable) {
            // Diving the last site opened until this one opens.
            const Summary& before = rows.back().summary;
            if (xp < row.requiredXp) {
                // A site that yields no experience can never open the next, and dividing by it
                // would be meaningless. reachable stays false from then on, so the later rows have
                // no divesToOpen.
                if (before.xp <= 0.0) {
                    reachable = false;
                } else {
                    // From 1.0 to a required 2.5 at 0.05 XP a dive takes 30 dives; at 8 coins a
                    // dive that adds 240 coins. Fractions of a dive are kept.
                    const double more = (row.requiredXp - xp) / before.xp;
                    dives += more;
                    coins += more * before.coins;
                    xp = row.requiredXp;
                }
            }
        }
        if (reachable) row.divesToOpen = dives;
        row.coinsByThen = coins;
        row.profile.site = site;
        // An unreachable site is still sampled, with the experience it asks for.
        row.profile.xp = static_cast<float>(std::max<double>(xp, row.requiredXp));
        // The coins are all those earned so far, not reduced by earlier rows' gear, so each row
        // shops afresh.
        row.profile.gear = gearFor(content.data, coins);
        const auto reports =
            playDives(content, row.profile, divesPerSite, seed + static_cast<std::uint32_t>(site));
        row.summary = summarise(reports);
        if (const missions::SiteMissions* m = missions::siteOf(content.data.missions, site))
            row.missions = static_cast<int>(m->missions.size());
        for (const DiveReport& r : reports)
            row.onTheFloor += r.floor && r.completed ? 1 : 0;
        rows.push_back(row);
    }
    return rows;
}

std::string fairnessTable(const std::vector<SiteRow>& rows) {
    std::string out =
        "| site | opens at XP | dives to open it | coins by then | gear bought | completed | floor and back "
        "| "
        "fish landed | breath left | coins a dive | missions done |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const SiteRow& r : rows) {
        std::string gear;
        for (const std::string& code : r.profile.gear)
            gear += (gear.empty() ? "" : ", ") + code;
        // Keeps the percentages at 0 when no dive was played.
        const double n = r.summary.dives ? r.summary.dives : 1;
        char line[512];
        std::snprintf(
            line, sizeof line,
            "| %d | %.2f | %s | %.0f | %s | %.0f %% | %.0f %% | %.0f %% | %.0f %% | %.1f | %d of %d |\n",
            r.site, r.requiredXp,
            r.divesToOpen ? std::to_string(static_cast<long long>(*r.divesToOpen + 0.5)).c_str() : "never",
            r.coinsByThen, gear.empty() ? "free gear" : gear.c_str(), 100.0 * r.summary.completed / n,
            100.0 * r.onTheFloor / n, 100.0 * r.summary.landed / n, 100.0 * r.summary.breathLeft,
            r.summary.coins, r.summary.missions, r.missions);
        out += line;
    }
    return out;
}

}  // namespace bot
