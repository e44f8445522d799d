/*
 * Maps missions to preference keys and moves their progress in and out of the saved values.
 * Reading and writing build the key the same way, from site number and mission id, so reordering a
 * list keeps its progress but changing either part starts that mission afresh.
 */
#include "missions/Progress.h"

#include "flow/Saved.h"

namespace missions {

std::string progressKey(int level, const Mission& m) {
    return std::to_string(level) + "_" + m.id;
}

Progress readProgress(int level, const Mission& m) {
    const std::string key = progressKey(level, m);
    Progress p;
    // Only a stored 1 means done; the count stays 0 for kinds other than LandCount.
    p.done = saved::missionDone.read(key) == 1;
    if (m.kind == Kind::LandCount) p.count = saved::missionCount.read(key);
    return p;
}

std::vector<Progress> readProgress(const SiteMissions& site) {
    std::vector<Progress> out;
    for (const Mission& m : site.missions)
        out.push_back(readProgress(site.level, m));
    return out;
}

void writeProgress(const SiteMissions& site, const std::vector<Progress>& progress) {
    // Progress is matched to missions by position, and stops at the shorter list.
    for (std::size_t i = 0; i < site.missions.size() && i < progress.size(); ++i) {
        const Mission& m = site.missions[i];
        const std::string key = progressKey(site.level, m);
        // Only what changed is written: an untouched mission keeps no key at all.
        if (progress[i].done != readProgress(site.level, m).done)
            saved::missionDone.write(key, progress[i].done ? 1 : 0);
        if (m.kind == Kind::LandCount && progress[i].count != saved::missionCount.read(key))
            saved::missionCount.write(key, progress[i].count);
    }
}

int doneCount(const SiteMissions& site) {
    int n = 0;
    for (const Progress& p : readProgress(site))
        n += p.done ? 1 : 0;
    return n;
}

}  // namespace missions
