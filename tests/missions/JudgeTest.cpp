// Each kind of mission against made-up dives: what completes it, what does not, and that a mission done
// once is paid once.
#include <gtest/gtest.h>

#include "missions/Judge.h"
#include "support/NamedCases.h"

namespace {

using divelog::DiveRecord;
using divelog::HitZone;
using missions::Kind;
using missions::Mission;
using testing_support::caseName;
using testing_support::Named;

// A completed dive to a 9 m floor, lying there 25 s, back with 40 % of the breath, no fish.
DiveRecord dive() {
    // The base record that the other dive helpers copy and alter, so a change to one of these
    // numbers shifts the expected results in the table and in the judge tests below.
    DiveRecord d;
    d.site = "Coral Shallows";
    d.level = 1;
    d.floorDepth = 9.0f;
    // Short of the 9 m floor, yet it counts as reaching it: FloorAndBreathKept expects a pass at
    // 8.4 m, while BreathKeptAboveTheFloor expects a failure at 7.0 m.
    d.maxDepth = 8.4f;
    d.bottomTime = 25.0f;
    // A fraction of the full breath, where the missions ask in percent: 0.4 meets a mission for
    // 40, 0.39 does not.
    d.lowestBreath = 0.4f;
    d.result = divelog::Result::Completed;
    return d;
}

// The catch is weighed in grams but missions ask in kilograms, so 1501 g beats a mission for 1.5.
// The defaults give a landed body shot, which neither a head-shot nor a spine-shot mission
// accepts.
DiveRecord withFish(const char* species, float grams, HitZone zone = HitZone::Body, bool landed = true) {
    DiveRecord d = dive();
    d.fish = divelog::Catch{species, grams, zone, landed};
    return d;
}

// Each entry pairs a species with its distance in metres, which is held against the mission's own
// limit.
DiveRecord withPhoto(std::vector<divelog::InFrame> fish) {
    DiveRecord d = dive();
    d.photos.push_back(divelog::Photo{"p1.png", 12.0f, 8.0f, std::move(fish), false});
    return d;
}

// Fields not set here keep their defaults. ALandedFishCountsOne relies on that for the count,
// which a single landed fish must satisfy.
Mission mission(Kind kind) {
    Mission m;
    m.id = "m";
    m.kind = kind;
    m.reward = 40;
    return m;
}
Mission species(Kind kind, const char* name) {
    Mission m = mission(kind);
    m.species = name;
    return m;
}
Mission numbered(Kind kind, float value) {
    Mission m = mission(kind);
    // One value fills all three fields, so the same helper serves several kinds: 1.5 is kilograms
    // for LandOver, 25 is seconds for BottomTime, 40 is percent for BreathKept.
    m.kilograms = m.seconds = m.percent = value;
    return m;
}
Mission photo(const char* name, float metres) {
    Mission m = species(Kind::Photo, name);
    m.metres = metres;
    return m;
}

// Built by aggregate initialisation: the base with the case's name comes first, then the members
// in this order, so reordering them breaks every row of the table.
struct KindCase : Named {
    Mission mission;
    DiveRecord dive;
    bool done;
};

class MissionKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(MissionKinds, ADiveDoesTheMissionOrNot) {
    const KindCase& c = GetParam();
    EXPECT_EQ(missions::meets(c.mission, c.dive), c.done);
    // Starts from empty progress, so this one dive has to finish the mission by itself, and the
    // outcome must agree with what meets says.
    const missions::Progress after = missions::afterDive(c.mission, c.dive, {});
    EXPECT_EQ(after.done, c.done);
}

// Works on its own copy. The fish stays in the record with its species and zone but is no longer
// landed, so a lost fish can be told from no fish at all.
DiveRecord blackout(DiveRecord d) {
    d.result = divelog::Result::Blackout;
    if (d.fish) d.fish->landed = false;
    return d;
}
DiveRecord breath(float left, float maxDepth = 8.4f) {
    DiveRecord d = dive();
    d.lowestBreath = left;
    d.maxDepth = maxDepth;
    return d;
}

// Limits are tested at their edge: exactly 1500 g is not over 1.5 kg, but exactly 25 s, 40 % and
// 3.0 m are enough. The blackout case asks for 20 s of a 25 s dive, so only the result can fail
// it.
INSTANTIATE_TEST_SUITE_P(
    Table, MissionKinds,
    ::testing::Values(
        KindCase{{"TheSpeciesLanded"}, species(Kind::LandSpecies, "Orata"), withFish("Orata", 900.0f), true},
        KindCase{
            {"AnotherSpecies"}, species(Kind::LandSpecies, "Orata"), withFish("Sea Bass", 900.0f), false},
        KindCase{{"TheSpeciesStruckButLost"},
                 species(Kind::LandSpecies, "Orata"),
                 blackout(withFish("Orata", 900.0f)),
                 false},
        KindCase{{"NoFish"}, species(Kind::LandSpecies, "Orata"), dive(), false},
        KindCase{{"HeavierThanAsked"}, numbered(Kind::LandOver, 1.5f), withFish("Sea Bass", 1501.0f), true},
        KindCase{
            {"JustTheWeightIsNotOver"}, numbered(Kind::LandOver, 1.5f), withFish("Sea Bass", 1500.0f), false},
        KindCase{{"AHeadShot"}, mission(Kind::HeadShot), withFish("Orata", 500.0f, HitZone::Head), true},
        KindCase{{"ASpineShotIsNoHeadShot"},
                 mission(Kind::HeadShot),
                 withFish("Orata", 500.0f, HitZone::Spine),
                 false},
        KindCase{{"ASpineShot"}, mission(Kind::SpineShot), withFish("Orata", 500.0f, HitZone::Spine), true},
        KindCase{{"ABodyShotIsNoSpineShot"}, mission(Kind::SpineShot), withFish("Orata", 500.0f), false},
        KindCase{{"AHeadShotLostInABlackout"},
                 mission(Kind::HeadShot),
                 blackout(withFish("Orata", 500.0f, HitZone::Head)),
                 false},
        KindCase{{"BottomTimeReached"}, numbered(Kind::BottomTime, 25.0f), dive(), true},
        KindCase{{"BottomTimeShort"}, numbered(Kind::BottomTime, 26.0f), dive(), false},
        KindCase{{"BottomTimeOfABlackout"}, numbered(Kind::BottomTime, 20.0f), blackout(dive()), false},
        KindCase{{"FloorAndBreathKept"}, numbered(Kind::BreathKept, 40.0f), breath(0.4f), true},
        KindCase{{"FloorButTooLittleBreath"}, numbered(Kind::BreathKept, 40.0f), breath(0.39f), false},
        KindCase{{"BreathKeptAboveTheFloor"}, numbered(Kind::BreathKept, 40.0f), breath(0.9f, 7.0f), false},
        KindCase{{"ThePhotographedSpeciesNearEnough"},
                 photo("Barracuda", 3.0f),
                 withPhoto({{"Orata", 1.0f}, {"Barracuda", 3.0f}}),
                 true},
        KindCase{{"ThePhotographedSpeciesTooFar"},
                 photo("Barracuda", 3.0f),
                 withPhoto({{"Barracuda", 3.5f}}),
                 false},
        KindCase{{"APhotoOfAnotherSpecies"}, photo("Barracuda", 3.0f), withPhoto({{"Orata", 1.0f}}), false},
        KindCase{{"NoPhoto"}, photo("Barracuda", 3.0f), withFish("Barracuda", 3000.0f), false},
        KindCase{{"ALandedFishCountsOne"}, numbered(Kind::LandCount, 0.0f), withFish("Orata", 500.0f), true}),
    caseName);

// The tests below refer to these missions by position: 0 is the Orata, 1 the three fish, 2 the
// bottom time. Their rewards are 40, 70 and 25.
missions::SiteMissions coralShallows() {
    missions::SiteMissions site;
    site.site = "Coral Shallows";
    site.level = 1;
    Mission orata = species(Kind::LandSpecies, "Orata");
    orata.id = "orata";
    Mission three = mission(Kind::LandCount);
    three.id = "three";
    three.count = 3;
    three.reward = 70;
    Mission bottom = numbered(Kind::BottomTime, 20.0f);
    bottom.id = "bottom";
    bottom.reward = 25;
    site.missions = {orata, three, bottom};
    return site;
}

TEST(MissionJudge, AMissionDoneTwiceIsPaidOnce) {
    const missions::SiteMissions site = coralShallows();
    const missions::Verdict first = missions::judge(site, withFish("Orata", 800.0f), {});
    // The Orata does mission 0 and the base dive's 25 s on the bottom does mission 2, so the coins
    // are 40 + 25 = 65. Mission 1 has one fish of its three.
    ASSERT_EQ(first.completed, (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(first.coins, 65);
    EXPECT_EQ(first.after[1], (missions::Progress{false, 1}));

    // The first verdict's progress goes back in; without it the judge would see a fresh site and
    // pay the 65 again.
    const missions::Verdict again = missions::judge(site, withFish("Orata", 900.0f), first.after);
    EXPECT_TRUE(again.completed.empty());
    EXPECT_EQ(again.coins, 0);
    EXPECT_TRUE(again.after[0].done && again.after[2].done);
}

TEST(MissionJudge, FishLandedOverSeveralDivesCompleteACountOnce) {
    const missions::SiteMissions site = coralShallows();
    std::vector<missions::Progress> progress(site.missions.size());
    int paid = 0;
    const DiveRecord dives[] = {
        withFish("Sea Bass", 800.0f), blackout(withFish("Sea Bass", 800.0f)), dive(),
        withFish("Orata", 800.0f),    withFish("Barracuda", 2000.0f),         withFish("Sea Bass", 700.0f)};
    std::vector<int> counts;
    for (const DiveRecord& d : dives) {
        const missions::Verdict v = missions::judge(site, d, progress);
        // The first dive also completes the bottom-time mission and the fourth the Orata, so only
        // index 1 is counted here.
        for (std::size_t i : v.completed)
            if (i == 1) ++paid;
        // Carried into the next dive, which is how the count grows across dives and how a finished
        // mission is known to be done.
        progress = v.after;
        counts.push_back(progress[1].count);
    }
    // The blackout's and the empty dive's count nothing; the third fish does it; the fourth pays nothing.
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 1, 2, 3, 3}));
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(progress[1].done);
}

