#pragma once
// The environment of one dive site: where the surface and the floor are, where fish swim, and the
// colours and fog of its water. Sits on the root of each level template.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

class UnderWaterEffect;

// A site's configured values, as data/levels.json gives them; the Level component is made of them.
struct LevelSettings {
    float waterSurfaceLevel = 0.15f;
    float waterBottomLevel = -9.0f;
    float minFishSpawnDepth = -2.0f;  // the shallow bound
    float maxFishSpawnDepth = -5.0f;  // the deep bound
    float minimumSpawnDistance = 20.0f;
    engine::Color waterSurfaceColor{0, 0, 0, 0};
    engine::Color fogColor{0, 0, 0, 0};
    float fogDensity = 0.0f;
    float murkiness = 1.0f;  // above 1 the fog also thickens above murkinessDepth
    float murkinessDepth = -5.0f;
    bool rain = false;         // it rains over the site: the diver's camera shows the rain
    float visibility = 12.0f;  // metres, 0.1 to 15: the clearer the water, the less the view blurs

    friend bool operator==(const LevelSettings&, const LevelSettings&) = default;
};

class Level : public engine::Behaviour, public LevelSettings {
public:
    engine::Ref<engine::GameObject> waterSurface;

    // How fast the water takes the light, for water of the fog's colour: each colour goes by this much
    // a metre times how dark the fog is in it, so reds go first and a dark blue site's deep floor ends
    // in blue-black.
    static constexpr float kAbsorption = 0.035f;

protected:
    void start() override;
    // The underwater wash follows the water's colour at the eye's depth.
    void lateUpdate() override;

private:
    engine::Ref<UnderWaterEffect> view_;
};
