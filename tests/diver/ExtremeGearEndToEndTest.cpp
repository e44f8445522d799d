#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "content/models/Meshes.h"
#include "flow/Level.h"
#include "platform/core/Transform.h"
#include "support/NamedCases.h"
#include "support/ScriptedDive.h"

using namespace engine;
using testing_support::Named;
using testing_support::ScriptedDive;
using State = GameManager::GameState;

namespace {

// The shipped content with gear at the ends of the items' ranges: a wetsuit, a belt and a speargun and
// mask that lift as much as they may ("Up") or sink as much ("Down"), and the slowest and fastest fins.
// None of them burns oxygen, so the breath is the diver's own.
const content::Content& extremeGear() {
    static const content::Content c = [] {
        content::GameData data = testing_support::shippedContent().data;
        content::EquipmentData& e = data.equipment;
        auto add = [](std::vector<content::ItemEntry> & slot, const char* code, float buoyancy) -> auto& {
            content::ItemEntry i = slot.front();
            i.itemCode = i.itemName = code;
            i.defaultItem = false;
            i.buoyancy = buoyancy;
            i.oxygenConsumptionSpeed = 0.0f;
            slot.push_back(i);
            return slot.back();
        };
        for (const auto& [suffix, b] : {std::pair{"Up", 2.0f}, std::pair{"Down", -2.0f}}) {
            add(e.wetsuits, (std::string("XSuit") + suffix).c_str(), b);
            add(e.weights, (std::string("XBelt") + suffix).c_str(), b);
            add(e.spearguns, (std::string("XGun") + suffix).c_str(), b);
            add(e.masks, (std::string("XMask") + suffix).c_str(), b);
        }
        content::ItemEntry& slow = add(e.fins, "XFinsSlow", 2.0f);
        slow.diveSpeed = -0.5f;
        slow.upSpeed = -0.4f;
        content::ItemEntry& fast = add(e.fins, "XFinsFast", -2.0f);
        fast.diveSpeed = 2.0f;
        fast.upSpeed = 2.0f;
        return content::Content(std::move(data));
    }();
    return c;
}

struct Gear : Named {
    const char* suit;
    const char* belt;
    const char* fins;
    const char* gunAndMask;
};

// Every way the two buoyant items and the fins can pull at their extremes.
constexpr Gear kGear[] = {
    {{"AllLiftSlowFins"}, "Up", "Up", "Slow", "Up"},
    {{"AllLiftFastFins"}, "Up", "Up", "Fast", "Up"},
    {{"LiftingSuitSinkingBeltSlowFins"}, "Up", "Down", "Slow", "Up"},
    {{"LiftingSuitSinkingBeltFastFins"}, "Up", "Down", "Fast", "Down"},
    {{"SinkingSuitLiftingBeltSlowFins"}, "Down", "Up", "Slow", "Down"},
    {{"SinkingSuitLiftingBeltFastFins"}, "Down", "Up", "Fast", "Up"},
    {{"AllSinkSlowFins"}, "Down", "Down", "Slow", "Down"},
    {{"AllSinkFastFins"}, "Down", "Down", "Fast", "Down"},
};

struct ExtremeGear : ScriptedDive, ::testing::WithParamInterface<std::tuple<Gear, int>> {
    ExtremeGear() : ScriptedDive(extremeGear()) { frameStep = 1.0f / 30.0f; }

    void wear(const Gear& g) {
        for (const std::string& code :
             {std::string("XSuit") + g.suit, std::string("XBelt") + g.belt, std::string("XFins") + g.fins,
              std::string("XGun") + g.gunAndMask, std::string("XMask") + g.gunAndMask})
            store->setInt("ItemEquipped_" + code, 1);
        store->setFloat("XP", 50.0f);
    }
    // The sand under the diver, as the site's floor was made.
    float floorUnderDiver(int site) const {
        const content::LevelEntry& l = extremeGear().data.levels[static_cast<std::size_t>(site - 1)];
        const Vec3 p = diver().getPosition();
        return content::meshes::terrainHeight(p.x, p.z, l.geometry.terrainSize, l.waterBottomLevel,
                                              l.geometry.hillHeight,
                                              static_cast<std::uint32_t>(l.geometry.seed));
    }
};

// On the shallowest and the deepest site: DIVE takes the diver under and down to the floor, the floor
// holds it, UP brings it up without a stop, and from start to the level-end screen it never leaves the
// water column. The shallow dive is always completed; the deep one may cost the breath.
TEST_P(ExtremeGear, TheDiverStaysBetweenTheFloorAndTheSurfaceAndDiveAndUpMoveItEndToEnd) {
    const auto& [gear, site] = GetParam();
    wear(gear);
    store->setInt("CurrentLevel", site);
    load();
    const float surface = findObjectOfType<Level>()->waterSurfaceLevel;
    float lowest = 1e9f, highest = -1e9f, belowFloor = -1e9f;
    auto track = [&] {
        const float y = diver().getPlayerDepth();
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        belowFloor = std::max(belowFloor, floorUnderDiver(site) - y);
    };
    input({"click Canvas/DiveButton"});
    ASSERT_TRUE(runWhile([&] { return track(), !diver().isUnderWater(); }, 15.0)) << "never went under";
    ASSERT_TRUE(runWhile([&] { return track(), !diver().isGrounded(); }, 100.0)) << "never reached the floor";
    const float landed = diver().getPlayerDepth();
    seconds(3.0f, frameStep);
    EXPECT_NEAR(diver().getPlayerDepth(), landed, 1e-4f) << "the floor let the diver go";

    press("click Canvas/UpButton");
    float last = diver().getPlayerDepth();
    bool rising = true, wasSwimming = false;
    ASSERT_TRUE(runWhile(
        [&] {
            track();
            // From the first physics step after the press.
            const bool swimming = diver().isSwimmingUp() && !diver().isBlackout();
            if (swimming && wasSwimming) rising = rising && diver().getPlayerDepth() > last;
            wasSwimming = swimming;
            last = diver().getPlayerDepth();
            return state() != State::LevelCompleted && state() != State::LevelFailed;
        },
        200.0));
    EXPECT_TRUE(rising) << "UP let the diver sink";
    if (site == 1) {
        EXPECT_EQ(state(), State::LevelCompleted);
    }
    runWhile([&] { return track(), true; }, 3.0);  // and nothing lifts it afterwards

    EXPECT_LE(belowFloor, 0.01f) << "under the sand";
    EXPECT_LE(highest, surface + 0.5f) << "out of the water";
    EXPECT_LT(lowest, findObjectOfType<Level>()->waterBottomLevel + 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Gear, ExtremeGear,
                         ::testing::Combine(::testing::ValuesIn(kGear), ::testing::Values(1, 5)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "OnSite" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
