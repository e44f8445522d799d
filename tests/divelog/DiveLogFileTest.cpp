// The dive log's file beside the preferences: saved through a temporary renamed over the old file,
// moved aside when it cannot be read (corrupt, foreign, too large), its dives kept within bounds and to
// the newest 200, and a broken log never in the way of a fresh one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "divelog/DiveLog.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "support/NamedCases.h"
#include "support/TempDir.h"

using namespace divelog;
namespace fs = std::filesystem;

namespace {

using testing_support::TempDir;

// Binary mode keeps the bytes as they are on disk, so before and after texts can be compared
// exactly. A file that cannot be opened reads as an empty string, the same as an empty file, so
// tests that care check for existence separately.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// An existing file is replaced whole. The stream is a temporary, closed at the end of the
// statement, so the text has left its buffer before the next step reads the file or loads the log.
void writeAll(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// The files in `dir` whose names start with `prefix`.
std::vector<fs::path> filesStarting(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    // `rfind` from position 0 can match just at the start of the name, which makes it a prefix
    // test. Subdirectories are not entered and the order of the results is unspecified, so callers
    // look at an element only after checking that there is exactly one.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
}

DiveRecord dive(float maxDepth, const std::string& date = "2026-12-24 10:00") {
    DiveRecord d;
    d.site = "Coral Shallows";
    d.date = date;
    d.gear = {"Sparrow 60", "Plastic Fins"};
    d.floorDepth = 9.0f;
    d.maxDepth = maxDepth;
    d.diveTime = 30.0f;
    d.bottomTime = 12.0f;
    d.lowestBreath = 0.4f;
    d.sampleInterval = 0.2f;
    // Three samples at 0.2 s cover 0.4 s of a 30 s dive: these tests need a record that survives
    // the file, not a lifelike profile. The middle sample follows `maxDepth`, so the two agree for
    // whatever depth is asked for.
    d.profile = {{0.0f, 1.0f}, {maxDepth, 0.6f}, {0.0f, 0.4f}};
    return d;
}

// Installing the store is a separate step, so a test can first put a broken file, a directory or a
// link in the log's place. `dir` must stay the first member, because `prefs` and `logFile` are
// initialised from its path.
struct FileFixture : ::testing::Test {
    TempDir dir;
    fs::path prefs = dir.path() / "prefs.json";
    fs::path logFile = dir.path() / DiveLog::kFileName;
    engine::log::Capture log;
    // Not owned: the installed preferences hold the object. Null until `install()` runs, and to be
    // used only while that store is still the installed one.
    engine::FilePrefs* store = nullptr;

    void install() {
        auto s = std::make_unique<engine::FilePrefs>(prefs);
        // The raw pointer has to be taken before the move, which leaves `s` empty.
        store = s.get();
        engine::setPrefs(std::move(s));
    }
    // The destructor's body runs before the members go, so the store is uninstalled while its
    // directory and the log capture still exist.
    ~FileFixture() override { engine::setPrefs(nullptr); }
};

TEST_F(FileFixture, TheLogLivesBesideThePreferencesAndReadsBackWhole) {
    install();
    DiveLog saved;
    DiveRecord full = dive(12.5f);
    full.shot = Shot{8.4f, 3.25f};
    full.blackoutTime = 20.0f;
    full.fish = Catch{"Sea Bass", 2350.0f, HitZone::Spine, true};
    full.coins = 76;
    full.xp = 0.12f;
    saved.add(full);
    // A dive without shot, blackout or fish beside the full one: what is absent must come back
    // absent, too.
    saved.add(dive(4.0f));
    saved.markSeen("Orata");
    saved.save();

    ASSERT_TRUE(fs::exists(logFile));
    EXPECT_TRUE(filesStarting(dir.path(), "divelog.json.tmp").empty()) << "the temporary stays behind";
    EXPECT_EQ(DiveLog::load(), saved);
    EXPECT_EQ(DiveLog::load().dives().front().fish->zone, HitZone::Spine);
    EXPECT_FALSE(log.contains(engine::log::Level::Warning, "dive log"));
}

TEST_F(FileFixture, ASaveKilledBeforeTheRenameLeavesTheOldLogIntact) {
    install();
    DiveLog first;
    first.add(dive(5.0f));
    first.save();
    const std::string before = readAll(logFile);

    // Starts as a copy of the saved log, so the ninth-metre dive is the one difference the failed
    // save could have let through.
    DiveLog second = first;
    second.add(dive(9.0f));
    // Switched on only after the first save, which needs its rename to put the old log in place.
    store->failBeforeRenameForTest(true);
    second.save();
    EXPECT_EQ(readAll(logFile), before);
    EXPECT_EQ(DiveLog::load(), first);
}

struct Broken : testing_support::Named {
    std::string text;
    // Blanks after the text, written out by the test itself: a file past the size limit held in the table
    // would be built (and copied) at the start of every one of the suite's processes.
    std::size_t padding = 0;
    // For the oversized case this gives no text and `kMaxBytes` + 1 blanks, one byte past the
    // limit.
    std::string contents() const { return text + std::string(padding, ' '); }
};

// Each case runs in a fixture of its own, so the count of files set aside starts from nothing.
class BrokenLog : public FileFixture, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenLog, IsMovedAsideAndAFreshLogStarts) {
    const std::string text = GetParam().contents();
    writeAll(logFile, text);
    install();
    const DiveLog fresh = DiveLog::load();
    EXPECT_TRUE(fresh.dives().empty());
    EXPECT_FALSE(fs::exists(logFile));
    const auto aside = filesStarting(dir.path(), "divelog.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readAll(aside[0]), text) << "the broken log is kept as it was";
    EXPECT_TRUE(log.contains(engine::log::Level::Error, aside[0].string()));

    // The game goes on logging into a fresh file.
    DiveLog next = fresh;
    next.add(dive(3.0f));
    next.save();
    // Exactly one dive: the new log took the old name, and nothing of the broken one was merged
    // in.
    EXPECT_EQ(DiveLog::load().dives().size(), 1u);
}

// `NewerVersion` and `DivesNotAList` share the right format name, bests and species. They differ
// in the version number and in the type of `dives`, so a check of the format name alone would let
// both through.
INSTANTIATE_TEST_SUITE_P(
    DiveLogFile, BrokenLog,
    ::testing::Values(Broken{{"NotJson"}, "{\"format\": \"apnea dive log\", \"dives\": ["},
                      Broken{{"Foreign"}, "{\"Coins\": 300, \"XP\": 2.5}"},
                      Broken{{"NotAnObject"}, "[1, 2, 3]"},
                      Broken{{"NewerVersion"},
                             "{\"format\": \"apnea dive log\", \"version\": 2, \"dives\": [], \"bests\": {}, "
                             "\"species\": {}}"},
                      Broken{{"DivesNotAList"},
                             "{\"format\": \"apnea dive log\", \"version\": 1, \"dives\": {}, \"bests\": {}, "
                             "\"species\": {}}"},
                      Broken{{"TooLarge"}, "", DiveLog::kMaxBytes + 1}),
    testing_support::caseName);

TEST_F(FileFixture, SomethingOtherThanAFileInItsPlaceIsLeftAloneAndNotSavedOver) {
    fs::create_directory(logFile);
    // A file inside the directory shows that its contents survive as well as the directory itself.
    writeAll(logFile / "keep", "someone's");
    install();
    EXPECT_TRUE(DiveLog::load().dives().empty());
    DiveLog next;
    next.add(dive(3.0f));
    next.save();
    EXPECT_TRUE(fs::is_directory(logFile));
    EXPECT_EQ(readAll(logFile / "keep"), "someone's");
    EXPECT_TRUE(filesStarting(dir.path(), "divelog.json.corrupt-").empty());
    EXPECT_TRUE(log.contains(engine::log::Level::Error, "not saving " + logFile.string()));
}

// A link in the log's place is treated as a link to the preferences is: the log it leads to is read
// and saved through it, and the link stays; a link to something that is not a dive log is left as
// it is, and nothing is saved over it.
TEST_F(FileFixture, ALinkedLogIsSavedThroughTheLinkAndALinkToAForeignFileIsLeftAlone) {
    // The real file has another directory and another name, so anything set aside beside the
    // target could be told from something set aside beside the link.
    const fs::path elsewhere = dir.path() / "elsewhere";
    fs::create_directory(elsewhere);
    const fs::path real = elsewhere / "mylog.json";
    {
        install();
        DiveLog eight;
        for (int i = 0; i < 8; ++i)
            eight.add(dive(2.0f + static_cast<float>(i)));
        writeAll(real, eight.toText());
        fs::create_symlink(real, logFile);
        DiveLog loaded = DiveLog::load();
        ASSERT_EQ(loaded.dives().size(), 8u);
        loaded.add(dive(12.0f));
        loaded.save();
        // A rename over the link's own path would have put a plain file here and left the target
        // with eight dives.
        EXPECT_TRUE(fs::is_symlink(logFile));
        EXPECT_EQ(DiveLog::load().dives().size(), 9u);
        std::string problem;
        // Parsed straight from the target's bytes, without the link or the store, so the count
        // cannot come from a file written elsewhere.
        const auto direct = DiveLog::fromText(readAll(real), problem);
        ASSERT_TRUE(direct) << problem;
        EXPECT_EQ(direct->dives().size(), 9u) << "the linked file holds the new dive";
    }
    {
        const std::string notes = "not a dive log at all";
        // The link from the first block is still in place; just the text behind it changes.
        writeAll(real, notes);
        install();
        EXPECT_TRUE(DiveLog::load().dives().empty());
        DiveLog next;
        next.add(dive(3.0f));
        next.save();
        EXPECT_TRUE(fs::is_symlink(logFile));
        EXPECT_EQ(readAll(real), notes);
        EXPECT_TRUE(filesStarting(dir.path(), "divelog.json.corrupt-").empty());
        EXPECT_TRUE(filesStarting(elsewhere, "mylog.json.corrupt-").empty());
        EXPECT_TRUE(log.contains(engine::log::Level::Error, logFile.string() + " links to"));
    }
}

TEST_F(FileFixture, ADiveOutOfBoundsIsLeftOutAndTheRestKept) {
    install();
    DiveLog saved;
    saved.add(dive(5.0f, "2026-12-24 10:00"));
    saved.add(dive(6.0f, "2026-12-24 11:00"));
    saved.save();
    std::string text = readAll(logFile);
    // The second dive claims a depth no diver reaches.
    const std::string depth = "\"maxDepth\":6.0";
    // The first dive's depth is written as 5.0, so this text cannot match it. The search relies on
    // the writer's exact form, with no blank after the colon, hence the check that it was found.
    const std::size_t at = text.find(depth);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, depth.size(), "\"maxDepth\":6000.0");
    writeAll(logFile, text);