TEST(MissionJudge, RewardsSaturate) {
    missions::SiteMissions site = coralShallows();
    // This dive completes two missions, and 2,000,000,000 twice is more than an int can hold, so
    // the sum has to stop at the largest int instead of wrapping.
    for (Mission& m : site.missions)
        m.reward = 2000000000;
    const missions::Verdict v = missions::judge(site, withFish("Orata", 800.0f), {});
    EXPECT_EQ(v.coins, std::numeric_limits<int>::max());
}

TEST(MissionJudge, ListLinesTickWhatIsDoneAndCountWhatIsNot) {
    const missions::SiteMissions site = coralShallows();
    // The progress is given as done and count. A done mission gets the tick, an open one the box,
    // and the count mission also shows how far it has come, here 2 of 3.
    EXPECT_EQ(missions::listLine(site.missions[0], {true, 0}), "\u2713 Land an Orata  +40");
    EXPECT_EQ(missions::listLine(site.missions[1], {false, 2}), "\u25A1 Land 3 fish here (2/3)  +70");
    EXPECT_EQ(missions::listLine(site.missions[2], {}), "\u25A1 Stay 20 s on the bottom  +25");
    EXPECT_EQ(missions::title(photo("Amberjack", 2.5f)), "Photograph an Amberjack within 2.5 m");
    EXPECT_EQ(missions::stars(2, 4), "\u2605\u2605\u2606\u2606");
}

}  // namespace
