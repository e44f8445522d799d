// What the log makes of the dives it is given: the bests change only when beaten, and only by completed
// dives and landed fish; the fish guide's seen and landed states; the date the log writes.
#include <gtest/gtest.h>

#include "divelog/DiveLog.h"
#include "platform/core/Log.h"

using namespace divelog;

namespace {

// Sets just the site, the two figures the bests compare and the result; the date, fish and profile
// keep their defaults until a test fills them in.
DiveRecord dive(float maxDepth, float bottomTime, Result result = Result::Completed) {
    DiveRecord d;
    d.site = "Coral Shallows";
    d.maxDepth = maxDepth;
    d.bottomTime = bottomTime;
    d.result = result;
    return d;
}

// Works on its own copy of the record and hands it back, so calls can nest around dive(). `landed`
// isn't derived from the result: a blackout dive has to be passed false here as well.
DiveRecord withFish(DiveRecord d, const char* species, float grams, bool landed) {
    d.fish = Catch{species, grams, HitZone::Body, landed};
    return d;
}

TEST(DiveLogBests, ChangeOnlyWhenBeaten) {
    struct Step {
        DiveRecord dive;
        bool deepest, longest;
        float deepestAfter, longestAfter;
    } steps[] = {
        {dive(8.0f, 20.0f), true, true, 8.0f, 20.0f},
        {dive(6.0f, 25.0f), false, true, 8.0f, 25.0f},
        {dive(8.0f, 25.0f), false, false, 8.0f, 25.0f},                    // equal is no best
        {dive(14.0f, 5.0f, Result::Blackout), false, false, 8.0f, 25.0f},  // a blackout is no record
        {dive(9.5f, 10.0f), true, false, 9.5f, 25.0f},
    };
    // One log takes every step in turn, so each row's expected values rest on the rows above it
    // and the order of the table matters.
    DiveLog log;
    int n = 0;
    for (Step& s : steps) {
        // Each dive gets its own date, "day 1" to "day 5", which lets the checks after the loop
        // tell which dive set a record.
        s.dive.date = "day " + std::to_string(++n);
        const NewBests beaten = log.add(s.dive);
        SCOPED_TRACE(s.dive.date);
        EXPECT_EQ(beaten.deepest, s.deepest);
        EXPECT_EQ(beaten.longestBottom, s.longest);
        // Asserted rather than expected, since the next lines dereference both bests.
        ASSERT_TRUE(log.bests().deepest && log.bests().longestBottom);
        EXPECT_EQ(log.bests().deepest->value, s.deepestAfter);
        EXPECT_EQ(log.bests().longestBottom->value, s.longestAfter);
    }
    // The record keeps the dive that set it.
    EXPECT_EQ(log.bests().deepest->date, "day 5");
    // Day 3 matched the 25 s of day 2 without taking the record over, so the earlier date stands.
    EXPECT_EQ(log.bests().longestBottom->date, "day 2");
}

TEST(DiveLogBests, TheHeaviestIsKeptPerSpeciesOfFishLanded) {
    DiveLog log;
    EXPECT_TRUE(log.add(withFish(dive(5, 5), "Sea Bass", 2000.0f, true)).heaviest);
    EXPECT_TRUE(log.add(withFish(dive(5, 5), "Orata", 900.0f, true)).heaviest) << "another species";
    EXPECT_FALSE(log.add(withFish(dive(5, 5), "Sea Bass", 1500.0f, true)).heaviest);
    EXPECT_FALSE(log.add(withFish(dive(5, 5), "Sea Bass", 2000.0f, true)).heaviest);
    EXPECT_FALSE(log.add(withFish(dive(5, 5, Result::Blackout), "Sea Bass", 5000.0f, false)).heaviest)
        << "a fish lost in a blackout was never landed";
    // 2400 g beats the 2000 g landed first but not the 5000 g lost in the blackout, so this also
    // shows that the lost fish left no hidden best behind.
    EXPECT_TRUE(log.add(withFish(dive(5, 5), "Sea Bass", 2400.0f, true)).heaviest);
    ASSERT_EQ(log.bests().heaviest.size(), 2u);
    EXPECT_EQ(log.bests().heaviest.at("Sea Bass").value, 2400.0f);
    EXPECT_EQ(log.bests().heaviest.at("Orata").value, 900.0f);
}

// A trophy is kept with its species' heaviest; one lighter than a heaviest logged before trophies were
// weighed marks that best a trophy still. The file keeps it, and a log written before trophies reads.
TEST(DiveLogBests, TrophiesAreKeptWithTheHeaviestAndOlderLogsRead) {
    DiveLog log;
    log.add(withFish(dive(5, 5), "Sea Bass", 2000.0f, true));
    EXPECT_FALSE(log.bests().heaviest.at("Sea Bass").trophy);
    DiveRecord trophy = withFish(dive(5, 5), "Sea Bass", 1900.0f, true);
    trophy.fish->trophy = true;
    EXPECT_FALSE(log.add(trophy).heaviest);
    EXPECT_TRUE(log.bests().heaviest.at("Sea Bass").trophy);
    EXPECT_EQ(log.bests().heaviest.at("Sea Bass").value, 2000.0f);
    trophy.fish->species = "Orata";
    log.add(trophy);
    EXPECT_TRUE(log.bests().heaviest.at("Orata").trophy);

    std::string problem;
    const auto back = DiveLog::fromText(log.toText(), problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(*back, log);
    EXPECT_TRUE(back->dives().back().fish->trophy);

    // Without the trophy fields: read as no trophy.
    const std::string older = R"({"format": "apnea dive log", "version": 1,
        "bests": {"heaviest": {"Orata": {"value": 900, "date": "2026-12-01 10:00", "site": "Coral Shallows"}}},
        "species": {}, "dives": [{"site": "Coral Shallows", "level": 1, "date": "2026-12-01 10:00",
        "gear": [], "floorDepth": 9, "maxDepth": 8, "diveTime": 30, "bottomTime": 10, "lowestBreath": 0.4,
        "sampleInterval": 0.2, "profile": {"depthCm": [0], "breathPerMille": [1000]}, "coins": 5, "xp": 0.1,
        "result": "completed", "fish": {"species": "Orata", "weight": 900, "zone": "head", "landed": true}}]})";
    const auto old = DiveLog::fromText(older, problem);
    ASSERT_TRUE(old) << problem;
    ASSERT_EQ(old->dives().size(), 1u);
    EXPECT_FALSE(old->dives().front().fish->trophy);
    EXPECT_FALSE(old->bests().heaviest.at("Orata").trophy);
}

