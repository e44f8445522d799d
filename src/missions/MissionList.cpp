/*
 * Shows a site's mission progress on the map, as a one-line marker and as a window of rows. Both
 * read the stored progress afresh when called and keep no copy, so a change shows only at the next
 * call. The window's open state is its game object's active flag, which open(), close() and the
 * back key share.
 */
#include "missions/MissionList.h"

#include "content/ui/MenuCanvas.h"
#include "missions/Judge.h"
#include "missions/Progress.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Lookup.h"

namespace missions {

namespace paths = content::menuPaths;
// open() fills only this many rows, so a longer mission list would be cut short without notice.
static_assert(paths::kMissionLines >= static_cast<int>(kMostMissions),
              "a line for every mission a site may have");

MissionList* MissionList::ins = nullptr;

void MissionList::onDestroy() {
    if (ins == this) ins = nullptr;
}

std::string markerLine(const SiteMissions& site) {
    const int done = doneCount(site);
    const int all = static_cast<int>(site.missions.size());
    return stars(done, all) + (done == all ? "  ALL DONE" : "");
}

void MissionList::open(const SiteMissions& site) {
    engine::GameObject* root = &gameObject();
    root->setActive(true);
    // One entry a mission in the site's order, so row i below can index both lists.
    const std::vector<Progress> progress = readProgress(site);
    int done = 0;
    for (const Progress& p : progress)
        done += p.done ? 1 : 0;
    const int all = static_cast<int>(site.missions.size());
    engine::ui::setText(root, paths::leaf(paths::kMissionsTitleText), site.site + "   " + stars(done, all));
    for (int i = 0; i < paths::kMissionLines; ++i) {
        const std::string line = paths::missionLineName(i);
        const bool shown = i < all;
        // Rows past the site's last mission are hidden, or they would still show text from a
        // longer list opened before.
        engine::ui::show(root, line, shown);
        if (shown)
            engine::ui::setText(
                root, line,
                listLine(site.missions[static_cast<std::size_t>(i)], progress[static_cast<std::size_t>(i)]));
    }
    engine::ui::show(root, paths::leaf(paths::kMissionsDoneText), done == all);
}

void MissionList::close() {
    gameObject().setActive(false);
}

bool MissionList::OnBackKey() {
    if (!isOpen()) return false;
    close();
    return true;
}

}  // namespace missions
