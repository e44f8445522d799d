#include <gtest/gtest.h>

#include "flow/Game.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "support/DiveScene.h"
#include "support/NamedCases.h"

using namespace engine;
using testing_support::caseName;
using testing_support::Named;

namespace {

// The shipped sites with the rain flag set on the second.
const content::Content& rainOnTheSecondSite() {
    static const content::Content c = [] {
        content::GameData data = testing_support::shippedContent().data;
        data.levels.at(1).rain = true;
        return content::Content(std::move(data));
    }();
    return c;
}

struct Weather : Named {
    int level;
    bool rains;
};
class SiteWeather : public testing_support::DiveScene, public ::testing::WithParamInterface<Weather> {
public:
    SiteWeather() : DiveScene(rainOnTheSecondSite()) {}
};

// The camera's rain is hidden as the dive starts and shown a quarter of a second later, falling, on a
// site whose data says it rains; on a dry site it never shows.
TEST_P(SiteWeather, TheRainShowsOnlyWhereTheSiteSaysItRainsEndToEnd) {
    store->setInt("CurrentLevel", GetParam().level);
    load();
    Transform* rainAt = engine::find("Player")->transform().find("Camera/Rain");
    ASSERT_NE(rainAt, nullptr);
    GameObject* rain = &rainAt->gameObject();
    EXPECT_FALSE(rain->activeInHierarchy());
    EXPECT_EQ(Game::ins->levelHasRain(), GetParam().rains);
    seconds(0.2f);
    EXPECT_FALSE(rain->activeInHierarchy()) << "decided before a quarter of a second";
    seconds(1.0f);
    EXPECT_EQ(rain->activeInHierarchy(), GetParam().rains);
    const auto& drops = rain->getComponent<ParticleSystem>()->particles();
    if (!GetParam().rains) {
        EXPECT_TRUE(drops.empty());
        return;
    }
    ASSERT_GT(drops.size(), 100u);
    for (const auto& drop : drops)
        EXPECT_LT(drop.velocity.y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Sites, SiteWeather,
                         ::testing::Values(Weather{{"Dry"}, 1, false}, Weather{{"Raining"}, 2, true},
                                           Weather{{"DryAfterARainingOne"}, 3, false}),
                         caseName);

}  // namespace
