#pragma once
// Number formats for the labels: coins "N0", XP "N1", weights "F1", XP bars "F2" and "f0", required XP
// in the general format, and the bottom time as minutes:seconds.
//
// They behave like the .NET format strings the designers write beside each label, for one culture at a
// time. The culture defaults to the invariant one (',' groups thousands, '.' is the decimal mark); the
// app may set the device's.
//
// Rounding works on the exact value of the number and goes half away from zero: 1234.5 in "N0" is
// "1,235" and 2.25 in "F1" is "2.3", while 1.005 (really 1.00499999...) in "F2" is "1.00". A float is
// widened to double first, which keeps its exact value.
//
// A negative number that rounds to zero is written "0", not "-0" (negative zero too, in every format):
// a depth of -0.04 m reads "0.0", which is what a player expects, even though .NET would print "-0.0".

#include <concepts>
#include <string>
#include <string_view>

namespace engine::ui {

struct NumberCulture {
    std::string decimalMark = ".";
    std::string groupSeparator = ",";  // every three digits of the whole part
    std::string negativeSign = "-";

    static NumberCulture invariant() { return {}; }
};

void setCulture(NumberCulture culture);
const NumberCulture& culture();

// "F<decimals>": fixed point without grouping. Decimals above 40 are treated as 40.
std::string fixed(double value, int decimals);
// "N<decimals>": fixed point with the whole part grouped in thousands.
std::string grouped(double value, int decimals);
// The general format ("G", or a number written without a format): the shortest text that reads back
// as the same number (100, 12.5, 1.5, 0.01; 0.1f is "0.1"). Plain digits from 1E-05 up to below 1E+15,
// scientific as "1.5E+15" / "1E-06" beyond.
std::string general(float value);
std::string general(double value);
std::string general(long long value);
template <std::integral I>
std::string general(I value) {
    return general(static_cast<long long>(value));
}

// One of "N<d>", "F<d>", "G" (letters in either case; "N" and "F" alone mean two decimals), or an
// empty format for the general one. Anything else is an authoring fault: an error line, and the number
// comes back in the general format.
std::string format(double value, std::string_view pattern);
std::string format(float value, std::string_view pattern);  // the general format keeps float precision
template <std::integral I>
std::string format(I value, std::string_view pattern) {
    return format(static_cast<double>(value), pattern);
}

// "{0:0}:{1:00}": minutes as they are, seconds with at least two digits, so (2, 5) is "2:05".
std::string minutesSeconds(int minutes, int seconds);

}  // namespace engine::ui
