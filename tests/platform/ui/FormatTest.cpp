/*
 * Compares numbers with the exact text shown to the player. Two tables feed parametrised tests,
 * one for patterns and one for the general form; the tests after them cover float precision,
 * minutes and seconds, culture marks, unknown patterns and long decimals. N groups thousands and F
 * does not, and both round the value as it is stored. The culture is shared by every formatting
 * call, so a test that changes it has to put it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/ui/Format.h"

using namespace engine;
using namespace engine::ui;

namespace {

struct Case {
    double value;
    const char* pattern;
    const char* expected;
};

// Lets the test framework print a failing case as value and pattern instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.value << " in \"" << c.pattern << "\"";
}

class NumberFormats : public ::testing::TestWithParam<Case> {};

TEST_P(NumberFormats, WriteWhatThePlayerReads) {
    const Case& c = GetParam();
    EXPECT_EQ(format(c.value, c.pattern), c.expected);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// Ties are judged on the stored binary value: 2.25 is exact and goes to 2.3, while 2.675 is stored
// slightly lower and gives 2.67. A negative that rounds to zero loses its sign. Cases are named by
// index because test names may hold only letters, digits and underscores, so inserting a row
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberFormats,
    ::testing::Values(
        // coins and prices: grouped, rounded half away from zero
        Case{1250, "N0", "1,250"}, Case{1234.5, "N0", "1,235"}, Case{-1234.5, "N0", "-1,235"},
        Case{999.5, "N0", "1,000"}, Case{999999.5, "N0", "1,000,000"}, Case{0, "N0", "0"},
        Case{12, "N0", "12"}, Case{123, "N0", "123"}, Case{1e21, "N0", "1,000,000,000,000,000,000,000"},
        // the depth gauge and the map's XP: one decimal, grouped
        Case{-12.5, "N1", "-12.5"}, Case{-12.5 / 0.3048, "N1", "-41.0"},
        Case{1234567.891, "N1", "1,234,567.9"}, Case{0.0, "N1", "0.0"}, Case{-0.04, "N1", "0.0"},
        Case{-0.05, "N1", "-0.1"},  // 0.05 is just above
        // weights and XP: fixed decimals, never grouped
        Case{2.5, "F1", "2.5"}, Case{2.25, "F1", "2.3"}, Case{1234.5, "F1", "1234.5"},
        Case{99.95, "F1", "100.0"}, Case{-41.0105, "F1", "-41.0"}, Case{0.03, "F2", "0.03"},
        Case{0.125, "F2", "0.13"}, Case{1.005, "F2", "1.00"},  // really 1.00499999...
        Case{-0.004, "F2", "0.00"}, Case{2.675, "F2", "2.67"}, Case{0.2, "F2", "0.20"},
        // the XP bar: no decimals, lower-case letter
        Case{0.5, "f0", "1"}, Case{1.5, "f0", "2"}, Case{2.5, "f0", "3"}, Case{-2.5, "F0", "-3"},
        Case{-0.4, "f0", "0"}, Case{12.34, "f0", "12"},
        // letters alone take two decimals; the general format for an empty one
        Case{1.5, "F", "1.50"}, Case{1234, "N", "1,234.00"}, Case{12.5, "", "12.5"}, Case{100, "G", "100"},
        Case{100, "g", "100"},
        // what a broken value shows
        Case{std::nan(""), "F1", "NaN"}, Case{kInf, "N0", "Infinity"}, Case{-kInf, "F2", "-Infinity"}),
    [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST(NumberFormat, FloatsRoundTheirOwnExactValue) {
    EXPECT_EQ(format(2.45f, "F1"), "2.5");  // 2.45f is 2.4500000476...
    EXPECT_EQ(format(0.1f, "F2"), "0.10");
    EXPECT_EQ(format(2.5f * 1000.0f * 0.0022f, "F1"), "5.5");  // a 2.5 kg fish in pounds
    EXPECT_EQ(format(1250, "N0"), "1,250");                    // integers take the same formats
    EXPECT_EQ(format(-7, "F1"), "-7.0");
}

struct GeneralCase {
    // A float, not a double, so the shortest form is sought among floats: 3.14159265f needs no
    // more than 3.1415927.
    float value;
    const char* expected;
};

class GeneralFormat : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(GeneralFormat, IsTheShortestFormThatReadsBack) {
    EXPECT_EQ(general(GetParam().value), GetParam().expected);
    // An empty pattern must give the same text as general().
    EXPECT_EQ(format(GetParam().value, ""), GetParam().expected);
}

// 123456789.0f is stored as 123456792, yet 123456790 reads back as the same float and has fewer
// significant digits. Plain digits reach up to 1e14 and down to 0.00001; 1E+15 and 1.5E-06 show
// the exponent form on either side.
INSTANTIATE_TEST_SUITE_P(
    Table, GeneralFormat,
    ::testing::Values(GeneralCase{100.0f, "100"}, GeneralCase{12.5f, "12.5"}, GeneralCase{1.5f, "1.5"},
                      GeneralCase{0.01f, "0.01"}, GeneralCase{0.1f, "0.1"}, GeneralCase{-12.5f, "-12.5"},
                      GeneralCase{0.0f, "0"}, GeneralCase{-0.0f, "0"}, GeneralCase{3.14159265f, "3.1415927"},
                      GeneralCase{16777216.0f, "16777216"}, GeneralCase{123456789.0f, "123456790"},
                      GeneralCase{1e-5f, "0.00001"}, GeneralCase{1.5e-6f, "1.5E-06"},
                      GeneralCase{1e15f, "1E+15"}, GeneralCase{-2.5e20f, "-2.5E+20"},
                      GeneralCase{1e14f, "100000000000000"}),
    [](const ::testing::TestParamInfo<GeneralCase>& info) { return "case" + std::to_string(info.index); });

TEST(NumberFormat, GeneralKeepsTheTypesPrecision) {
    EXPECT_EQ(general(0.1), "0.1");
    EXPECT_EQ(general(1.0 / 3.0), "0.3333333333333333");
    // Widening the float to double first would print the extra digits of its stored value.
    EXPECT_EQ(general(1.0f / 3.0f), "0.33333334");
    EXPECT_EQ(general(1250), "1250");  // no grouping
    EXPECT_EQ(general(-5), "-5");
    EXPECT_EQ(general(std::nanf("")), "NaN");
}

TEST(NumberFormat, MinutesAndSeconds) {
    // Seconds are padded to two digits; minutes are neither padded nor turned into hours, as
    // 125:03 shows. Each number keeps its own sign.
    struct {
        int m, s;
        const char* expected;
    } cases[] = {{1, 15, "1:15"},   {2, 5, "2:05"},     {0, 0, "0:00"},
                 {10, 59, "10:59"}, {125, 3, "125:03"}, {-1, -5, "-1:-05"}};
    for (const auto& c : cases)
        EXPECT_EQ(minutesSeconds(c.m, c.s), c.expected) << c.m << ":" << c.s;
}

TEST(NumberFormat, AnotherCultureChangesTheMarksNotTheDigits) {
    // The marks are given in the order decimal, group, minus.
    setCulture({",", ".", "-"});
    EXPECT_EQ(format(1234567.891, "N1"), "1.234.567,9");
    EXPECT_EQ(format(2.5, "F1"), "2,5");
    EXPECT_EQ(format(-1250, "N0"), "-1.250");
    EXPECT_EQ(general(12.5f), "12,5");
    EXPECT_EQ(general(1.5e-6f), "1,5E-06");
    // These marks take several bytes each in UTF-8, so they have to be handled as strings and not
    // as single characters.
    setCulture({",", "\u202f", "\u2212"});  // a narrow no-break space groups, a real minus sign
    EXPECT_EQ(format(-1250.25, "N1"), "\u22121\u202f250,3");
    EXPECT_EQ(minutesSeconds(-1, 5), "\u22121:05");
    // Later tests expect the usual marks. The checks above are EXPECTs, which do not leave the
    // test, so this line is reached even when one fails.
    setCulture(NumberCulture::invariant());
    EXPECT_EQ(format(1250, "N0"), "1,250");
}

TEST(NumberFormat, AnUnknownFormatIsLoggedAndWrittenPlainly) {
    // A wrong letter, a sign, trailing text, too many digits or a precision on G: each falls back
    // to the general form.
    for (const char* pattern : {"X2", "N-1", "F1x", "N123", "G5", "D"}) {
        // A new capture for each pattern, so an earlier message cannot satisfy the check.
        log::Capture capture;
        EXPECT_EQ(format(12.5, pattern), "12.5") << pattern;
        EXPECT_TRUE(capture.contains(log::Level::Error, std::string("'") + pattern + "'")) << pattern;
    }
}

TEST(NumberFormat, ManyDecimalsStayExact) {
    // The digits past the seventeenth place belong to the stored double, which is slightly above
    // 0.1.
    EXPECT_EQ(fixed(0.1, 20), "0.10000000000000000555");
    EXPECT_EQ(fixed(1.0, 60).size(), std::string("1.").size() + 40);  // capped at 40 decimals
    // Written out in full, this value has 309 digits before the decimal mark, so only the first
    // six are compared.
    EXPECT_EQ(fixed(std::numeric_limits<double>::max(), 2).substr(0, 6), "179769");
    EXPECT_EQ(fixed(std::numeric_limits<double>::denorm_min(), 2), "0.00");
    EXPECT_EQ(fixed(2.5, -3), "3");  // negative decimals mean none
}

}  // namespace
