#pragma once
// The map's list of a site's missions: opened by tapping the site's marker, over the map picture (the
// dive button below stays in reach), it names the site with its stars and lists each mission with a tick
// once done, the count so far and the reward; a site whose missions are all done says so. Closed by its
// CLOSE button or the back key.

#include "missions/Mission.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace missions {

class MissionList : public engine::Behaviour {
public:
    static MissionList* ins;

    void open(const SiteMissions& site);
    void close();
    bool isOpen() const { return gameObject().activeSelf(); }
    // The back key: closes the list when it is open; false when there was nothing to close.
    bool OnBackKey();

protected:
    void awake() override { ins = this; }
    void onDestroy() override;
};

// The marker's line for a site: its stars, and "ALL DONE" once they are all filled.
std::string markerLine(const SiteMissions& site);

}  // namespace missions
