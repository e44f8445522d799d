/*
 * Compares a floating-point text converter with the native standard library, in both directions
 * and for float and double. Writing is checked by turning the same value into text with both and
 * comparing the strings, over chosen values, random bit patterns and powers of two. Reading is
 * checked through a table of texts, comparing error code, stopping point and resulting bits. A
 * last test joins the two halves by writing random doubles and reading them back. The random
 * generators have fixed seeds, so a failure repeats on the next run.
 */
#include "platform/core/CharConv.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

// The browser build's standard library has no floating-point <charconv>: engine::charconv stands in for
// it there. Here, with the native library's own at hand, both must write and read the same.

namespace {

using engine::charconv::fromChars;
using engine::charconv::toChars;

constexpr std::chars_format kFormats[] = {std::chars_format::scientific, std::chars_format::fixed,
                                          std::chars_format::general, std::chars_format::hex};

// Used in failure messages only; general shares the default branch, so the function returns a name
// for any value.
const char* nameOf(std::chars_format fmt) {
    switch (fmt) {
        case std::chars_format::scientific:
            return "scientific";
        case std::chars_format::fixed:
            return "fixed";
        case std::chars_format::hex:
            return "hex";
        default:
            return "general";
    }
}

// Writes a value with the converter under test and returns the text. A precision of -2 means that
// none was given and selects the shortest-form overload, so 0 stays available as a real precision.
template <class T>
std::string ours(T value, std::chars_format fmt, int precision = -2) {
    // Large enough for the longest text asked for here: the greatest double in fixed form has 309
    // digits before the point, and the highest precision used adds 100 after it.
    std::string buffer(2000, '\0');
    auto r = precision == -2 ? toChars(buffer.data(), buffer.data() + buffer.size(), value, fmt)
                             : toChars(buffer.data(), buffer.data() + buffer.size(), value, fmt, precision);
    EXPECT_EQ(r.ec, std::errc());
    // No terminating zero is written, so the end pointer is what gives the length.
    return buffer.substr(0, static_cast<std::size_t>(r.ptr - buffer.data()));
}

// The reference twin of ours: same buffer, same meaning of -2, but calling the native library.
// Keep the two in step, or a difference in the helpers will look like one in the converters.
template <class T>
std::string standard(T value, std::chars_format fmt, int precision = -2) {
    std::string buffer(2000, '\0');
    auto r = precision == -2
                 ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, fmt)
                 : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, fmt, precision);
    EXPECT_EQ(r.ec, std::errc());
    return buffer.substr(0, static_cast<std::size_t>(r.ptr - buffer.data()));
}

// Compares the shortest forms of one value in the four formats and then in the overload that takes
// no format. Text is compared rather than numbers, so NaN and the sign of zero need no special
// handling.
template <class T>
void expectSameShortest(T value, bool withHex = true) {
    for (std::chars_format fmt : kFormats) {
        // Callers switch hex off for floats whose hex form is not compared, such as subnormals;
        // the other three formats still run.
        if (fmt == std::chars_format::hex && !withHex) continue;
        // The message gives the value with a precision of 40, enough to tell neighbouring values
        // apart when the short forms look alike.
        EXPECT_EQ(ours(value, fmt), standard(value, fmt))
            << nameOf(fmt) << " of " << standard(value, fmt, 40);
    }
    // And without a format.
    std::string mine(2000, '\0'), theirs(2000, '\0');
    // This overload chooses the notation itself, so a wrong choice between fixed and scientific
    // shows here even when both forms are right.
    const auto a = toChars(mine.data(), mine.data() + mine.size(), value);
    const auto b = std::to_chars(theirs.data(), theirs.data() + theirs.size(), value);
    EXPECT_EQ(mine.substr(0, static_cast<std::size_t>(a.ptr - mine.data())),
              theirs.substr(0, static_cast<std::size_t>(b.ptr - theirs.data())))
        << "plain of " << standard(value, std::chars_format::general, 40);
}

// Values at the edges of the format: both zeros, the smallest subnormal 5e-324, the smallest
// normal number with the largest subnormal right after it, and the largest finite value.
// 9007199254740993 is 2^53 + 1, which a double cannot hold, so it is stored as 9007199254740992.
const std::vector<double> kDoubles = {0.0,
                                      -0.0,
                                      1.0,
                                      -1.0,
                                      0.1,
                                      0.2,
                                      0.3,
                                      1.0 / 3,
                                      2.0 / 3,
                                      100,
                                      12.5,
                                      1.5,
                                      0.01,
                                      1e-4,
                                      1e-5,
                                      0.00012345,
                                      123456789,
                                      1e15,
                                      1e16,
                                      1e17,
                                      1e21,
                                      1e22,
                                      1e23,
                                      9007199254740993.0,
                                      4.35,
                                      1234.5,
                                      999999.5,
                                      5e-324,
                                      2.2250738585072014e-308,
                                      2.2250738585072009e-308,
                                      1.7976931348623157e308,
                                      0.5,
                                      0.25,
                                      1024,
                                      std::ldexp(1.0, -1000),
                                      std::ldexp(1.0, 1000),
                                      std::ldexp(1.0, 60),
                                      9.5367431640625e-07,
                                      299792458,
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(),
                                      std::numeric_limits<double>::quiet_NaN()};

