/*
 * Checks the in-memory and the file-backed preference stores, the choice of the default file path,
 * and the store shared by the process. A typical file test prepares a path in a fresh temporary
 * directory, opens a FilePrefs on it, changes and saves values, then opens another FilePrefs on
 * the same path to see what reached the disk. A log capture started before the store opens lets
 * the test count errors and check their wording. A faulty file leads to one of two outcomes: it is
 * moved aside and the store stays writable, or it is left in place and the store refuses to save.
 * The tests rely on POSIX calls for file modes, links, forks and signals.
 */
#include "platform/core/Prefs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <variant>

#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace engine {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of MemoryPrefs and outside the unnamed one. Both value fields are printed whatever the kind, so
// a stray value in the unused field shows in a failure.
void PrintTo(const MemoryPrefs::Event& e, std::ostream* os) {
    const char* kind = e.kind == MemoryPrefs::Event::Kind::SetInt     ? "SetInt"
                       : e.kind == MemoryPrefs::Event::Kind::SetFloat ? "SetFloat"
                                                                      : "Save";
    *os << kind << "(\"" << e.key << "\", " << e.intValue << ", " << e.floatValue << ")";
}

namespace {

namespace fs = std::filesystem;
using log::Level;
using Kind = MemoryPrefs::Event::Kind;

using testing_support::TempDir;

// Taking the length from the array keeps null bytes inside the literal, where a plain conversion
// from a C string would stop at the first. N counts the terminator, so "\x00\xff" has N = 3 and
// gives two bytes.
template <std::size_t N>
std::string bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A failed assertion returns from this helper alone; the calling test runs on with the failure
// recorded.
void writeBytes(const fs::path& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

// The error code keeps a missing parent directory from throwing, so the list is then empty.
// Directory order is unspecified, hence the sort.
std::vector<fs::path> asideFiles(const fs::path& target) {
    std::vector<fs::path> out;
    const std::string prefix = target.filename().string() + ".corrupt-";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(target.parent_path(), ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The temporary files of saves beside `target`.
std::vector<fs::path> tempFiles(const fs::path& target) {
    std::vector<fs::path> out;
    const std::string prefix = target.filename().string() + ".tmp-";
    for (const auto& entry : fs::directory_iterator(target.parent_path()))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Comparing the whole sorted listing of a directory catches any stray file, whatever its name.
std::vector<std::string> dirNames(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir))
        out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

// Gives local time in the form the names of moved-aside files use: eight digits, a dash and six
// digits, 15 characters that fit the buffer with room to spare.
std::string stamp(std::time_t t) {
    std::tm local{};
    ::localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Comparing bits tells -0.0 from 0.0, which == calls equal.
bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// After a bad file was found: exactly one error line naming the file and where it went, defaults in
// play, and the store still saves a good file. Returns where the file went, for checks of its own.
fs::path expectMovedAsideAndRecovered(const fs::path& path, FilePrefs& store, const log::Capture& capture) {
    const auto errors = capture.texts(Level::Error);
    const auto asides = asideFiles(path);
    EXPECT_EQ(errors.size(), 1u) << joined(errors);
    EXPECT_EQ(asides.size(), 1u);
    // The checks below index both lists, so a wrong count stops here with an empty path. Callers
    // test for that before they read the file.
    if (errors.size() != 1 || asides.size() != 1) return {};
    EXPECT_NE(errors[0].find(path.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(asides[0].string()), std::string::npos) << errors[0];
    // The optional last group is the number added when the name for that second is already taken.
    EXPECT_TRUE(std::regex_match(asides[0].filename().string(),
                                 std::regex(R"(prefs\.json\.corrupt-\d{8}-\d{6}(-\d+)?)")))
        << asides[0];
    // symlink_status does not follow links, so even a dangling link left at the path would count
    // as still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    // Bad files in these tests often hold "good": 3 ahead of the fault, so reading -7 shows that
    // nothing from a rejected file was kept.
    EXPECT_EQ(store.getInt("good", -7), -7);
    EXPECT_TRUE(store.writable());

    store.setInt("fresh", 5);
    store.save();
    FilePrefs reloaded(path);
    EXPECT_EQ(reloaded.getInt("fresh", -1), 5);
    // The count is still one, so neither the recovering save nor the reload logged an error of its
    // own.
    EXPECT_EQ(capture.texts(Level::Error).size(), 1u) << joined(capture.texts(Level::Error));
    return asides[0];
}

// ---- MemoryPrefs --------------------------------------------------------------------------------

TEST(MemoryPrefs, RecordsWritesAndSavesInOrder) {
    MemoryPrefs m;
    m.setInt("lives", 3);
    m.setFloat("volume", 0.5f);
    m.save();
    m.setInt("lives", 2);
    m.setFloat("lives", 1.5f);
    m.save();

    const std::vector<MemoryPrefs::Event> expected{
        {Kind::SetInt, "lives", 3, 0.0f}, {Kind::SetFloat, "volume", 0, 0.5f}, {Kind::Save, "", 0, 0.0f},
        {Kind::SetInt, "lives", 2, 0.0f}, {Kind::SetFloat, "lives", 0, 1.5f},  {Kind::Save, "", 0, 0.0f},
    };
    // Each event leaves the value field it does not use at zero, and a save has an empty key.
    // Writing "lives" as a float is logged like any other write, although the key held an int
    // before.
    EXPECT_EQ(m.events(), expected);

    // Clearing drops the log and leaves the values. "lives" was written three times under two
    // types but is one key, so with "volume" the size is 2.
    m.clearEvents();
    EXPECT_TRUE(m.events().empty());
    EXPECT_FLOAT_EQ(m.getFloat("lives"), 1.5f);
    EXPECT_EQ(m.size(), 2u);
}

TEST(MemoryPrefs, KeyHoldsOneTypeAndTheOtherReadsTheDefault) {
    MemoryPrefs m;
    m.setInt("count", 5);
    m.setFloat("ratio", 2.5f);
    m.setInt("changed", 1);
    // Writing the other type replaces the value instead of keeping one of each: "changed" goes
    // from int 1 to float 0.25.
    m.setFloat("changed", 0.25f);

    EXPECT_EQ(m.getInt("count", -1), 5);
    EXPECT_EQ(m.getFloat("ratio", -1.0f), 2.5f);
    EXPECT_EQ(m.getFloat("changed", -1.0f), 0.25f);
    EXPECT_EQ(m.getInt("absent", 9), 9);
    EXPECT_TRUE(m.has("changed"));
    EXPECT_FALSE(m.has("absent"));
}

// A hand-edited 5 where a float is kept, or 150.0 where an int is, is the same number: it is read as
// it stands. What would change in the conversion reads the default, and a warning names the key.
TEST(MemoryPrefs, TheOtherKindOfNumberIsReadWhenItConvertsExactly) {
    struct Case {
        const char* what;
        std::variant<int, float> stored;
        bool asInt;       // read with getInt, else getFloat
        // A double holds any int and any float exactly, so one column serves both kinds of read.
        double expected;  // what the read gives, the default being -7
        bool warns;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The cases sit at the edges of exact conversion. A float has 24 significant bits, so 2^24 + 1
    // would become 16777216 and INT_MAX would become 2^31; both give the default instead. In the
    // other direction -2^31 is the smallest int, while 2^31 is one past the largest. Negative zero
    // reads as 0 without a warning.
    const Case cases[] = {
        {"5 read as a float", 5, false, 5.0, false},
        {"-2^24 read as a float", -16777216, false, -16777216.0, false},
        {"2^24 + 1 read as a float", 16777217, false, -7.0, true},
        {"int max read as a float", INT_MAX, false, -7.0, true},
        {"150.0 read as an int", 150.0f, true, 150.0, false},
        {"-0.0 read as an int", -0.0f, true, 0.0, false},
        {"-2^31 read as an int", -2147483648.0f, true, INT_MIN, false},
        {"2.5 read as an int", 2.5f, true, -7.0, true},
        {"2^31 read as an int", 2147483648.0f, true, -7.0, true},
        {"nan read as an int", nan, true, -7.0, true},
        {"inf read as an int", std::numeric_limits<float>::infinity(), true, -7.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryPrefs m;
        // The type held by the variant picks the setter, so each value is stored as the kind its
        // case names.
        std::visit(
            [&m](auto v) {
                if constexpr (std::is_same_v<decltype(v), int>) {
                    m.setInt("key \"a\"", v);
                } else {
                    m.setFloat("key \"a\"", v);
                }
            },
            c.stored);
        // Capturing starts after the write, so the count below covers the read alone.
        log::Capture capture;
        // The two branches meet as a float before widening to double. That loses nothing here,
        // since the int reads expected (150, 0, INT_MIN and -7) are all exact floats.
        const double read = c.asInt ? m.getInt("key \"a\"", -7) : m.getFloat("key \"a\"", -7.0f);
        EXPECT_EQ(read, c.expected);
        const auto warnings = capture.texts(Level::Warning);
        if (c.warns) {
            ASSERT_EQ(warnings.size(), 1u);
            // The key has quotes of its own, and the warning must show them unescaped inside the
            // quotes it adds.
            EXPECT_NE(warnings[0].find("\"key \"a\"\""), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find("reading -7"), std::string::npos) << warnings[0];
        } else {
            EXPECT_TRUE(warnings.empty()) << joined(warnings);
        }
    }
}

// ---- FilePrefs: the format ----------------------------------------------------------------------

TEST(FilePrefs, RoundTripsValuesAndAwkwardKeysThroughTheFile) {
    TempDir dir;
    // Neither directory exists yet, so the save has to create both levels.
    const fs::path path = dir.path() / "not" / "yet" / "prefs.json";

    // The keys cover what JSON must escape, text beyond ASCII, the empty key and a key that looks
    // like JSON. The one with a null byte needs its length given: 3 + 1 + 6 = 10 characters.
    const std::vector<std::pair<std::string, int>> ints{
        {"zero", 0},
        {"minus one", -1},
        {"int min", INT_MIN},
        {"int max", INT_MAX},
        {"with space", 11},
        {"quote\"d", 12},
        {"back\\slash", 13},
        {"tab\tand\nnewline", 14},
        {"ünïcødé 🐟 魚", 15},
        {"", 16},
        {std::string("nul\0inside", 10), 17},
        {"{\"looks\": [\"like json\"]}", 18},
    };
    // These values break a writer that uses too few digits or loses the sign of zero. The float
    // just above one and 2^24 + 2 are direct neighbours of rounder numbers, and the infinities
    // have no JSON number form.
    const std::vector<std::pair<std::string, float>> floats{
        {"one", 1.0f},
        {"minus two and a half", -2.5f},
        {"tenth", 0.1f},
        {"negative zero", -0.0f},
        {"denorm min", std::numeric_limits<float>::denorm_min()},
        {"normal min", std::numeric_limits<float>::min()},
        {"max", std::numeric_limits<float>::max()},
        {"lowest", std::numeric_limits<float>::lowest()},
        {"just above one", std::nextafter(1.0f, 2.0f)},
        {"2^24", 16777216.0f},
        {"2^24 + 2", 16777218.0f},
        {"third", 1.0f / 3.0f},
        {"tiny", 1e-30f},
        {"inf", std::numeric_limits<float>::infinity()},
        {"-inf", -std::numeric_limits<float>::infinity()},
    };

    log::Capture capture;
    {
        FilePrefs out(path);
        for (const auto& [k, v] : ints)
            out.setInt(k, v);
        for (const auto& [k, v] : floats)
            out.setFloat(k, v);
        // NaN is kept out of the table because its bits need not survive the trip through text;
        // the read is checked with isnan instead.
        out.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        out.save();
    }
    FilePrefs in(path);
    // This looks at lines of every level, so a warning from the save or the load fails the test
    // too.
    EXPECT_TRUE(capture.lines().empty()) << joined(capture.texts(Level::Error));

    for (const auto& [k, v] : ints)
        EXPECT_EQ(in.getInt(k, -99), v) << "key: " << k;
    for (const auto& [k, v] : floats)
        EXPECT_TRUE(sameBits(in.getFloat(k, -99.0f), v)) << "key: " << k << " read " << in.getFloat(k);
    EXPECT_TRUE(std::isnan(in.getFloat("nan", 0.0f)));
}

TEST(FilePrefs, WritesIndentedJsonWithFloatsThatLookLikeFloats) {
    TempDir dir;
    const fs::path path = dir.path() / "prefs.json";
    FilePrefs p(path);
    p.setInt("lives", 3);
    p.setFloat("volume", 1.0f);
    p.setFloat("gain", 0.1f);
    p.setFloat("fog", -std::numeric_limits<float>::infinity());
    p.save();

    // Keys come out sorted, not in the order they were set: "lives" was first and stands third.
    // The 1.0 keeps its decimal part so that it still looks like a float, 0.1 is written without
    // the tail of its binary value, and infinity is a string.
    EXPECT_EQ(readBytes(path),
              "{\n"
              "  \"fog\": \"-inf\",\n"
              "  \"gain\": 0.1,\n"
              "  \"lives\": 3,\n"
              "  \"volume\": 1.0\n"
              "}\n");
}

TEST(FilePrefs, KeyWithInvalidUtf8StillSaves) {
    TempDir dir;
    const fs::path path = dir.path() / "prefs.json";
    log::Capture capture;
    {
        FilePrefs p(path);
        p.setInt("bad \xff\xfe key", 1);
        p.setInt("fine", 2);
        p.save();
    }
    FilePrefs reloaded(path);
    EXPECT_TRUE(capture.texts(Level::Error).empty()) << joined(capture.texts(Level::Error));
    EXPECT_EQ(reloaded.getInt("fine", -1), 2);
    // Each byte that is not valid UTF-8 becomes U+FFFD, the bytes EF BF BD, so \xff\xfe turns into
    // two of them. The value can then be read only under the changed key.
    EXPECT_EQ(reloaded.getInt("bad \xEF\xBF\xBD\xEF\xBF\xBD key", -1), 1);
}

TEST(FilePrefs, ReadsAHandEditedFile) {
    TempDir dir;
    const fs::path path = dir.path() / "prefs.json";
    writeBytes(path, R"({
        "int min": -2147483648, "int max": 2147483647,
        "exponent": 1e3, "upper exponent": 2.5E-3, "negative zero": -0.0,
        "n": "nan", "p": "inf", "m": "-inf"
    })");
    log::Capture capture;
    FilePrefs p(path);

    EXPECT_TRUE(capture.lines().empty()) << joined(capture.texts(Level::Error));
    // Both limits are accepted here; one step further, 2147483648 or -2147483649, makes the whole
    // file count as corrupt in a later test.
    EXPECT_EQ(p.getInt("int min"), INT_MIN);
    EXPECT_EQ(p.getInt("int max"), INT_MAX);
    EXPECT_EQ(p.getInt("exponent", -1), 1000);  // a whole number, however it is written
    EXPECT_EQ(p.getFloat("exponent"), 1000.0f);
    EXPECT_EQ(p.getFloat("upper exponent"), 2.5e-3f);
    EXPECT_TRUE(sameBits(p.getFloat("negative zero", 1.0f), -0.0f));
    EXPECT_TRUE(std::isnan(p.getFloat("n")));
    EXPECT_EQ(p.getFloat("p"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(p.getFloat("m"), -std::numeric_limits<float>::infinity());
}

TEST(FilePrefs, MissingFileGivesDefaultsQuietly) {
    TempDir dir;
    log::Capture capture;
    // A missing file is an ordinary first start: the store is writable, nothing is logged, and
    // opening it does not create the file.
    FilePrefs p(dir.path() / "prefs.json");
    EXPECT_EQ(p.getInt("lives", 3), 3);
    EXPECT_TRUE(p.writable());
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_TRUE(dirNames(dir.path()).empty());
}

// ---- FilePrefs: kills during a save -------------------------------------------------------------

TEST(FilePrefs, SurvivesAKillBetweenWritingAndRenaming) {
    TempDir dir;
    const fs::path path = dir.path() / "prefs.json";
    {
        FilePrefs first(path);
        first.setInt("lives", 3);
        first.setFloat("volume", 0.5f);
        first.save();
    }
    log::Capture capture;

    FilePrefs killed(path);
    killed.setInt("lives", 9);
    killed.setFloat("volume", 0.25f);
    killed.setInt("added", 1);
    // The hook ends the save once the temporary is complete but before it is renamed over the
    // target, which is the state a kill at that moment would leave on disk.
    killed.failBeforeRenameForTest(true);
    killed.save();
    const std::vector<fs::path> temps = tempFiles(path);
    ASSERT_EQ(temps.size(), 1u) << "the hook must stop after the temporary is written";
    const fs::path tmp = temps[0];
    {
        // Opening the temporary as a store of its own shows that it parses and holds the changed
        // values.
        FilePrefs pending(tmp);
        EXPECT_EQ(pending.getInt("lives"), 9) << "the temporary should hold the whole new store";
        EXPECT_EQ(pending.getInt("added"), 1);
    }

    // The target was never renamed over, so it still has the old values and no "added" key.
    FilePrefs after(path);
    EXPECT_EQ(after.getInt("lives"), 3);
    EXPECT_EQ(after.getFloat("volume"), 0.5f);
    EXPECT_EQ(after.getInt("added", -1), -1);

    after.setInt("lives", 4);
    after.save();
    FilePrefs later(path);
    EXPECT_EQ(later.getInt("lives"), 4);
    EXPECT_EQ(later.getFloat("volume"), 0.5f);
    // The interrupted save's temporary belongs to a process that still runs (this one), so it stays.
    EXPECT_EQ(tempFiles(path), temps);
    EXPECT_TRUE(capture.texts(Level::Error).empty()) << joined(capture.texts(Level::Error));
}

TEST(FilePrefs, StaleTemporaryFileDoesNotDisturbLoadOrSave) {
    TempDir dir;
    const fs::path path = dir.path() / "prefs.json";
    // This is the plain ".tmp" name, without the dash and suffix that the names of current
    // temporaries carry.
    fs::path tmp = path;
    tmp += ".tmp";
    writeBytes(path, R"({"lives": 3})");
    // Longer than what the next save writes: a save that does not truncate would leave a torn tail.
    writeBytes(tmp, "{\"half written\": 1, " + std::string(4096, 'x'));

    log::Capture capture;
    FilePrefs p(path);
    EXPECT_EQ(p.getInt("lives"), 3);
    p.setInt("lives", 2);
    p.save();
    FilePrefs again(path);
    EXPECT_EQ(again.getInt("lives"), 2);
    EXPECT_EQ(again.getInt("half written", -1), -1);
    EXPECT_TRUE(capture.texts(Level::Error).empty()) << joined(capture.texts(Level::Error));
    // The stale file is gone after the load and the save, and the save left no temporary of its
    // own.
    EXPECT_EQ(dirNames(dir.path()), std::vector<std::string>{"prefs.json"});
}

// Whatever sits where an older build put its one temporary file cannot stop a save.
TEST(FilePrefs, ADirectoryOrALinkAtTheOldTemporaryNameDoesNotBlockSaving) {
    for (bool asLink : {false, true}) {
        SCOPED_TRACE(asLink ? "a link" : "a directory");
        TempDir dir;
        const fs::path path = dir.path() / "prefs.json";
        fs::path tmp = path;
        tmp += ".tmp";
        const fs::path victim = dir.path() / "victim.txt";
        writeBytes(victim, "untouched");
        if (asLink) {
            fs::create_symlink(victim, tmp);
        } else {
            fs::create_directory(tmp);
        }
        log::Capture capture;
        // The first round saves where no file exists and the second replaces one, so both paths
        // run with the old name blocked.
        for (int round = 1; round <= 2; ++round) {
            FilePrefs p(path);
            p.setInt("lives", round);
            p.save();
            EXPECT_EQ(FilePrefs(path).getInt("lives"), round);
        }
        EXPECT_TRUE(capture.texts(Level::Error).empty()) << joined(capture.texts(Level::Error));
        // Unlike a stale regular file, a directory or link at the old name is left as it was, and
        // the file behind the link is not written to.
        EXPECT_EQ(fs::symlink_status(tmp).type(), asLink ? fs::file_type::symlink : fs::file_type::directory);
        EXPECT_EQ(readBytes(victim), "untouched");
        EXPECT_TRUE(tempFiles(path).empty());
    }
}

TEST(FilePrefs, SavingKeepsTheFilesPermissions) {
    for (mode_t mode : {0600, 0640, 0664}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        const fs::path path = dir.path() / "prefs.json";
        writeBytes(path, R"({"lives": 3})");
        // chmod ignores the umask, so the file starts with exactly this mode. A save that relied
        // on the mode given at creation would lose the group write bit of 0664 under a usual umask
        // of 022.
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        FilePrefs p(path);
        p.setInt("lives", 2);
        p.save();
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // The mask keeps the permission bits and drops the file type that st_mode also carries.
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(FilePrefs(path).getInt("lives"), 2);
    }
}

// Two games saving the same file at once each write a temporary of their own: every save lands
// whole, none fails, and the file ends as one of them left it.
TEST(FilePrefs, TwoStoresSavingOneFileAtOnceNeverShareATemporary) {
    TempDir dir;
    const fs::path path = dir.path() / "prefs.json";
    log::Capture capture;
    auto saver = [&path](int who) {
        FilePrefs store(path);
        for (int n = 0; n < 150; ++n) {
            store.setInt("who", who);
            // All 20 keys get the saver's number along with "who", so a file mixed from both
            // savers would show two different values.
            for (int k = 0; k < 20; ++k)
                store.setInt("key " + std::to_string(k), who);
            store.save();
        }
    };
    // Both savers run in one process, so a temporary name built from the process id alone would be
    // the same for both.
    std::thread a(saver, 1), b(saver, 2);
    a.join();
    b.join();
    EXPECT_TRUE(capture.texts(Level::Error).empty()) << joined(capture.texts(Level::Error));
    FilePrefs after(path);
    const int who = after.getInt("who", -1);
    EXPECT_TRUE(who == 1 || who == 2) << who;
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(after.getInt("key " + std::to_string(k), -1), who);
    EXPECT_TRUE(tempFiles(path).empty());
}

// A link to the preferences file stays a link; the file it points to is what is read and saved.
TEST(FilePrefs, ALinkToTheFileIsKeptAndSavedThrough) {
    TempDir dir;
    const fs::path real = dir.path() / "real.json", link = dir.path() / "prefs.json";
    writeBytes(real, R"({"lives": 3})");
    fs::create_symlink(real, link);
    FilePrefs p(link);
    EXPECT_EQ(p.getInt("lives"), 3);
    p.setInt("lives", 4);
    p.save();
    // Renaming a temporary over the link itself would leave a regular file here and the real file
    // unchanged.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(FilePrefs(real).getInt("lives"), 4);
}

// A link is followed only to a preferences file. Whatever else it leads to stays exactly as it was:
// not moved aside, not written into, and nothing of ours (the dive log) is put beside it.
TEST(FilePrefs, ALinkToAForeignFileOrToNothingIsRefusedAndNothingIsTouched) {
    struct Case {
        const char* what;
        std::optional<std::string> target;  // none: the link leads nowhere
    };
    const Case cases[] = {
        {"notes", std::string("shopping: bread, eggs\n")},
        {"an empty file", std::string()},
        {"a JSON list", std::string("[1, 2]")},
        {"nothing", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::create_directory(dir.path() / "h");
        fs::create_directory(dir.path() / "v");
        const fs::path link = dir.path() / "h" / "prefs.json", notes = dir.path() / "v" / "notes.txt";
        if (c.target) writeBytes(notes, *c.target);
        // A relative target is resolved from the directory of the link, so from "h" this leads to
        // "v/notes.txt". In the last case that file was not created and the link dangles.
        fs::create_symlink("../v/notes.txt", link);

        log::Capture capture;
        FilePrefs p(link);
        EXPECT_FALSE(p.writable());
        const auto errors = capture.texts(Level::Error);
        ASSERT_EQ(errors.size(), 1u) << joined(errors);
        EXPECT_NE(errors[0].find(link.string() + " links to"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("without saving"), std::string::npos) << errors[0];

        p.setInt("Coins", 5);
        p.save();
        // A side file is normally a neighbour of the preferences, so both directories are listed
        // below: it may appear neither beside the link nor beside the file the link leads to.
        p.writeSideFile("divelog.json", "{}");
        EXPECT_EQ(p.getInt("Coins"), 5);  // the run plays on from memory
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(dirNames(dir.path() / "h"), std::vector<std::string>{"prefs.json"});
        if (c.target) {
            EXPECT_EQ(readBytes(notes), *c.target);
            EXPECT_EQ(dirNames(dir.path() / "v"), std::vector<std::string>{"notes.txt"});
        } else {
            EXPECT_TRUE(dirNames(dir.path() / "v").empty());
        }
    }
}

// A doubled key is read as a hand edit would expect, the last one winning, but it is said.
TEST(FilePrefs, ADoubledKeyKeepsTheLastValueAndIsNamed) {
    TempDir dir;
    const fs::path path = dir.path() / "prefs.json";
    writeBytes(path, R"({"Coins": 5, "XP": 2.5, "Coins": 1000})");
    log::Capture capture;
    FilePrefs p(path);
    EXPECT_EQ(p.getInt("Coins"), 1000);
    EXPECT_FLOAT_EQ(p.getFloat("XP"), 2.5f);
    // A doubled key is no corruption: the store still saves and the file stays where it is. The
    // single warning names "Coins" and is not repeated for "XP".
    EXPECT_TRUE(p.writable());
    EXPECT_TRUE(asideFiles(path).empty());
    const auto warnings = capture.texts(Level::Warning);
    ASSERT_EQ(warnings.size(), 1u) << joined(warnings);
    EXPECT_NE(warnings[0].find("\"Coins\" more than once"), std::string::npos) << warnings[0];
}

TEST(FilePrefs, FileStaysWholeWhenTheSavingProcessIsKilled) {
    TempDir dir;
    const fs::path path = dir.path() / "prefs.json";
    // Each save gives all 200 keys the same number, so a file made of two saves shows up as
    // differing values.
    std::vector<std::string> keys;
    for (int i = 0; i < 200; ++i)
        keys.push_back("key " + std::to_string(i));
    {
        FilePrefs seed(path);
        for (const auto& k : keys)
            seed.setInt(k, 0);
        seed.save();
    }

    int previous = 0;
    // The rounds share one file, and each child counts up from the value the last one left. The
    // wait before the kill grows by 1300 microseconds a round, from 300 to 6800.
    for (int round = 0; round < 6; ++round) {
        // The pipe tells the parent when the child's first save is done, so that each round has at
        // least one new save to find.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must not return into GoogleTest, or the rest of the tests would run twice; it
        // leaves through _exit or the kill. The death signal ends it too if the parent dies first.
        if (child == 0) {
            ::close(ready[0]);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            log::setStderrEnabled(false);
            FilePrefs store(path);
            int value = store.getInt(keys[0], 0);
            for (int n = 0; n < 1'000'000; ++n) {
                ++value;
                for (const auto& k : keys)
                    store.setInt(k, value);
                store.save();
                if (n == 0) {
                    const char done = 1;
                    (void)!::write(ready[1], &done, 1);
                    ::close(ready[1]);
                }
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char done = 0;
        // The parent has closed its own write end, so if the child dies early this returns 0
        // instead of waiting for ever.
        const ssize_t got = ::read(ready[0], &done, 1);
        ::close(ready[0]);
        // Vary the delay so the kill lands at different points of a save.
        ::usleep(300 + static_cast<useconds_t>(round) * 1300);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_EQ(got, 1) << "the child died before finishing its first save";
        // Any other ending would mean that the child stopped by itself and no save was
        // interrupted.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

        log::Capture capture;
        // A temporary left by the kill has to be gone once this store has opened, as checked
        // below, because the process that owned it is dead. One whose process still runs is kept,
        // as an earlier test shows.
        FilePrefs after(path);
        ASSERT_TRUE(capture.texts(Level::Error).empty())
            << "round " << round << ": " << joined(capture.texts(Level::Error));
        const int value = after.getInt(keys[0], -1);
        // The child's first save writes the previous value plus one, so an equal value means that
        // the save was lost.
        EXPECT_GT(value, previous) << "round " << round << ": the child's first save is missing";
        std::vector<std::string> mixed;
        for (const auto& k : keys) {
            if (after.getInt(k, -1) != value) mixed.push_back(k);
        }
        EXPECT_TRUE(mixed.empty()) << "round " << round << ": keys not at " << value << ":\n"
                                   << joined(mixed);
        EXPECT_TRUE(asideFiles(path).empty());
        EXPECT_TRUE(tempFiles(path).empty()) << "round " << round << ": the killed save's temporary stays";
        previous = value;
    }
}

// ---- FilePrefs: bad files -----------------------------------------------------------------------

TEST(FilePrefs, CorruptFileIsMovedAsideIntactAndPlayStartsFromDefaults) {
    struct Case {
        const char* name;
        std::string contents;
    };
    // "good" comes first where the shape allows, so a loader that keeps what it read before the
    // fault shows up as a non-default read.
    const std::vector<Case> cases{
        {"garbage bytes", bytes("\x00\xff\xfe not json at all \x01")},
        {"truncated", R"({"good": 3, "volume": 0.5, "fo)"},
        {"top level array", R"([{"good": 3}])"},
        {"top level number", "3"},
        {"string value", R"({"good": 3, "a": "abc"})"},
        {"int just above 32 bits", R"({"good": 3, "a": 2147483648})"},
        {"int just below 32 bits", R"({"good": 3, "a": -2147483649})"},
        {"int past 64 bits", R"({"good": 3, "a": 123456789012345678901234567890})"},
        {"float past float range", R"({"good": 3, "a": 1e39})"},
        {"nested object", R"({"good": 3, "a": {"b": 1}})"},
        {"array value", R"({"good": 3, "a": [1]})"},
        {"null value", R"({"good": 3, "a": null})"},
        {"bool value", R"({"good": 3, "a": true})"},
        {"text after the object", R"({"good": 3} {})"},
        {"invalid utf-8 in a key", bytes("{\"good\": 3, \"\xff\": 1}")},
        {"empty file", ""},
    };
    // One bad value rejects the whole file; nothing is clamped or skipped. 2147483648 is one above
    // the largest int, and 1e39 is past the largest float, about 3.4e38. An empty file counts as
    // corrupt too, unlike a missing one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path path = dir.path() / "prefs.json";
        writeBytes(path, c.contents);

        log::Capture capture;
        FilePrefs p(path);
        // A number that was cut down to fit would show up here as something other than the
        // default.
        EXPECT_EQ(p.getInt("a", -7), -7);
        const fs::path aside = expectMovedAsideAndRecovered(path, p, capture);
        // An empty path means that the helper already recorded a failure. Otherwise the moved file
        // must match the original byte for byte.
        if (!aside.empty()) {
            EXPECT_EQ(readBytes(aside), c.contents);
        }
    }
}

TEST(FilePrefs, BadFilesNeverReplaceEarlierOnes) {
    TempDir dir;
    const fs::path path = dir.path() / "prefs.json";
    // Earlier casualties under this second's name and the next, so ours must find a free name.
    const std::time_t now = std::time(nullptr);
    std::set<std::string> expected;
    // Blocking this second and the next still forces a name clash if the clock ticks before the
    // stores open.
    for (std::time_t t : {now, now + 1}) {
        const std::string blocker = "blocker " + stamp(t);
        writeBytes(dir.path() / ("prefs.json.corrupt-" + stamp(t)), blocker);
        expected.insert(blocker);
    }

    log::Capture capture;
    writeBytes(path, "first bad file");
    FilePrefs first(path);
    // The first store moved its file away, so this write creates the path anew.
    writeBytes(path, "second bad file");
    FilePrefs second(path);
    expected.insert("first bad file");
    expected.insert("second bad file");

    std::set<std::string> found;
    for (const auto& f : asideFiles(path))
        found.insert(readBytes(f));
    // The four contents are all different, so a file overwritten by a later one would be missing
    // from the set.
    EXPECT_EQ(found, expected);
    for (std::time_t t : {now, now + 1}) {
        EXPECT_EQ(readBytes(dir.path() / ("prefs.json.corrupt-" + stamp(t))), "blocker " + stamp(t));
    }
    const auto errors = capture.texts(Level::Error);
    ASSERT_EQ(errors.size(), 2u) << joined(errors);
    // Each error names where its own file went, so equal lines would mean one name was used twice.
    EXPECT_NE(errors[0], errors[1]);
}

TEST(FilePrefs, UnreadableFileIsMovedAsideIntact) {
    TempDir dir;
    const fs::path path = dir.path() / "prefs.json";
    const std::string contents = R"({"good": 3})";
    writeBytes(path, contents);
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    // Mode 0 does not stop root, so the test first tries to open the file itself and skips if that
    // works.
    if (int fd = ::open(path.c_str(), O_RDONLY); fd >= 0) {
        ::close(fd);
        GTEST_SKIP() << "this user reads files whatever their mode (root or CAP_DAC_OVERRIDE), so chmod 000 "
                        "cannot make one unreadable; DirectoryInPlaceOfTheFileIsMovedAside covers the path";
    }

    log::Capture capture;
    FilePrefs p(path);
    // Renaming needs rights on the directory and not on the file, so even a file that cannot be
    // read can be moved aside.
    const fs::path aside = expectMovedAsideAndRecovered(path, p, capture);
    ASSERT_FALSE(aside.empty());
    // The file kept mode 0 through the move, so it needs a readable mode before its contents can
    // be compared.
    ASSERT_EQ(::chmod(aside.c_str(), 0600), 0);
    EXPECT_EQ(readBytes(aside), contents);
}

// Only a regular file can be a preferences file we wrote. Anything else at the path (a directory, a
// device such as /dev/null, a pipe, a socket) is left exactly where it is: no move, no save over it.
TEST(FilePrefs, AnythingButARegularFileIsRefusedAndThePlayGoesOnWithoutSaving) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> put;
        fs::file_type type;  // of the path itself afterwards
    };
    const Case cases[] = {
        {"a directory",
         [](const fs::path& p) {
             // The file inside lets the test check at the end that the directory was neither
             // emptied nor replaced.
             fs::create_directory(p);
             writeBytes(p / "keep.txt", "keep me");
         },
         fs::file_type::directory},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
         fs::file_type::symlink},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, fs::file_type::fifo},
        {"a socket",
         [](const fs::path& p) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             // The address starts zeroed and at most one byte less than its size is copied, so the
             // path stays null-terminated. Binding creates the socket file, which outlives the
             // closed descriptor.
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, p.c_str(), sizeof address.sun_path - 1);
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << p;
             ::close(fd);
         },
         fs::file_type::socket},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path path = dir.path() / "prefs.json";
        c.put(path);

        log::Capture capture;
        FilePrefs p(path);
        EXPECT_FALSE(p.writable());
        auto errors = capture.texts(Level::Error);
        ASSERT_EQ(errors.size(), 1u) << joined(errors);
        EXPECT_NE(errors[0].find(path.string() + " is not a preferences file"), std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find("not saving"), std::string::npos) << errors[0];

        p.setInt("lives", 1);
        p.save();
        EXPECT_EQ(p.getInt("lives"), 1);  // the run plays on from memory
        // The first error came from opening the store and the second from the refused save, so a
        // lost save is reported as well.
        EXPECT_EQ(capture.texts(Level::Error).size(), 2u) << joined(capture.texts(Level::Error));
        // The type is that of the path itself, so the link to the device has to remain a link.
        EXPECT_EQ(fs::symlink_status(path).type(), c.type);
        EXPECT_EQ(dirNames(dir.path()), std::vector<std::string>{"prefs.json"});
        if (c.type == fs::file_type::directory) {
            EXPECT_EQ(readBytes(path / "keep.txt"), "keep me");
        }
    }
}

TEST(FilePrefs, BadFileThatCannotBeMovedAsideIsNeverOverwritten) {
    // A name near NAME_MAX leaves no room for the ".corrupt-…" suffix, so the rename fails for any user.
    const std::string name = std::string(235, 'p') + ".json";
    // The name is 235 + 5 = 240 bytes, which fits the usual limit of 255. The suffix ".corrupt-"
    // with its 15-character time adds 24 and makes 264, which does not.
    for (bool asDirectory : {false, true}) {
        SCOPED_TRACE(asDirectory ? "directory in place of the file" : "garbage file");
        TempDir dir;
        const fs::path path = dir.path() / name;
        if (asDirectory) {
            fs::create_directory(path);
            writeBytes(path / "keep.txt", "keep me");
        } else {
            writeBytes(path, "not json");
        }

        log::Capture capture;
        FilePrefs p(path);
        EXPECT_FALSE(p.writable());
        ASSERT_EQ(capture.texts(Level::Error).size(), 1u) << joined(capture.texts(Level::Error));
        EXPECT_NE(capture.texts(Level::Error)[0].find(path.string()), std::string::npos);

        p.setInt("lives", 1);
        EXPECT_NO_THROW(p.save());
        const auto errors = capture.texts(Level::Error);
        ASSERT_EQ(errors.size(), 2u) << joined(errors);
        EXPECT_NE(errors[1].find(path.string()), std::string::npos) << errors[1];

        // The listing shows that the refused save left no temporary and no partly moved file
        // either.
        EXPECT_EQ(dirNames(dir.path()), std::vector<std::string>{name});
        if (asDirectory) {
            EXPECT_EQ(readBytes(path / "keep.txt"), "keep me");
        } else {
            EXPECT_EQ(readBytes(path), "not json");
        }
    }
}

// ---- FilePrefs: saves that cannot happen --------------------------------------------------------

TEST(FilePrefs, SaveIntoReadOnlyDirectoryLogsAndKeepsTheOldFile) {
    TempDir dir;
    const fs::path path = dir.path() / "prefs.json";
    {
        FilePrefs seed(path);
        seed.setInt("lives", 3);
        seed.save();
    }
    // Mode 0555 still lets the file be read but no entry be created or renamed in the directory.
    // The seed save above therefore has to come first.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    const fs::path probe = dir.path() / "probe";
    // Creating a probe file shows whether the mode binds this user at all. If it does not, the
    // probe is removed and the mode restored before the skip.
    if (int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT, 0600); fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        ::chmod(dir.path().c_str(), 0755);
        GTEST_SKIP() << "this user writes anywhere whatever the mode (root or CAP_DAC_OVERRIDE); "
                        "SaveWhereTheDirectoryCannotBeCreatedLogsTheReason covers a failing save";
    }

    log::Capture capture;
    FilePrefs p(path);
    p.setInt("lives", 4);
    EXPECT_NO_THROW(p.save());
    // The mode goes back before the checks, so that an assertion that ends the test early does not
    // leave a directory that cannot be cleaned up.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);

    const auto errors = capture.texts(Level::Error);
    ASSERT_EQ(errors.size(), 1u) << joined(errors);
    EXPECT_NE(errors[0].find(path.string()), std::string::npos) << errors[0];
    // The error has to give the system's reason for the failure besides the path.
    EXPECT_NE(errors[0].find(std::strerror(EACCES)), std::string::npos) << errors[0];
    EXPECT_EQ(FilePrefs(path).getInt("lives"), 3);
}

TEST(FilePrefs, SaveWhereTheDirectoryCannotBeCreatedLogsTheReason) {
    TempDir dir;
    // A regular file in the place of a parent directory stops root as well, so this test needs no
    // skip.
    const fs::path blocker = dir.path() / "data";
    writeBytes(blocker, "a file where the directory should be");
    const fs::path path = blocker / "apnea" / "prefs.json";

    log::Capture capture;
    // A path that runs through a file counts as a missing file, so opening is quiet and the
    // trouble first shows at the save.
    FilePrefs p(path);
    EXPECT_TRUE(capture.lines().empty()) << "nothing is there, so nothing is wrong yet";
    p.setInt("lives", 4);
    EXPECT_NO_THROW(p.save());

    const auto errors = capture.texts(Level::Error);
    ASSERT_EQ(errors.size(), 1u) << joined(errors);
    EXPECT_NE(errors[0].find(path.string()), std::string::npos) << errors[0];
    EXPECT_EQ(readBytes(blocker), "a file where the directory should be");
}

// ---- Where the store lives ----------------------------------------------------------------------

class EnvGuard {
public:
    // Values are copied because a later setenv may invalidate the pointer getenv returned. An
    // unset variable is kept as no value, apart from an empty one, so that the destructor can
    // unset it again.
    EnvGuard() {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    ~EnvGuard() {
        for (const auto& [name, value] : saved_)
            set(name, value);
    }
    // No value unsets the variable, while an empty string sets it to empty; the path cases need
    // both states.
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    static constexpr const char* kNames[] = {"APNEA_PREFS", "XDG_DATA_HOME", "HOME"};

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(DefaultPrefsPath, ResolvesFlagThenEnvironmentThenFallback) {
    using Opt = std::optional<std::string>;
    struct Case {
        const char* name;
        // An empty flag stands for one that was not given.
        std::string flag;
        Opt apnea, xdg, home;
        fs::path expected;
        bool warns;
    };
    // Each row removes or spoils the source that won before, so the next one has to take over.
    // Empty variables count as unset, and a relative XDG_DATA_HOME is passed over although a
    // relative flag is accepted.
    const std::vector<Case> cases{
        {"flag wins", "given/p.json", "/a/p.json", "/xdg", "/home/u", "given/p.json", false},
        {"APNEA_PREFS next", "", "/a/p.json", "/xdg", "/home/u", "/a/p.json", false},
        {"empty APNEA_PREFS is ignored", "", "", "/xdg", "/home/u", "/xdg/apnea/prefs.json", false},
        {"XDG_DATA_HOME next", "", std::nullopt, "/xdg", "/home/u", "/xdg/apnea/prefs.json", false},
        {"relative XDG_DATA_HOME is ignored", "", std::nullopt, "rel/xdg", "/home/u",
         "/home/u/.local/share/apnea/prefs.json", false},
        {"empty XDG_DATA_HOME is ignored", "", std::nullopt, "", "/home/u",
         "/home/u/.local/share/apnea/prefs.json", false},
        {"HOME last", "", std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/apnea/prefs.json",
         false},
        {"nothing set", "", std::nullopt, std::nullopt, std::nullopt, "apnea-prefs.json", true},
        {"empty HOME", "", std::nullopt, std::nullopt, "", "apnea-prefs.json", true},
    };
    // The guard is made before the first change and restores the three variables even if a check
    // fails.
    EnvGuard guard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvGuard::set("APNEA_PREFS", c.apnea);
        EnvGuard::set("XDG_DATA_HOME", c.xdg);
        EnvGuard::set("HOME", c.home);
        log::Capture capture;
        EXPECT_EQ(defaultPrefsPath(c.flag), c.expected);
        // A warning is due just when the path falls back to a bare file name, which depends on the
        // directory the game is started from.
        EXPECT_EQ(!capture.texts(Level::Warning).empty(), c.warns);
    }
}

// ---- The global store ---------------------------------------------------------------------------

TEST(GlobalPrefs, ServesAMemoryStoreUntilOneIsInstalled) {
    // Installing null discards whatever store an earlier test left, so the test starts from the
    // built-in memory store.
    setPrefs(nullptr);
    ASSERT_NE(dynamic_cast<MemoryPrefs*>(&prefs()), nullptr);
    prefs().setInt("before", 1);

    auto mine = std::make_unique<MemoryPrefs>();
    // The pointer is taken before the move; moving a unique_ptr leaves the object at the same
    // address, so it can be compared with the installed store.
    MemoryPrefs* installed = mine.get();
    setPrefs(std::move(mine));
    EXPECT_EQ(&prefs(), installed);
    // Values do not carry over from the store that was replaced.
    EXPECT_EQ(prefs().getInt("before", -1), -1);
    prefs().setInt("during", 2);
    EXPECT_EQ(installed->getInt("during"), 2);

    // Null brings a new, empty memory store and not the one in use at the start, so "before" does
    // not come back.
    setPrefs(nullptr);
    auto* fresh = dynamic_cast<MemoryPrefs*>(&prefs());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->size(), 0u);
    EXPECT_TRUE(fresh->events().empty());
}

}  // namespace
}  // namespace engine