TEST(DiveLogGuide, SpeciesAreSeenWhenMetAndLandedWhenBroughtUp) {
    DiveLog log;
    EXPECT_FALSE(log.species("Barracuda").seen);
    log.markSeen("Barracuda");
    log.add(withFish(dive(5, 5), "Amberjack", 8000.0f, true));
    log.add(withFish(dive(5, 5), "Amberjack", 6000.0f, true));
    log.add(withFish(dive(5, 5, Result::Blackout), "Orata", 700.0f, false));
    EXPECT_EQ(log.species("Barracuda"), (SpeciesState{true, 0}));
    // The number counts fish landed, not the heaviest: two Amberjack make 2, though the second was
    // lighter.
    EXPECT_EQ(log.species("Amberjack"), (SpeciesState{true, 2}));
    EXPECT_EQ(log.species("Orata"), (SpeciesState{true, 0})) << "struck is met, not landed";
    EXPECT_EQ(log.species("Sea Bass"), (SpeciesState{false, 0}));
}

// The data readers hold names to the log's limits, so a name at the limit must come back whole, its
// dive, its bests and its species with it; past it the reason is said.
TEST(DiveLogText, NamesAsLongAsTheReadersAllowReadBackWhole) {
    DiveRecord d = withFish(dive(9.0f, 12.0f), "", 800.0f, true);
    d.site = std::string(kMaxSiteName, 's');
    d.fish->species = std::string(kMaxSpeciesName, 'f');
    d.gear = {std::string(kMaxGearName, 'g'), std::string(kMaxGearName, 'h')};
    DiveLog log;
    log.add(d);
    engine::log::Capture capture;
    std::string problem;
    const auto back = DiveLog::fromText(log.toText(), problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(*back, log);
    EXPECT_TRUE(capture.lines().empty());

    DiveLog longer;
    longer.markSeen(std::string(kMaxSpeciesName + 1, 'f'));
    const auto refused = DiveLog::fromText(longer.toText(), problem);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->allSpecies().empty());
    EXPECT_TRUE(capture.contains(engine::log::Level::Warning, "has a name longer than 200 bytes"));
}

