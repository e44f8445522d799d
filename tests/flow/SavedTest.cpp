/*
 * Checks that hand-edited or extreme stored values are brought into range when they are read, and
 * that a dive started from them still plays and counts. The first two tests work without a scene:
 * they swap the shared store through setPrefs, read the keys directly and use a log capture to see
 * whether the read complained. The last test fills the fixture's own store before load(), then
 * drags the view and books coins, comparing the live objects with what the store holds afterwards.
 */
#include "flow/Saved.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <variant>

#include "diver/PlayerController.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "support/DiveScene.h"
#include "support/GameGlobals.h"

using namespace engine;
using testing_support::DiveScene;

namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Every key of the table, read back from a store a player or a designer could have edited by hand: a
// value in range reads as it is, one outside reads its nearest bound, a float that is not a number
// reads the default; each change says which key it was.
TEST(Saved, EveryKeyIsReadIntoItsRange) {
    // One stored value and what its key should make of it. The read is kept as a function because
    // it must run after the loop has installed that case's store; a value read while the table is
    // built would come from whatever store was there before.
    struct Case {
        const char* key;
        std::variant<int, float> stored;
        std::function<double()> read;
        double expected;
        bool warns;
    };
    // The inner lambda keeps the key by reference, so hand these helpers only keys that outlive
    // the table, as the saved:: ones do. All results become double, which holds every int exactly,
    // INT_MAX included.
    auto i = [](const saved::IntKey& k) { return [&k] { return static_cast<double>(k.read()); }; };
    auto f = [](const saved::FloatKey& k) { return [&k] { return static_cast<double>(k.read()); }; };
    // A prefixed key gets its full name from the suffix given at the read: saved::itemOwned with
    // this one looks up "ItemOwned_SG_Sparrow60", so the key strings in the table must end the
    // same way.
    auto p = [](const saved::PrefixedIntKey& k) {
        return [&k] { return static_cast<double>(k.read(std::string_view("SG_Sparrow60"))); };
    };
    // The stored type matters as much as the value. Under an int key 150.0f reads 150 quietly, but
    // 150.5f is not cut to 150: it reads 0 and warns. Infinity counts as not a number, so
    // ControlSensitivity reads its default 1 from kInf, while 100.0f reads the upper bound 3.
    const Case cases[] = {
        {"Coins", 150, i(saved::coins), 150, false},
        {"Coins", 150.0f, i(saved::coins), 150, false},
        {"Coins", -5, i(saved::coins), 0, true},
        {"Coins", INT_MAX, i(saved::coins), INT_MAX, false},
        {"Coins", 150.5f, i(saved::coins), 0, true},
        {"CurrentLevel", 0, i(saved::currentLevel), 1, true},
        {"CurrentLevel", INT_MIN, i(saved::currentLevel), 1, true},
        {"CurrentLevel", 4, i(saved::currentLevel), 4, false},
        {"LevelsPlayed", -1, i(saved::levelsPlayed), 0, true},
        {"LevelsPlayed", INT_MAX, i(saved::levelsPlayed), INT_MAX, false},
        {"XP", 5, f(saved::xp), 5, false},
        {"XP", 12.5f, f(saved::xp), 12.5, false},
        {"XP", kNan, f(saved::xp), 1, true},
        {"XP", -kInf, f(saved::xp), 1, true},
        {"XP", 0.0f, f(saved::xp), 1, true},
        {"XP", 1e30f, f(saved::xp), 50, true},
        {"UserRatedGame", 7, i(saved::userRatedGame), 1, true},
        {"Vibration", -1, i(saved::vibration), 0, true},
        {"Sounds", 2, i(saved::sounds), 1, true},
        {"Sounds", 0, i(saved::sounds), 0, false},
        {"ControlSensitivity", kNan, f(saved::controlSensitivity), 1, true},
        {"ControlSensitivity", kInf, f(saved::controlSensitivity), 1, true},
        {"ControlSensitivity", 100.0f, f(saved::controlSensitivity), 3, true},
        {"ControlSensitivity", 0.0f, f(saved::controlSensitivity), 0.2f, true},
        {"ControlSensitivity", 2, f(saved::controlSensitivity), 2, false},
        {"Graphics", 3, i(saved::graphics), 2, true},
        {"Graphics", -1, i(saved::graphics), 0, true},
        {"Graphics", 1, i(saved::graphics), 1, false},
        {"AdsCounter", INT_MAX, i(saved::adsCounter), 2, true},
        {"AdsCounter", 1, i(saved::adsCounter), 1, false},
        {"StayStillMessage", -3, i(saved::stayStillMessage), 0, true},
        {"SwimUpMessage", INT_MAX, i(saved::swimUpMessage), INT_MAX, false},
        {"ItemEquipped_SG_Sparrow60", 5, p(saved::itemEquipped), 1, true},
        {"ItemOwned_SG_Sparrow60", -1, p(saved::itemOwned), 0, true},
        {"ItemOwned_SG_Sparrow60", 1.0f, p(saved::itemOwned), 1, false},
        {"CategoryUnlocked_SG_Sparrow60", 3, p(saved::categoryUnlocked), 1, true},
        {"DefaultItemChanged_SG_Sparrow60", 2, p(saved::defaultItemChanged), 1, true},
        {"MissionDone_SG_Sparrow60", 3, p(saved::missionDone), 1, true},
        {"MissionCount_SG_Sparrow60", -2, p(saved::missionCount), 0, true},
        {"MissionCount_SG_Sparrow60", INT_MAX, p(saved::missionCount), INT_MAX, false},
    };
    for (const Case& c : cases) {
        auto store = std::make_unique<MemoryPrefs>();
        std::visit(
            [&store, &c](auto v) {
                // Keeps an int case an int and a float case a float in the store; writing both one
                // way would lose the cases that store one type under a key of the other.
                if constexpr (std::is_same_v<decltype(v), int>) {
                    store->setInt(c.key, v);
                } else {
                    store->setFloat(c.key, v);
                }
            },
            c.stored);
        setPrefs(std::move(store));
        // Starts after the store is in place and just before the read, so the warnings counted
        // below belong to this case alone.
        log::Capture capture;
        const double read = c.read();
        EXPECT_FLOAT_EQ(read, c.expected) << c.key;
        const auto warnings = capture.texts(log::Level::Warning);
        if (c.warns) {
            // An assert, since the next line indexes the first warning. The quotes around the key
            // in that search keep a longer key name from passing for this one.
            ASSERT_EQ(warnings.size(), 1u) << c.key;
            EXPECT_NE(warnings[0].find(std::string("\"") + c.key + "\""), std::string::npos) << warnings[0];
        } else {
            // The message after << is evaluated only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(warnings.empty()) << c.key << ": " << warnings.front();
        }
    }
    setPrefs(nullptr);
}

