#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "support/ScriptedDive.h"

using namespace engine;
using testing_support::ScriptedDive;

namespace {

struct MaskBubblesEndToEnd : ScriptedDive {
    // The bubble puffs within half a metre of the diver's eye.
    int puffsAtTheMask() {
        const Vec3 eye = engine::find("Player")->transform().find("Camera")->position();
        int n = 0;
        for (ParticleSystem* ps : findObjectsOfType<ParticleSystem>())
            if (ps->gameObject().name().starts_with("BubbleParticle") &&
                distance(ps->transform().position(), eye) < 0.5f)
                ++n;
        return n;
    }
};

TEST_F(MaskBubblesEndToEnd, UnderWaterSmallBubblesRiseFromTheMaskNowAndThenAndNeverAtTheSurfaceEndToEnd) {
    load();
    int atTheSurface = 0;
    for (int i = 0; i < 20; ++i) {
        seconds(0.5f);
        atTheSurface += puffsAtTheMask();
    }
    EXPECT_EQ(atTheSurface, 0);

    goUnder();
    // Watched every quarter second for half a minute: puffs come, each lasts its two seconds, and
    // there are gaps between them.
    std::vector<double> starts;
    int last = 0;
    for (int i = 0; i < 120; ++i) {
        seconds(0.25f);
        const int now = puffsAtTheMask();
        if (now > last) starts.push_back(engine.time());
        last = now;
    }
    ASSERT_GE(starts.size(), 2u);
    EXPECT_LE(starts.size(), 6u);
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - starts[i - 1], 5.9) << "puff " << i;
}

}  // namespace