// A dive's pictures read back whole; one whose file name could reach outside the log's folder is not
// read at all, and older logs without pictures still read.
TEST(DiveLogText, PicturesReadBackAndTheirFileNamesStayNames) {
    DiveRecord d = withFish(dive(9.0f, 12.0f), "Amberjack", 8000.0f, true);
    d.photos = {Photo{"photo-0001.png", 31.5f, 8.25f, {{"Amberjack", 2.5f}, {"Sardine", 6.0f}}, true},
                Photo{"photo-0002.png", 40.0f, 0.0f, {}, false}};
    DiveLog log;
    log.add(d);
    std::string problem;
    const auto back = DiveLog::fromText(log.toText(), problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(back->dives().back().photos, d.photos);

    struct Case {
        const char* file;
        bool read;
    };
    for (const Case& c : {Case{"photo-7.png", true}, Case{"../prefs.json", false}, Case{"a/b.png", false},
                          Case{".hidden", false}, Case{"", false}, Case{"c:\\x.png", false}}) {
        DiveRecord bad = d;
        bad.photos = {Photo{c.file, 1.0f, 1.0f, {}, false}};
        DiveLog one;
        one.add(bad);
        engine::log::Capture capture;
        const auto read = DiveLog::fromText(one.toText(), problem);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->dives().size(), c.read ? 1u : 0u) << c.file;
    }
    EXPECT_TRUE(isPhotoFileName("photo-0001.png"));
    EXPECT_FALSE(isPhotoFileName(std::string(kMaxPhotoFile + 1, 'p')));
}

// A key given twice keeps what the parser keeps (the last), and the warning names it.
TEST(DiveLogText, AKeyGivenTwiceIsNamed) {
    DiveLog one;
    one.add(dive(5.0f, 3.0f));
    std::string text = one.toText();
    const std::string dives = "\"dives\": [";
    const std::size_t at = text.find(dives);
    ASSERT_NE(at, std::string::npos);
    text.insert(at, "\"dives\": [], ");
    engine::log::Capture capture;
    std::string problem;
    const auto back = DiveLog::fromText(text, problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(back->dives().size(), 1u);
    EXPECT_TRUE(capture.contains(engine::log::Level::Warning, "\"dives\" is given twice"));
}

TEST(DiveLogNotes, TheLevelEndSaysWhichBestsADiveMade) {
    DiveRecord d = withFish(dive(12.34f, 75.0f), "Sea Bass", 2350.0f, true);
    // 12.34 m is cut to one decimal, 75 s reads as 1:15 and 2350 g as 2.35 kg. Line breaks stand
    // only between the notes, with none after the last.
    EXPECT_EQ(
        bestsNote(d, {true, true, true}),
        "New best: deepest, 12.3 m\nNew best: longest bottom, 1:15\nNew best: heaviest Sea Bass, 2.35 kg");
    EXPECT_EQ(bestsNote(d, {false, true, false}), "New best: longest bottom, 1:15");
    EXPECT_EQ(bestsNote(d, {}), "");
}

TEST(DiveLogDates, LocalTicksReadAsTheCalendarDate) {
    // 100 ns ticks from 0001-01-01: 2026-12-24 05:13 is 739,973 days and 313 minutes on.
    constexpr std::int64_t kDay = 864000000000LL, kMinute = 600000000LL;
    EXPECT_EQ(dateText(739973 * kDay + 313 * kMinute), "2026-12-24 05:13");
    EXPECT_EQ(dateText(0), "0001-01-01 00:00");
    EXPECT_EQ(dateText(730119 * kDay), "2000-01-01 00:00");
    // 59 days after 2000-01-01: 31 for January and 28 more reach 29 February. Minute 1439 is the
    // last of the day, so the date must not roll over.
    EXPECT_EQ(dateText(730178 * kDay + 1439 * kMinute), "2000-02-29 23:59") << "a leap day";
}

TEST(DiveLogPhases, TheBottomIsTheTimeNearTheDeepestPoint) {
    DiveRecord d;
    d.sampleInterval = 0.5f;
    // Down to 10 m, along the floor between 9.3 and 10 m, and up.
    for (float depth : {0.f, 3.f, 6.f, 8.8f, 9.6f, 10.f, 9.3f, 9.8f, 6.f, 2.f, 0.f})
        d.profile.push_back({depth, 1.0f});
    const Phases p = phases(d);
    // Sample 3, at 8.8 m, is still descent, while 9.3 m at sample 6 counts as bottom.
    EXPECT_EQ(p.bottomStart, 4u);
    EXPECT_EQ(p.bottomEnd, 7u);
    // Both ends are samples on the bottom, so 4 to 7 spans three intervals of 0.5 s, not four.
    EXPECT_FLOAT_EQ(p.bottomTime(), 1.5f);
    // A record without any samples must give zero.
    EXPECT_FLOAT_EQ(phases(DiveRecord{}).bottomTime(), 0.0f);
}

}  // namespace
