/*
 * Feeds argument lists to parseFlags and checks what comes back: the options for a good command
 * line, or a refusal whose error text names the trouble. No process is started and nothing is
 * shared between cases, so they can run in any order. Accepted lines are checked field by field,
 * with optionals telling an absent flag from one given as zero. Refused lines sit in tables that
 * pair the arguments with a fragment of the expected message, so the wording of those fragments is
 * part of what is tested.
 */
#include <gtest/gtest.h>

#include "platform/app/Flags.h"

using namespace engine::app;

namespace {

// Takes a vector so that a braced list, the empty one included, can be written at the call. The
// views point at string literals, which outlive the parse.
ParseResult parse(std::vector<std::string_view> args) {
    return parseFlags(args);
}

TEST(Flags, AFullHeadlessCommandLine) {
    // Both spellings of a value are mixed here: `--seed=42` in one argument, the others as a flag
    // followed by its value.
    ParseResult r = parse({"--headless", "--scene", "Game", "--frames", "100", "--seed=42", "--dt", "0.02",
                           "--prefs", "/tmp/p.json"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.scene, "Game");
    EXPECT_EQ(r.options.frames, 100);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_FLOAT_EQ(r.options.dt, 0.02f);
    EXPECT_EQ(r.options.prefsPath, "/tmp/p.json");
}

TEST(Flags, AScreenshotCommandLine) {
    ParseResult r = parse({"--scene", "Game", "--frames", "30", "--screenshot", "dive.png", "--size=320x180",
                           "--safe-area", "47,0,47.5,21"});
    ASSERT_TRUE(r.ok()) << r.error;
    // The four insets keep the order they were typed in. 47.5 shows that fractions are kept, and
    // it is exact in a float, so plain equality will do.
    EXPECT_EQ(r.options.safeArea, (std::array<float, 4>{47.0f, 0.0f, 47.5f, 21.0f}));
    EXPECT_FALSE(parse({}).options.safeArea.has_value());
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.screenshotPath, "dive.png");
    ASSERT_TRUE(r.options.size.has_value());
    EXPECT_EQ(r.options.size->width, 320);
    EXPECT_EQ(r.options.size->height, 180);
    EXPECT_FALSE(parse({}).options.size.has_value());
    EXPECT_FALSE(parse({}).options.renderScale.has_value());
    // Both ends of the range, 0.25 and 1, are accepted. The three scales are exact in binary, and
    // an empty optional never equals a number, so a refused scale fails here too.
    for (auto [text, scale] : {std::pair{"0.25", 0.25f}, std::pair{"0.5", 0.5f}, std::pair{"1", 1.0f}})
        EXPECT_EQ(parse({"--render-scale", text}).options.renderScale, scale) << text;
}

TEST(Flags, DefaultsAndEdgesOfTheRanges) {
    ParseResult r = parse({});
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.options.headless);
    // Frames and seed stay empty rather than zero when not given, because 0 is itself an accepted
    // frame count, as checked below.
    EXPECT_FALSE(r.options.frames.has_value());
    EXPECT_FALSE(r.options.seed.has_value());
    EXPECT_FLOAT_EQ(r.options.dt, 1.0f / 60.0f);

    // A seed of -1 wraps to the top 32-bit value, the same one that 4294967295 gives. One more,
    // 4294967296, is among the refused values below.
    EXPECT_EQ(parse({"--seed", "-1"}).options.seed, 0xFFFFFFFFu);
    EXPECT_EQ(parse({"--seed", "4294967295"}).options.seed, 0xFFFFFFFFu);
    EXPECT_EQ(parse({"--frames", "0"}).options.frames, 0);
    EXPECT_EQ(parse({"--frames", "1", "--frames", "2"}).options.frames, 2);  // the later one wins
}

// One refused command line, with a fragment that its error must contain.
struct BadCase {
    std::vector<std::string_view> args;
    const char* mentions;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadCase. It makes a failing case show its arguments rather than the bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) {
    for (auto a : c.args)
        *os << a << ' ';
}

class BadFlags : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadFlags, AreRefusedWithAMessageNamingTheProblem) {
    ParseResult r = parse(GetParam().args);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(GetParam().mentions), std::string::npos) << r.error;
}