// The same kinds of edges for float: 1.4e-45 is the smallest subnormal and 3.4028235e38 the
// largest finite value. 16777217 is 2^24 + 1 and is stored as 16777216, so it repeats the entry
// before it.
const std::vector<float> kFloats = {0.0f,
                                    -0.0f,
                                    1.0f,
                                    0.1f,
                                    0.2f,
                                    0.3f,
                                    1.0f / 3,
                                    12.5f,
                                    1e-5f,
                                    3.4028235e38f,
                                    1.17549435e-38f,
                                    1.4e-45f,
                                    16777216.0f,
                                    16777217.0f,
                                    33554432.0f,
                                    8.589973e9f,
                                    1e10f,
                                    2.5f,
                                    7.038531e-26f,
                                    std::ldexp(1.0f, 100),
                                    std::ldexp(1.0f, -100),
                                    std::numeric_limits<float>::infinity()};

TEST(CharConv, ShortestFormsOfNotableDoublesMatchTheStandardLibrary) {
    for (double v : kDoubles)
        expectSameShortest(v);
}

TEST(CharConv, ShortestFormsOfNotableFloatsMatchTheStandardLibrary) {
    // Subnormals such as 1.4e-45 are neither normal, zero nor infinite, so they go without the hex
    // comparison.
    for (float v : kFloats)
        expectSameShortest(v, std::isnormal(v) || v == 0 || std::isinf(v));
}

TEST(CharConv, ShortestFormsOfRandomBitPatternsMatchTheStandardLibrary) {
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 20000; ++i) {
        // Drawing bits instead of numbers spreads the values over all exponents and also reaches
        // subnormals, infinities and NaNs, which a uniform range of numbers would hardly touch.
        const std::uint64_t bits = random();
        const auto d = std::bit_cast<double>(bits);
        expectSameShortest(d);
        // The upper half of the same draw serves as the float, so one random number feeds both
        // widths. Hex is compared just for normal floats here.
        const auto f = std::bit_cast<float>(static_cast<std::uint32_t>(bits >> 32));
        expectSameShortest(f, std::isnormal(f));
    }
}

TEST(CharConv, PowersOfTwoWhereOnlyANeighbourOfTheNearestDigitsReadsBack) {
    // At a power of two the gap below is half the gap above; every binade edge is tried.
    for (int e = -1074; e <= 1023; ++e)
        EXPECT_EQ(ours(std::ldexp(1.0, e), std::chars_format::scientific),
                  standard(std::ldexp(1.0, e), std::chars_format::scientific));
    // The float range runs in the same way from the smallest subnormal, 2^-149, up to 2^127.
    for (int e = -149; e <= 127; ++e)
        EXPECT_EQ(ours(std::ldexp(1.0f, e), std::chars_format::scientific),
                  standard(std::ldexp(1.0f, e), std::chars_format::scientific));
}

TEST(CharConv, PrecisionFormsMatchTheStandardLibrary) {
    // Precision 0 forces rounding to a whole leading part, while 45 and 100 ask for more digits
    // than a shortest form has, so the exact expansion and its padding are tested as well.
    for (double v : kDoubles)
        for (std::chars_format fmt : kFormats)
            for (int precision : {0, 1, 2, 6, 17, 45, 100})
                EXPECT_EQ(ours(v, fmt, precision), standard(v, fmt, precision))
                    << nameOf(fmt) << " " << precision << " of " << standard(v, fmt);
    for (float v : kFloats)
        for (int precision : {0, 3, 9, 30})
            EXPECT_EQ(ours(v, std::chars_format::fixed, precision),
                      standard(v, std::chars_format::fixed, precision));
}

TEST(CharConv, ABufferTooSmallIsRefusedWholeWithItsEnd) {
    char buffer[4];
    // 12345 needs five characters and there are four. The end pointer must then be the end of the
    // buffer, which tells a caller that no usable length came back.
    auto shortest = toChars(buffer, buffer + sizeof buffer, 12345.0, std::chars_format::fixed);
    EXPECT_EQ(shortest.ec, std::errc::value_too_large);
    EXPECT_EQ(shortest.ptr, buffer + sizeof buffer);
    auto precise = toChars(buffer, buffer + sizeof buffer, 1.0, std::chars_format::fixed, 3);
    EXPECT_EQ(precise.ec, std::errc::value_too_large);
    // With precision 2 the text is 1.00, exactly four characters: a full buffer is accepted
    // because no terminator is needed. Precision 3 above gave 1.000, one too many.
    EXPECT_EQ(toChars(buffer, buffer + sizeof buffer, 1.0, std::chars_format::fixed, 2).ec, std::errc());
}

struct Read {
    const char* text;
    std::chars_format fmt;
};