// A missing key is normal, as on a first start, so nothing at all may be logged, not even below a
// warning. The defaults are not all zero: the level, XP, sensitivity, vibration and an unlocked
// category start at 1.
TEST(Saved, ReadsWithNothingStoredGiveTheDefaultsQuietly) {
    setPrefs(nullptr);
    log::Capture capture;
    EXPECT_EQ(saved::coins.read(), 0);
    EXPECT_EQ(saved::currentLevel.read(), 1);
    EXPECT_EQ(saved::xp.read(), 1.0f);
    EXPECT_EQ(saved::controlSensitivity.read(), 1.0f);
    EXPECT_EQ(saved::vibration.read(), 1);
    EXPECT_EQ(saved::categoryUnlocked.read(std::string_view("Fins")), 1);
    EXPECT_TRUE(capture.lines().empty());
}

// A store at the edge of every key still plays a whole dive: a site is built, the view turns by a
// finite amount, the counters stop at their top instead of overflowing, and the file keeps them there.
struct EdgeOfTheStore : DiveScene {};

TEST_F(EdgeOfTheStore, AStoreAtTheEdgeOfEveryKeyPlaysAndCountsADive) {
    store->setFloat("XP", kNan);
    store->setFloat("ControlSensitivity", kInf);
    store->setInt("CurrentLevel", -4);
    store->setInt("LevelsPlayed", INT_MAX);
    // Room for ten more coins only, so the 50 booked below would already overflow a plain sum.
    store->setInt("Coins", INT_MAX - 10);
    store->setInt("AdsCounter", INT_MAX);
    load();
    ASSERT_NE(Game::ins->getLevel(), nullptr) << "no site was built";
    EXPECT_EQ(PlayerController::ins->getXp(), 1.0f);
    EXPECT_EQ(Game::ins->getControlSensitivity(), 1.0f);

    // A drag on the joystick's side turns the view.
    const Quat before = PlayerController::ins->transform().rotation();
    input::touchDown(0, {400, 300});
    frames(2);
    for (int k = 1; k <= 20; ++k) {
        // Twenty steps of (10, -5) lead from (400, 300) to (600, 200), where the finger lifts. A
        // frame runs after each step so that the drag arrives as movement over time.
        input::touchMove(0, {400.0f + 10.0f * static_cast<float>(k), 300.0f - 5.0f * static_cast<float>(k)});
        frames(1);
    }
    input::touchUp(0, {600, 200});
    frames(5);
    const Vec3 e = PlayerController::ins->transform().eulerAngles();
    EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z)) << e.x << " " << e.y;
    // For unit quaternions the dot product is the cosine of half the angle between them, and its
    // sign is dropped because q and -q are the same rotation. Below 0.9999 means a turn of more
    // than about 1.6 degrees.
    EXPECT_LT(std::fabs(glm::dot(before, PlayerController::ins->transform().rotation())), 0.9999f)
        << "the drag did not turn the view";

    GameManager::ins->addEarnedCoins(50);
    // 50 + INT_MAX must stop at INT_MAX in the dive's own count, before that count is added to a
    // stored total that is itself ten short of the top.
    GameManager::ins->addEarnedCoins(INT_MAX);
    GameManager::ins->OnLevelCompletedAnimation();
    seconds(1.1f, 0.02f);
    EXPECT_EQ(GameManager::ins->getEarnedCoins(), INT_MAX);
    EXPECT_EQ(store->getInt("Coins"), INT_MAX);
    EXPECT_EQ(store->getInt("LevelsPlayed"), INT_MAX);
    // The reward adds coins after the dive has paid, so this path needs its own stop at the top as
    // well.
    GameManager::ins->OnUserEarnedReward(1);
    EXPECT_EQ(store->getInt("Coins"), INT_MAX);
}

}  // namespace
