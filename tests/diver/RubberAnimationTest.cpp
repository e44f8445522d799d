/*
 * Predicts the pitch of a trembling rubber tick by tick and compares it with what RubberAnimation
 * produces. A witness component on the same object records the time and the generator state just
 * before the rubber draws. The test rewinds the generator to that state, repeats the draw, then
 * restores the generator so that the next tick is undisturbed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "diver/RubberAnimation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "support/GameGlobals.h"
#include "support/NamedCases.h"

using namespace engine;
using testing_support::caseName;
using testing_support::Named;

namespace {

// Notes the game time and the generator's state each physics tick, before the rubber beside it draws.
class TickWitness : public Behaviour {
public:
    std::vector<double> times;
    std::vector<Random::State> states;

protected:
    void fixedUpdate() override {
        times.push_back(time());
        states.push_back(Random::state());
    }
};

struct Start : Named {
    Vec3 euler;
};
class RubberTremble : public ::testing::TestWithParam<Start> {};

// Each tick adds cos(game time + a draw from 0.1 to 5) degrees to the local pitch, held between 0 and
// 350; yaw and roll stay.
TEST_P(RubberTremble, EachTickMovesThePitchByTheCosineOfTimeAndADraw) {
    const testing_support::GameGlobals globals;
    Engine engine;
    engine.scenes().add("S", 0, [](Scene&) {});
    engine.loadSceneNow("S");
    Random::initState(7);
    GameObject& rubber = createObject("Rubber1");
    rubber.transform().setLocalEulerAngles(GetParam().euler);
    // The witness has to be added before the rubber: the replay works only if its fixedUpdate runs
    // first, since a state saved after the draw would give a different number.
    auto& witness = rubber.addComponent<TickWitness>();
    rubber.addComponent<RubberAnimation>();

    float pitch = rubber.transform().localEulerAngles().x;
    float lowest = pitch, highest = pitch;
    for (int tick = 0; tick < 200; ++tick) {
        engine.frame(0.02f);
        // One frame of 0.02 s must bring exactly one physics tick, otherwise the last recorded
        // state would not belong to the pitch being checked.
        ASSERT_EQ(witness.times.size(), static_cast<std::size_t>(tick + 1));
        const Random::State after = Random::state();
        Random::setState(witness.states.back());
        const float draw = Random::range(0.1f, 5.0f);
        Random::setState(after);
        // From 349.5 a cosine of 0.8 would give 350.3, which the clamp cuts to 350.
        pitch = std::clamp(pitch + std::cos(static_cast<float>(witness.times.back()) + draw), 0.0f, 350.0f);
        const Vec3 e = rubber.transform().localEulerAngles();
        ASSERT_NEAR(e.x, pitch, 1e-3f) << "tick " << tick;
        ASSERT_NEAR(e.y, GetParam().euler.y, 1e-3f);
        ASSERT_NEAR(e.z, GetParam().euler.z, 1e-3f);
        // Carrying on from the angle read back keeps rounding in the rotation from adding up over
        // 200 ticks.
        pitch = e.x;
        lowest = std::min(lowest, pitch);
        highest = std::max(highest, pitch);
    }
    EXPECT_GT(highest - lowest, 1.0f) << "it trembles";
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 350.0f);
}

INSTANTIATE_TEST_SUITE_P(Rubbers, RubberTremble,
                         ::testing::Values(Start{{"Hanging"}, {0, 0, 0}}, Start{{"Tilted"}, {20, 30, 10}},
                                           Start{{"AtTheTop"}, {349.5f, 0, 0}}),
                         caseName);

}  // namespace
