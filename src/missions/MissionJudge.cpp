/*
 * Turns a logged dive into stored mission progress, coins and text for the level-end window. Each
 * late update checks whether the dive is logged; the first that finds it so reads the site's
 * progress, has judge() weigh the dive, then writes and saves the result. Coins and the window's
 * text follow only if the dive completed a mission. levelEndNotes touches no game state: it fits
 * strings into a limited number of lines.
 */
#include "missions/MissionJudge.h"

#include "content/ui/DiveCanvas.h"
#include "divelog/DiveLog.h"
#include "divelog/DiveRecorder.h"
#include "flow/GameManager.h"
#include "flow/Saved.h"
#include "missions/Judge.h"
#include "missions/Progress.h"
#include "platform/core/Math.h"
#include "platform/ui/Format.h"
#include "platform/ui/Lookup.h"

namespace missions {

MissionJudge* MissionJudge::ins = nullptr;

void MissionJudge::onDestroy() {
    // Clears the pointer only if it is still this object's, so a newer judge that has taken it in
    // awake() keeps it.
    if (ins == this) ins = nullptr;
}

void MissionJudge::lateUpdate() {
    // The recorder logs the dive as the level-end window opens; the judge follows it, once.
    if (judged || !DiveRecorder::ins || !DiveRecorder::ins->isLogged() || !GameManager::ins) return;
    // Raised before judging, so a dive whose site has no missions is not looked up again every
    // frame.
    judged = true;
    judgeLoggedDive();
}

void MissionJudge::judgeLoggedDive() {
    const divelog::DiveRecord& dive = DiveRecorder::ins->record();
    const SiteMissions* site = siteOf(sites, dive.level);
    if (!site) return;
    const Verdict verdict = judge(*site, dive, readProgress(*site));
    writeProgress(*site, verdict.after);
    // Saved before the early return below, so a dive that only raises a fish count is kept too.
    saved::save();
    for (std::size_t i : verdict.completed)
        done.push_back(site->missions[i]);
    if (done.empty()) return;
    GameManager::ins->addMissionCoins(verdict.coins);
    engine::ui::setText(GameManager::ins->canvasChild(content::divePaths::kBestsText),
                        levelEndNotes(divelog::bestsNote(dive, DiveRecorder::ins->newBests()), done,
                                      content::divePaths::kNoteLines));
}

std::string levelEndNotes(const std::string& bests, const std::vector<Mission>& completed, int most) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= bests.size() && !bests.empty();) {
        const std::size_t end = bests.find('\n', start);
        lines.push_back(bests.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // At least one line goes to the missions, even when the bests fill the window. With `most` 5
    // and two lines of bests, room is 3: three missions get a line each, while four give two lines
    // and then "2 more missions" with the summed reward.
    const int room = std::max(1, most - static_cast<int>(lines.size()));
    for (std::size_t i = 0; i < completed.size(); ++i) {
        const int left = static_cast<int>(completed.size() - i);
        if (static_cast<int>(i) + 1 == room && left > 1) {
            // No room for a line each: the rest in one.
            int coins = 0;
            for (std::size_t k = i; k < completed.size(); ++k)
                coins = engine::addSaturated(coins, completed[k].reward);
            lines.push_back("\u2713 " + std::to_string(left) + " more missions  +" +
                            engine::ui::format(coins, "N0"));
            break;
        }
        lines.push_back(doneLine(completed[i]));
    }
    std::string out;
    for (const std::string& l : lines)
        out += (out.empty() ? "" : "\n") + l;
    return out;
}

}  // namespace missions