// Where only a quoted value is expected, as in `'12x'`, the message must repeat what was typed.
// Several values sit just outside a limit: 0.2 and 1.01 around the scale's 0.25 to 1, or three and
// five insets instead of four. "nan" is listed because comparisons with NaN are false, so a test
// for too small or too large would let it through.
INSTANTIATE_TEST_SUITE_P(
    Flags, BadFlags,
    ::testing::Values(
        BadCase{{"--nope"}, "unknown flag '--nope'"}, BadCase{{"headless"}, "unknown flag 'headless'"},
        BadCase{{"--frames"}, "--frames needs a value"}, BadCase{{"--frames", "ten"}, "'ten'"},
        BadCase{{"--frames", "-5"}, "'-5'"}, BadCase{{"--frames", "12x"}, "'12x'"},
        BadCase{{"--frames", "99999999999"}, "'99999999999'"},
        BadCase{{"--seed", "4294967296"}, "'4294967296'"}, BadCase{{"--seed", "1.5"}, "'1.5'"},
        BadCase{{"--dt", "0"}, "'0'"}, BadCase{{"--dt", "nan"}, "'nan'"}, BadCase{{"--dt", "2"}, "'2'"},
        BadCase{{"--scene="}, "--scene needs a scene name"},
        BadCase{{"--prefs", ""}, "--prefs needs a file path"},
        BadCase{{"--headless=yes"}, "--headless takes no value"}, BadCase{{"--size", "1280"}, "'1280'"},
        BadCase{{"--size", "0x720"}, "'0x720'"}, BadCase{{"--size", "1280x-1"}, "'1280x-1'"},
        BadCase{{"--size", "99999x10"}, "'99999x10'"},
        BadCase{{"--screenshot", ""}, "--screenshot needs a file path"},
        BadCase{{"--render-scale", "0.2"}, "from 0.25 to 1, not '0.2'"},
        BadCase{{"--render-scale", "1.01"}, "'1.01'"}, BadCase{{"--render-scale", "half"}, "'half'"},
        BadCase{{"--render-scale", "nan"}, "'nan'"}, BadCase{{"--render-scale"}, "needs a value"},
        BadCase{{"--safe-area", "47,0,47"}, "'47,0,47'"},
        BadCase{{"--safe-area", "47,0,47,21,5"}, "'47,0,47,21,5'"},
        BadCase{{"--safe-area", "47,,47,21"}, "'47,,47,21'"},
        BadCase{{"--safe-area", "-1,0,0,0"}, "'-1,0,0,0'"},
        BadCase{{"--safe-area", "nan,0,0,0"}, "'nan,0,0,0'"},
        BadCase{{"--headless", "--screenshot", "a.png"}, "leave out --headless"}));

}  // namespace

namespace {

TEST(Flags, ReadsTheRecordingTheBotAndTheSoak) {
    using engine::app::parseFlags;
    auto rec = parseFlags({"--record", "dive.txt"});
    ASSERT_TRUE(rec.ok()) << rec.error;
    EXPECT_EQ(rec.options.recordPath, "dive.txt");
    auto bot = parseFlags(
        {"--bot", "--site", "3", "--gear", "FN_Fibre,WS_Camo5", "--xp", "2.5", "--dives=4", "--coins", "0"});
    ASSERT_TRUE(bot.ok()) << bot.error;
    EXPECT_TRUE(bot.options.bot);
    // `--headless` was not on the line: `--bot` turns it on by itself. The soak below, by
    // contrast, has to be given the flag.
    EXPECT_TRUE(bot.options.headless);
    EXPECT_EQ(bot.options.site, 3);
    // The comma-separated codes come out as separate strings, in the order typed.
    EXPECT_EQ(bot.options.gear, (std::vector<std::string>{"FN_Fibre", "WS_Camo5"}));
    EXPECT_EQ(bot.options.xp, 2.5f);
    EXPECT_EQ(bot.options.dives, 4);
    EXPECT_EQ(bot.options.coins, 0);
    auto soak = parseFlags({"--headless", "--soak", "300"});
    ASSERT_TRUE(soak.ok()) << soak.error;
    EXPECT_EQ(soak.options.soak, 300);
}

TEST(Flags, RefusesRecordingBotAndSoakFlagsThatCannotGoTogether) {
    struct Case {
        std::vector<std::string_view> args;
        const char* expected;
    };
    // These mostly refuse combinations whose flags would each be fine alone. The `--bot --soak`
    // case passes `--headless` as well, so that the soak's own need for it cannot be the reason
    // for the refusal. In `FN_Fibre,` the trailing comma leaves an empty code, and 51 is one past
    // the highest experience.
    const Case cases[] = {
        {{"--headless", "--record", "a.txt"}, "--record writes down a run in the window"},
        {{"--record", "a.txt", "--input", "b.txt"}, "it takes no --input"},
        {{"--record", ""}, "--record needs a file path"},
        {{"--soak", "10"}, "--soak runs headless"},
        {{"--bot", "--headless", "--soak", "10"}, "--bot and --soak are two runs"},
        {{"--site", "2"}, "are the bot's: add --bot"},
        {{"--bot", "--site", "0"}, "--site takes a whole number from 1"},
        {{"--bot", "--xp", "51"}, "--xp takes experience from 1 to 50"},
        {{"--bot", "--gear", "FN_Fibre,"}, "--gear takes item codes"},
        {{"--bot", "--scene", "Main"}, "leave out --input, --scene"},
        {{"--bot", "--dives", "-3"}, "--dives takes a whole number"},
    };
    for (const Case& c : cases) {
        auto r = engine::app::parseFlags(c.args);
        EXPECT_FALSE(r.ok()) << c.expected;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
}

}  // namespace