    const DiveLog loaded = DiveLog::load();
    ASSERT_EQ(loaded.dives().size(), 1u);
    EXPECT_EQ(loaded.dives()[0].date, "2026-12-24 10:00");
    EXPECT_TRUE(fs::exists(logFile)) << "one bad dive does not cost the others";
    // The index counts from zero in the file's order, so 1 is the second dive.
    EXPECT_TRUE(log.contains(engine::log::Level::Warning, "dives[1].maxDepth"));
}

TEST_F(FileFixture, TheNewest200AreKeptAcrossSaves) {
    install();
    DiveLog saved;
    for (int i = 0; i < 205; ++i)
        saved.add(
            dive(1.0f + 0.5f * static_cast<float>(i), "dive " + std::to_string(i)));  // whole centimetres
    // 205 dives less the 200 kept drops the five oldest, 0 to 4, leaving "dive 5" in front and
    // "dive 204" at the back.
    ASSERT_EQ(saved.dives().size(), DiveLog::kKept);
    EXPECT_EQ(saved.dives().front().date, "dive 5");
    EXPECT_EQ(saved.dives().back().date, "dive 204");
    // The bests remember the dives the list has dropped.
    ASSERT_TRUE(saved.bests().deepest);
    EXPECT_EQ(saved.bests().deepest->date, "dive 204");
    saved.save();
    EXPECT_EQ(DiveLog::load(), saved);
}

TEST(DiveLogFileNames, OnlyAPlainNameBesideThePreferencesIsASideFile) {
    const engine::FilePrefs store("/tmp/apnea-side-names/prefs.json");
    EXPECT_EQ(store.sideFilePath("divelog.json"), fs::path("/tmp/apnea-side-names/divelog.json"));
    // An empty path is the refusal. The last name is a plain one, but it is the preferences' own
    // file, which a side file must not overwrite.
    for (const char* bad :
         {"", ".", "..", "../divelog.json", "sub/divelog.json", "/etc/passwd", "prefs.json"})
        EXPECT_TRUE(store.sideFilePath(bad).empty()) << bad;
}

TEST(DiveLogMemory, TheTestsStoreKeepsTheLogInMemoryAndSetsABrokenOneAside) {
    engine::log::Capture log;
    engine::setPrefs(std::make_unique<engine::MemoryPrefs>());
    DiveLog saved;
    saved.add(dive(7.0f));
    saved.save();
    EXPECT_EQ(DiveLog::load(), saved);
    // Written through the store directly, past `DiveLog`, to replace the good log with text it
    // cannot parse.
    engine::prefs().writeSideFile(DiveLog::kFileName, "garbage");
    EXPECT_TRUE(DiveLog::load().dives().empty());
    // Loading took the broken text out of the log's name, so a read there now finds nothing.
    EXPECT_FALSE(engine::prefs().readSideFile(DiveLog::kFileName, DiveLog::kMaxBytes));
    EXPECT_TRUE(log.contains(engine::log::Level::Error, "divelog.json"));
    // No fixture does this here. The checks above are all `EXPECT`s, which do not return early, so
    // a failed one still reaches this line.
    engine::setPrefs(nullptr);
}

}  // namespace
