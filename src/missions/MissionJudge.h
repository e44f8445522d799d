#pragma once
// The dive's judge of missions: once the dive recorder has logged a dive, it weighs the dive against its
// site's missions (once a dive), stores the progress, pays the completed missions' rewards through the
// game manager and names them on the level-end window under the dive's personal bests.

#include <vector>

#include "missions/Mission.h"
#include "platform/core/Component.h"

namespace missions {

class MissionJudge : public engine::Behaviour {
public:
    std::vector<SiteMissions> sites;  // every site's, from data/missions.json

    static MissionJudge* ins;
    // The missions the last judged dive completed, in their site's order.
    const std::vector<Mission>& completed() const { return done; }

protected:
    void awake() override { ins = this; }
    void onDestroy() override;
    void lateUpdate() override;

private:
    void judgeLoggedDive();

    bool judged = false;
    std::vector<Mission> done;
};

// The level-end window's notes: the bests' lines, then a line a completed mission, held to `most` lines
// (the last missions then share one line).
std::string levelEndNotes(const std::string& bests, const std::vector<Mission>& completed, int most);

}  // namespace missions