// Lets GoogleTest name a failing table row by its text and format.
std::ostream& operator<<(std::ostream& os, const Read& r) {
    return os << '"' << r.text << "\" as " << nameOf(r.fmt);
}

class CharConvReading : public ::testing::TestWithParam<Read> {};

// Reads one text with both converters into a T and compares the error, the number of characters
// used and the value.
template <class T>
void expectSameRead(const Read& r) {
    const std::string text = r.text;
    // -7.25 is exact in float and double, so a variable left untouched by both sides compares
    // equal bit for bit, and one written by mistake stands out.
    T mine = T(-7.25), theirs = T(-7.25);  // an out-of-range or refused read leaves these alone
    auto a = fromChars(text.data(), text.data() + text.size(), mine, r.fmt);
    auto b = std::from_chars(text.data(), text.data() + text.size(), theirs, r.fmt);
    EXPECT_EQ(a.ec, b.ec);
    // The pointer shows where reading stopped: 42px must end after two characters, leaving px to
    // the caller.
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data());
    // NaN never equals itself and its payload is not compared, so being NaN and having the same
    // sign is what counts.
    if (std::isnan(theirs)) {
        EXPECT_TRUE(std::isnan(mine));
        EXPECT_EQ(std::signbit(mine), std::signbit(theirs));
    } else {
        using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
        // Comparing bits separates -0 from 0, which == would treat as equal, and allows no
        // rounding difference at all.
        EXPECT_EQ(std::bit_cast<Bits>(mine), std::bit_cast<Bits>(theirs)) << mine << " against " << theirs;
    }
}

TEST_P(CharConvReading, ReadsWhatTheStandardLibraryReads) {
    // Both widths read the same row because the outcome can differ: 2.2250738585072011e-308 fits a
    // double as a subnormal but is far below the smallest float.
    expectSameRead<double>(GetParam());
    expectSameRead<float>(GetParam());
}

// One-letter names keep the table below readable, one per format.
constexpr auto G = std::chars_format::general;
constexpr auto S = std::chars_format::scientific;
constexpr auto F = std::chars_format::fixed;
constexpr auto H = std::chars_format::hex;

// The rows hold no expected results, since the native library supplies them. The format changes
// the outcome for one text: 1e5 is 100000 in scientific, but fixed stops before the e and reads 1,
// and 15 is refused in scientific for lack of an exponent. In hex, ffp-4 is 255 / 16 = 15.9375,
// and 0x1p3 reads as 0 and stops at the x.
INSTANTIATE_TEST_SUITE_P(
    Table, CharConvReading,
    ::testing::Values(
        // plain numbers, with what stops them
        Read{"12.5", G}, Read{"-0.75", G}, Read{".5", G}, Read{"5.", G}, Read{"0.1", G}, Read{"-0", G},
        Read{"42px", G}, Read{"1.5.5", G}, Read{"007", G}, Read{"3.4028235e38", G}, Read{"16777217", G},
        Read{"0.30000000000000004", G}, Read{"2.2250738585072011e-308", G},
        // what is refused: no digits, a sign or spaces strtod would skip
        Read{"", G}, Read{"-", G}, Read{".", G}, Read{"+1", G}, Read{" 1", G}, Read{"e5", G}, Read{"-.e1", G},
        // exponents: required, optional, refused
        Read{"1e5", G}, Read{"1E-5", G}, Read{"1e", G}, Read{"1e+", G}, Read{"2.5e+3x", G}, Read{"1e5", F},
        Read{"1e5", S}, Read{"15", S}, Read{"1.5", F}, Read{"1e400", G}, Read{"-1e400", G}, Read{"1e-400", G},
        // words
        Read{"inf", G}, Read{"-Infinity", G}, Read{"INFINITE", G}, Read{"nan", G}, Read{"-nan", G},
        Read{"nan(123)", G}, Read{"nan(12", G}, Read{"nano", G}, Read{"in", G},
        // hex, without its 0x
        Read{"1.8p1", H}, Read{"ffp-4", H}, Read{"0x1p3", H}, Read{"a", H}, Read{"1p", H}));

TEST(CharConv, WhatItWritesReadsBackToTheSameBits) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 5000; ++i) {
        const auto d = std::bit_cast<double>(random());
        // Infinities and NaNs are passed over, because a NaN's payload would not survive being
        // written as text.
        if (!std::isfinite(d)) continue;
        for (std::chars_format fmt :
             {std::chars_format::scientific, std::chars_format::fixed, std::chars_format::general}) {
            // The shortest form has just enough digits to single out one double, so reading it
            // back must restore that very value.
            const std::string text = ours(d, fmt);
            double back = 0;
            auto r = fromChars(text.data(), text.data() + text.size(), back, fmt);
            EXPECT_EQ(r.ec, std::errc()) << text;
            // Stopping early would mean the writer produced something that the reader does not
            // accept in the same format.
            EXPECT_EQ(r.ptr, text.data() + text.size()) << text;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(d)) << text;
        }
    }
}

}  // namespace
