#include <gtest/gtest.h>

#include "platform/app/Flags.h"

using namespace engine::app;

namespace {

ParseResult parse(std::vector<std::string_view> args) {
    return parseFlags(args);
}

TEST(Flags, AFullHeadlessCommandLine) {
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
    ParseResult r =
        parse({"--scene", "Game", "--frames", "30", "--screenshot", "dive.png", "--size=320x180"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.screenshotPath, "dive.png");
    ASSERT_TRUE(r.options.size.has_value());
    EXPECT_EQ(r.options.size->width, 320);
    EXPECT_EQ(r.options.size->height, 180);
    EXPECT_FALSE(parse({}).options.size.has_value());
}

TEST(Flags, DefaultsAndEdgesOfTheRanges) {
    ParseResult r = parse({});
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.frames.has_value());
    EXPECT_FALSE(r.options.seed.has_value());
    EXPECT_FLOAT_EQ(r.options.dt, 1.0f / 60.0f);

    EXPECT_EQ(parse({"--seed", "-1"}).options.seed, 0xFFFFFFFFu);
    EXPECT_EQ(parse({"--seed", "4294967295"}).options.seed, 0xFFFFFFFFu);
    EXPECT_EQ(parse({"--frames", "0"}).options.frames, 0);
    EXPECT_EQ(parse({"--frames", "1", "--frames", "2"}).options.frames, 2);  // the later one wins
}

struct BadCase {
    std::vector<std::string_view> args;
    const char* mentions;
};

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

INSTANTIATE_TEST_SUITE_P(
    Flags, BadFlags,
    ::testing::Values(BadCase{{"--nope"}, "unknown flag '--nope'"},
                      BadCase{{"headless"}, "unknown flag 'headless'"},
                      BadCase{{"--frames"}, "--frames needs a value"}, BadCase{{"--frames", "ten"}, "'ten'"},
                      BadCase{{"--frames", "-5"}, "'-5'"}, BadCase{{"--frames", "12x"}, "'12x'"},
                      BadCase{{"--frames", "99999999999"}, "'99999999999'"},
                      BadCase{{"--seed", "4294967296"}, "'4294967296'"}, BadCase{{"--seed", "1.5"}, "'1.5'"},
                      BadCase{{"--dt", "0"}, "'0'"}, BadCase{{"--dt", "nan"}, "'nan'"},
                      BadCase{{"--dt", "2"}, "'2'"}, BadCase{{"--scene="}, "--scene needs a scene name"},
                      BadCase{{"--prefs", ""}, "--prefs needs a file path"},
                      BadCase{{"--headless=yes"}, "--headless takes no value"},
                      BadCase{{"--size", "1280"}, "'1280'"}, BadCase{{"--size", "0x720"}, "'0x720'"},
                      BadCase{{"--size", "1280x-1"}, "'1280x-1'"},
                      BadCase{{"--size", "99999x10"}, "'99999x10'"},
                      BadCase{{"--screenshot", ""}, "--screenshot needs a file path"},
                      BadCase{{"--headless", "--screenshot", "a.png"}, "leave out --headless"}));

}  // namespace
