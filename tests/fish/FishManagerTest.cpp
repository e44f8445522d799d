/*
 * Checks how fish come into a dive and organise themselves: how many are drawn, how flocks are
 * filled, how size and weight are chosen, where fish appear, how a flock changes leader and how
 * old fish are cleared. Spawning runs over several physics steps, so tests set the counts, seed
 * the first draw, start it and then wait for its closing log line. That log is shared state: a
 * test that spawns again has to clear it first, or the wait ends on the old line. Other tests skip
 * the spawner and call the flock, size or spawn point functions directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "fish/SpawnPoint.h"
#include "platform/app/InputScript.h"
#include "platform/core/Log.h"
#include "support/FishScene.h"

using namespace engine;
using testing_support::FishScene;

namespace {

struct FishManagerTest : FishScene {
    void spawnAll() {
        manager->initFishes();
        waitForSpawning();
    }
    // Gives the spawner up to 500 ticks, 10 seconds. A failed ASSERT returns only from this
    // helper, so the calling test carries on after it.
    void waitForSpawning() {
        for (int i = 0; i < 500 && !log.contains("init fishes completed"); ++i)
            ticks(1);
        ASSERT_TRUE(log.contains("init fishes completed"));
    }
    // The info lines the spawner wrote, in order.
    std::vector<std::string> spawnerLines() const {
        std::vector<std::string> out;
        // rfind with position 0 matches only at the start of a line, so a prefix in the middle of
        // another message is not taken.
        for (const std::string& line : log.texts(log::Level::Info)) {
            for (const char* prefix : {"seabass: ", "orata: ", "barracuda: ", "amberjack: ", "init fishes"})
                if (line.rfind(prefix, 0) == 0) out.push_back(line);
        }
        return out;
    }
    // A fish without a leader counts as one, even if nobody follows it.
    static std::vector<FishAI*> leadersOf(const std::vector<FishAI*>& fish) {
        std::vector<FishAI*> out;
        for (FishAI* f : fish)
            if (!f->getLeader()) out.push_back(f);
        return out;
    }
};

TEST_F(FishManagerTest, ABeginnerGetsTwoSeaBassTwoOrataNoBarracudaAndTwoAmberjackTheLogSaysSo) {
    for (int levelsPlayed : {0, 1}) {
        SCOPED_TRACE(levelsPlayed);
        loadWithFish(levelsPlayed);
        // All four counts are set to 7 to show that a beginner's dive overrides them.
        manager->seaBassCount = manager->orataCount = manager->barracudaCount = manager->amberjackCount = 7;
        placeDiver({0.0f, -4.0f, 0.0f});
        log.clear();
        // Seeded last, after loading and placing, so that the sea bass count is the next draw. The
        // range 0 to 8 belongs to the count of 7.
        seedForNextDraw(0, 8, 6);
        spawnAll();

        // The sea bass line shows the count drawn, the others the count used.
        EXPECT_EQ(spawnerLines(), (std::vector<std::string>{"seabass: 6", "orata: 2", "barracuda: 0",
                                                            "amberjack: 2", "init fishes completed"}));
        EXPECT_TRUE(fishOf("Barracuda").empty());
        for (const char* species : {"SeaBass", "Orata", "Amberjack"}) {
            const std::vector<FishAI*> fish = fishOf(species);
            const std::vector<FishAI*> leaders = leadersOf(fish);
            // Two fish asked for make one leader, whose flock draw below its minimum still gives it a
            // follower or two.
            ASSERT_EQ(leaders.size(), 1u) << species;
            EXPECT_GE(fish.size(), 2u) << species;
            EXPECT_LE(fish.size(), 3u) << species;
            // Only the leader is held to the minimum distance, as followers are scattered around
            // it and may lie closer to the diver.
            EXPECT_GE(distance(leaders[0]->transform().position(), diver().getPosition()), 15.0f) << species;
        }
        EXPECT_EQ(level().minimumSpawnDistance, 15.0f);
        EXPECT_FLOAT_EQ(manager->levelSpookinessFactor, 0.2f);
        // A beginner's fish keep a fifth of their species' spookiness: 0.5 × 0.2 = 0.1.
        for (const auto& f : manager->getAllFishes())
            EXPECT_FLOAT_EQ(f->spookiness, 0.5f * 0.2f);
    }
}

TEST_F(FishManagerTest, AfterTwoDivesTheCountsAreDrawnAndSpookinessIsTheSpecies) {
    loadWithFish(2);
    manager->seaBassCount = 7;
    seedForNextDraw(0, 8, 6);
    spawnAll();
    EXPECT_EQ(spawnerLines(), (std::vector<std::string>{"seabass: 6", "orata: 0", "barracuda: 0",
                                                        "amberjack: 0", "init fishes completed"}));
    // At least 6, not exactly, because the last flock is completed even when it passes the count.
    EXPECT_GE(fishOf("SeaBass").size(), 6u);
    EXPECT_EQ(level().minimumSpawnDistance, 20.0f);
    for (const auto& f : manager->getAllFishes()) {
        EXPECT_FLOAT_EQ(f->spookiness, 0.5f);
        // A follower may be 2 m off its leader on each axis, so up to 2 × √3, about 3.46 m, in a
        // straight line. A leader at 20 m can therefore have a follower at about 16.5.
        EXPECT_GE(distance(f->transform().position(), diver().getPosition()), 20.0f - 2.0f * std::sqrt(3.0f));
    }
}

TEST_F(FishManagerTest, FiveFishDrawnMakeTwoFlocksOfThreeTheLastNeverCutShort) {
    loadWithFish();
    manager->seaBassCount = 5;
    seedForNextDraw(0, 6, 5);
    // Called directly instead of through spawnAll, so that the state can be seen before any tick
    // has passed.
    manager->initFishes();
    // One flock a physics step: the first is there as soon as the routine starts.
    EXPECT_EQ(manager->getAllFishes().size(), 3u);
    waitForSpawning();
    const std::vector<FishAI*> fish = fishOf("SeaBass");
    const std::vector<FishAI*> leaders = leadersOf(fish);
    // After the first flock of 3 the five are not reached, so a second is made whole, giving 6.
    EXPECT_EQ(fish.size(), 6u);
    ASSERT_EQ(leaders.size(), 2u);
    for (FishAI* leader : leaders) {
        EXPECT_EQ(leader->determinedFlockSize, 2);
        EXPECT_EQ(leader->getFlock().size(), 2u);
    }
}

TEST_F(FishManagerTest, TwelveFishDrawnMakeFlocksOfTwoToNineFollowersUntilTwelveAreThere) {
    loadWithFish();
    manager->seaBassCount = 12;
    seedForNextDraw(0, 13, 12);
    spawnAll();
    // Flocks in the order they were made: each leader comes before its followers.
    int total = 0, flocks = 0;
    for (const auto& f : manager->getAllFishes()) {
        // Followers are skipped here because their leader's flock size already counts them.
        if (f->getLeader()) continue;
        const int followers = static_cast<int>(f->getFlock().size());
        EXPECT_GE(followers, 2);
        EXPECT_LE(followers, 9);
        EXPECT_EQ(f->determinedFlockSize, followers);
        // Checked before this flock is added: a new flock may start only while fewer than twelve
        // fish are there. With 11 present, one more flock may still take the total well past 12.
        EXPECT_LT(total, 12) << "a flock after the twelfth fish";
        total += 1 + followers;
        ++flocks;
    }
    EXPECT_EQ(total, static_cast<int>(fishOf("SeaBass").size()));
    EXPECT_GE(total, 12);
    // One flock holds at most a leader and nine followers, 10 fish, so twelve need at least two.
    EXPECT_GE(flocks, 2);
}

TEST_F(FishManagerTest, FollowersAreWithinATenthOfTheLeadersSizeAndTwoMetresOfItWeighingAccordingly) {
    loadWithFish();
    fish::SpeciesSettings bass;
    bass.defaultWeight = 2000.0f;
    FishAI& leader = fishAt({10.0f, -3.0f, 10.0f}, nullptr, bass);
    // With a leader at 1.4, followers must come out between 1.26 and 1.54.
    leader.setScale(1.4f, 1.4f);
    manager->createFlock(&leader, testing_support::fishTemplate("SeaBass", bass), nullptr, 6);

    EXPECT_EQ(leader.determinedFlockSize, 6);
    ASSERT_EQ(leader.getFlock().size(), 6u);
    for (const auto& ref : leader.getFlock()) {
        FishAI& f = *ref;
        EXPECT_EQ(f.getLeader(), &leader);
        EXPECT_EQ(f.transform().parent(), &find("Fishes")->transform());
        const float ratio = f.getScaleFactor() / leader.getScaleFactor();
        EXPECT_GE(ratio, 0.9f - 1e-5f);
        EXPECT_LE(ratio, 1.1f + 1e-5f);
        EXPECT_NEAR(f.transform().localScale().x, 1.4f * ratio, 1e-4f);
        // Weight changes one and a half times as fast as size: a follower at 1.4 weighs 2000 × 1.6
        // = 3200.
        EXPECT_FLOAT_EQ(f.weight, 2000.0f * (1.0f + 1.5f * (f.getScaleFactor() - 1.0f)));
        const Vec3 off = f.transform().position() - leader.transform().position();
        // The limit holds for each axis separately, so the largest of the three offsets is
        // compared, not the distance.
        EXPECT_LE(std::max({std::abs(off.x), std::abs(off.y), std::abs(off.z)}), 2.0f + 1e-4f);
    }
    // Only the six created followers are on the manager's list; the leader was placed by the test
    // and is not.
    EXPECT_EQ(manager->getAllFishes().size(), 6u);

    // No leader, or no followers asked for.
    manager->createFlock(nullptr, testing_support::fishTemplate("SeaBass"), nullptr, 3);
    FishAI& lone = fishAt({0.0f, -3.0f, 0.0f}, nullptr);
    manager->createFlock(&lone, testing_support::fishTemplate("SeaBass"), nullptr, -1);
    // The requested size is stored even when it is negative, though no follower is made.
    EXPECT_EQ(lone.determinedFlockSize, -1);
    EXPECT_TRUE(lone.getFlock().empty());
    EXPECT_EQ(manager->getAllFishes().size(), 6u);
}

TEST_F(FishManagerTest, WeightFollowsTheSizeAndNeverFallsBelowATenth) {
    loadWithFish();
    struct Case {
        float scale, weight;
        bool trophy;
    };
    // With a default weight of 1000, size 0.4 gives 1 - 0.9 = 0.1, exactly the floor, and 0.2
    // would give -0.2 and is held at 100. A trophy must be larger than 2, so 2.0 itself is not
    // one.
    const Case cases[] = {{1.0f, 1000.0f, false}, {2.0f, 2500.0f, false}, {2.2f, 2800.0f, true},
                          {0.4f, 100.0f, false},  {0.2f, 100.0f, false},  {0.6f, 400.0f, false}};
    for (const Case& c : cases) {
        FishAI& f = fishAt({0.0f, -3.0f, 0.0f}, nullptr);
        f.init(nullptr, c.scale);
        EXPECT_FLOAT_EQ(f.getWeight(), c.weight) << c.scale;
        EXPECT_EQ(f.isTrophy(), c.trophy) << c.scale;
    }
}

TEST_F(FishManagerTest, SizeDrawsMakeBigFishFromTheTopFewDraws) {
    for (int j = 1; j <= 50; ++j) {
        // Of 50 equally likely draws 45 leave the size alone, two give 1.3, one gives 1.5 and two
        // give 1.7: the 90, 4, 2 and 4 percent expected below.
        const float expected = j >= 49 ? 1.7f : j == 48 ? 1.5f : j >= 46 ? 1.3f : 1.0f;
        EXPECT_EQ(fish::sizeMultiplier(j), expected) << j;
    }
    loadWithFish();
    // A base size that cannot vary shows the multipliers alone, about as often as the draws say.
    fish::SpeciesSettings fixed;
    fixed.minScale = 1.2f;
    fixed.maxScale = 2.0f;
    FishAI& f = fishAt({0.0f, -3.0f, 0.0f}, nullptr, fixed);
    // Sizes are counted by their exact float value, so the lookups below must multiply the same
    // floats as the code under test.
    std::map<float, int> seen;
    for (int i = 0; i < 5000; ++i)
        ++seen[manager->getRandomScale(f)];
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen[1.2f] / 5000.0f, 0.90f, 0.02f);
    EXPECT_NEAR(seen[1.2f * 1.3f] / 5000.0f, 0.04f, 0.01f);
    EXPECT_NEAR(seen[1.2f * 1.5f] / 5000.0f, 0.02f, 0.01f);
    EXPECT_NEAR(seen[1.2f * 1.7f] / 5000.0f, 0.04f, 0.01f);

    // The defaults: 0.5 to 1.5, trophies above 2 only through the big multipliers.
    FishAI& usual = fishAt({0.0f, -3.0f, 0.0f}, nullptr);
    // 1.5 × 1.3 is only 1.95, so a trophy needs the 1.5 multiplier on a base above 1.33 or the 1.7
    // on a base above 1.18. The bounds are wide because these draws are not seeded.
    int trophies = 0;
    for (int i = 0; i < 5000; ++i) {
        const float s = manager->getRandomScale(usual);
        ASSERT_GE(s, 0.5f);
        ASSERT_LE(s, 1.5f * 1.7f);
        if (s > 2.0f) ++trophies;
    }
    EXPECT_GT(trophies, 20);
    EXPECT_LT(trophies, 200);
}

TEST_F(FishManagerTest, AMemberJoinsAFlockWithRoomAndTheSameSizeElseItLeadsTheNext) {
    loadWithFish();
    struct Case {
        const char* what;
        int determined, maxFlock, already;
        float leaderScale, memberScale;
        bool joins, leadsNext;
    };
    // Three results are possible: the fish joins, it becomes the leader of the next flock because
    // this one is full, or it stays alone while the old leader is kept. A size difference of 0.2
    // still joins and 0.3 does not.
    const Case cases[] = {
        {"room and the same size", 3, 10, 0, 1.0f, 1.2f, true, false},
        {"a determined flock size of 0", 0, 10, 0, 1.0f, 1.0f, false, true},
        {"a full flock", 2, 10, 2, 1.0f, 1.0f, false, true},
        {"sizes too far apart", 3, 10, 0, 1.0f, 1.3f, false, false},
        {"more than the species' flock", 5, 1, 1, 1.0f, 1.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fish::SpeciesSettings s;
        s.maxFlockSize = c.maxFlock;
        FishAI& leader = fishAt({0.0f, -3.0f, 0.0f}, nullptr, s);
        leader.setScale(c.leaderScale, c.leaderScale);
        leader.determinedFlockSize = c.determined;
        // Fill the flock beforehand, so that the full and over-limit rows start with their
        // followers in place.
        for (int i = 0; i < c.already; ++i)
            leader.addFlockFish(&fishAt({1.0f, -3.0f, 0.0f}, nullptr));
        FishAI& member = fishAt({2.0f, -3.0f, 0.0f}, nullptr);
        member.setScale(c.memberScale, c.memberScale);
        const std::size_t before = leader.getFlock().size();

        // The return value is the leader to offer the next fish to, which is why a fish turned
        // away for its size gives back the old one.
        FishAI* next = manager->addflockMember(&leader, &member);

        EXPECT_EQ(member.getLeader(), c.joins ? &leader : nullptr);
        EXPECT_EQ(leader.getFlock().size(), before + (c.joins ? 1u : 0u));
        EXPECT_EQ(next, c.leadsNext ? &member : &leader);
        if (c.leadsNext) {
            EXPECT_GE(member.determinedFlockSize, member.minFlockSize);
            // The new leader draws its own flock size, from the minimum up to but not including
            // the maximum.
            EXPECT_LT(member.determinedFlockSize, member.maxFlockSize);
        }
    }
    FishAI& alone = fishAt({0.0f, -3.0f, 0.0f}, nullptr);
    // Without a leader so far, the fish itself becomes the first.
    EXPECT_EQ(manager->addflockMember(nullptr, &alone), &alone);
}

TEST_F(FishManagerTest, AHandOverMakesAMemberTheLeaderOfEveryoneAndTheOldLeaderFollowsIt) {
    loadWithFish();
    FishAI& old = fishAt({0.0f, -3.0f, 0.0f}, nullptr);
    manager->createFlock(&old, testing_support::fishTemplate("SeaBass"), nullptr, 4);
    // Copied first, because the hand-over empties the old leader's flock and the order is needed
    // for the comparison.
    const std::vector<Ref<FishAI>> members = old.getFlock();

    old.replaceLeader();

    // Which member takes over is not fixed, so the expected flock is built around whichever one
    // was chosen.
    FishAI* chosen = old.getLeader();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->getLeader(), nullptr);
    EXPECT_TRUE(old.getFlock().empty());
    // The others in their old order, then the old leader.
    std::vector<FishAI*> expected;
    for (const auto& m : members)
        if (m.get() != chosen) expected.push_back(m.get());
    expected.push_back(&old);
    std::vector<FishAI*> flock;
    for (const auto& m : chosen->getFlock())
        flock.push_back(m.get());
    EXPECT_EQ(flock, expected);
    for (FishAI* f : expected)
        EXPECT_EQ(f->getLeader(), chosen);

    // A follower hands nothing over, nor does a fish without followers.
    const std::vector<Ref<FishAI>> before = chosen->getFlock();
    old.replaceLeader();
    EXPECT_EQ(chosen->getFlock(), before);
    FishAI& lone = fishAt({5.0f, -3.0f, 0.0f}, nullptr);
    lone.replaceLeader();
    EXPECT_EQ(lone.getLeader(), nullptr);
}

TEST_F(FishManagerTest, AHitOrDeadMemberPickedForTheHandOverOnlyLeavesTheFlock) {
    loadWithFish();
    FishAI& leader = fishAt({0.0f, -3.0f, 0.0f}, nullptr);
    manager->createFlock(&leader, testing_support::fishTemplate("SeaBass"), nullptr, 3);
    // One member for each state that rules out leading: hit in the body, hit in the spine, and
    // dead.
    leader.getFlock()[0]->OnHit(false, false, 1.0f, nullptr);
    leader.getFlock()[1]->OnHit(false, true, 4.0f, nullptr);
    leader.getFlock()[2]->OnHit(true, false, 1e6f, nullptr);
    std::vector<Ref<FishAI>> members = leader.getFlock();

    // Runs for 2, 1 and 0 fish left. The counter is unsigned, so after 0 it wraps to its largest
    // value, and left + 1 becomes 0 and ends the loop.
    for (std::size_t left = 2; left + 1 > 0; --left) {
        leader.replaceLeader();
        ASSERT_EQ(leader.getFlock().size(), left);
        EXPECT_EQ(leader.getLeader(), nullptr);
        for (const auto& m : leader.getFlock())
            EXPECT_EQ(m->getLeader(), &leader);
    }
    // The ones that left were dropped and nothing more.
    for (const auto& m : members)
        EXPECT_TRUE(m->getFlock().empty());
}

TEST_F(FishManagerTest, ASpawnPointIsTheFirstDrawFarEnoughOrElseTheFiftieth) {
    const Vec3 diver{10.0f, -3.0f, 20.0f};
    // Draws that stay close to the diver until the `far`th candidate, counting how many are made.
    struct Draws {
        // Candidates are numbered from 1, so the default of 0 matches none and each draw stays
        // near the diver.
        int far = 0;
        int calls = 0;
        float operator()(float, float hi) {
            // Three calls make one candidate, in the order x, y, z: calls 0 to 2 belong to the
            // first, 3 to 5 to the second.
            const int candidate = calls / 3 + 1;
            const int axis = calls % 3;
            ++calls;
            if (axis == 1) return -3.0f;                                           // the diver's height
            if (candidate == far) return hi;                                       // a corner, far off
            return 0.001f * static_cast<float>(candidate) * (axis == 0 ? 1 : -1);  // right by the diver
        }
    };
    Draws never;
    const Vec3 last = fish::searchSpawnPoint(diver, 15.0f, -5.0f, -2.0f, never);
    // Fifty candidates of three draws each. The offset grows by a millimetre per candidate, so
    // 0.05 identifies the fiftieth as the one returned.
    EXPECT_EQ(never.calls, 150);
    EXPECT_EQ(last, diver + Vec3(0.05f, 0.0f, -0.05f));

    Draws seventh{7};
    const Vec3 p = fish::searchSpawnPoint(diver, 15.0f, -5.0f, -2.0f, seventh);
    // The search stops at the seventh candidate, 7 × 3 draws. Its corner lies 1.25 × 15 = 18.75 m
    // out on both x and z, about 26.5 m away.
    EXPECT_EQ(seventh.calls, 21);
    EXPECT_EQ(p, diver + Vec3(1.25f * 15.0f, 0.0f, 1.25f * 15.0f));
}

TEST_F(FishManagerTest, SpawnPointsLieInTheBandAroundTheDiverAtLeastTheMinimumAway) {
    loadWithFish();
    // The diver is deeper than the spawn band of -5 to -2, so heights taken from the diver instead
    // of the level would fail below.
    placeDiver({30.0f, -8.0f, -40.0f});
    FishAI& f = fishAt({0.0f, -3.0f, 0.0f}, nullptr);
    for (int i = 0; i < 2000; ++i) {
        const Vec3 p = f.getSpawnPoint(20.0f);
        ASSERT_GE(distance(p, diver().getPosition()), 20.0f);
        // The search reaches 1.25 times the minimum to each side, here 1.25 × 20 = 25 m.
        ASSERT_LE(std::abs(p.x - 30.0f), 25.0f);
        ASSERT_LE(std::abs(p.z + 40.0f), 25.0f);
        ASSERT_GE(p.y, -5.0f);  // the level's band, not the diver's height
        ASSERT_LE(p.y, -2.0f);
    }
}

TEST_F(FishManagerTest, ClearingDestroysEveryFishOfTheLastDive) {
    loadWithFish();
    manager->seaBassCount = manager->amberjackCount = 10;
    spawnAll();
    // A copy of the references, which outlives the manager's own list and can show afterwards that
    // the fish are gone.
    std::vector<Ref<FishAI>> fish = manager->getAllFishes();
    ASSERT_FALSE(fish.empty());
    manager->clearFishes();
    EXPECT_TRUE(manager->getAllFishes().empty());
    // The list is empty at once, but the objects are checked only after a tick.
    ticks(1);
    for (const auto& f : fish)
        EXPECT_FALSE(f);
    EXPECT_EQ(find("Fishes")->transform().childCount(), 0u);
}

// The DIVE button is where a dive's fish come from: it clears whatever fish were there and, within a
// second, the spawner starts on the site's.
TEST_F(FishManagerTest, TheDiveButtonClearsTheLastFishAndSpawnsNewOnesWithinASecond) {
    loadWithFish();
    manager->seaBassCount = manager->orataCount = 6;
    spawnAll();
    const std::vector<Ref<FishAI>> before = manager->getAllFishes();
    ASSERT_FALSE(before.empty());
    // Drops the first spawn's lines; otherwise both waits below would be satisfied by them
    // immediately.
    log.clear();
    auto parsed = app::InputScript::parse("0 click Canvas/DiveButton\n");
    ASSERT_TRUE(parsed.ok());
    systems.script().play(parsed.script);
    ticks(1);
    for (const auto& f : before)
        EXPECT_FALSE(f);
    const float clicked = now();
    while (now() < clicked + 1.0f && !log.contains("seabass: "))
        ticks(1);
    EXPECT_TRUE(log.contains("seabass: "));
    waitForSpawning();
    EXPECT_FALSE(manager->getAllFishes().empty());
    // Each fish now on the list must be a new one, not a reference kept from the previous dive.
    for (const auto& f : manager->getAllFishes())
        EXPECT_TRUE(std::find(before.begin(), before.end(), f) == before.end());
}

TEST_F(FishManagerTest, WithoutTheFishesObjectNothingIsSpawnedAndTheLogSaysWhy) {
    loadWithFish();
    manager->seaBassCount = 5;
    destroy(find("Fishes"));
    ticks(1);
    // Not through spawnAll, whose wait expects the completion line that must not appear here.
    manager->initFishes();
    ticks(10);
    EXPECT_TRUE(manager->getAllFishes().empty());
    EXPECT_TRUE(log.contains(log::Level::Error, "\"Fishes\""));
    EXPECT_FALSE(log.contains("init fishes completed"));
}

TEST_F(FishManagerTest, ATemplateWithoutItsPartsIsNamedInTheLog) {
    loadWithFish();
    manager->seaBassCount = 3;
    // Replaced after loading, since the fixture's scene has to exist before its template can be
    // swapped for one without parts.
    manager->seaBassTemplate.prefab = Prefab{};
    manager->seaBassTemplate.prefab.name = "Bare";
    seedForNextDraw(0, 4, 3);
    spawnAll();
    // The warning names the species, not the prefab's name "Bare", and gathers the lacking parts
    // into one line.
    EXPECT_TRUE(log.contains(log::Level::Warning,
                             "The seabass template lacks a rigid body, an animator, a \"Tail\" child"));
    // Such fish still swim, for what they are worth.
    EXPECT_EQ(manager->getAllFishes().size(), 3u);
}

}  // namespace
