#pragma once
// A dive site on the level map: a button on the map picture that opens once the player's experience
// reaches the site's requirement. Selecting it stores its level as the one the next dive plays.

#include "missions/Mission.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

// A marker's configured values, as data/map.json gives them.
struct MarkerSettings {
    float requiredXP = 0.0f;
    int levelIndex = 1;  // as stored under "CurrentLevel": 1 is the dive scene's first level

    bool isOpenAt(float xp) const { return xp >= requiredXP; }

    friend bool operator==(const MarkerSettings&, const MarkerSettings&) = default;
};

class MarkerButton : public engine::Behaviour, public MarkerSettings {
public:
    missions::SiteMissions siteMissions;  // the site's, listed when an open marker is tapped

    void OnSelected();

    float getXp() const { return xp; }
    bool isOpen() const { return isOpenAt(xp); }

protected:
    // Locks are worked out once a visit, when the marker first becomes active.
    void start() override;

private:
    float xp = 0.0f;
    engine::Ref<engine::GameObject> map;
};
