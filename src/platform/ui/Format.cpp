/*
 * Writes numbers as label text. A pattern is parsed into a kind and a decimal count, which select
 * one of two routes: fixedPoint rounds a long decimal expansion by hand, and generalFrom lays out
 * the shortest digits that read back as the same number. Both take their marks and signs from one
 * shared culture, so setCulture changes the output of later calls.
 */
#include "platform/ui/Format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/CharConv.h"
#include "platform/core/Log.h"

namespace engine::ui {
namespace {

NumberCulture& currentCulture() {
    static NumberCulture c;
    return c;
}

constexpr int kMaxDecimals = 40;

// Infinity and NaN read the same in every format, the way the invariant culture writes them.
bool special(double value, std::string& out) {
    if (std::isnan(value)) {
        out = "NaN";
        return true;
    }
    if (std::isinf(value)) {
        out = value > 0 ? "Infinity" : currentCulture().negativeSign + "Infinity";
        return true;
    }
    return false;
}

// The first group takes the one to three digits left over, so that the rest splits evenly:
// "1234567" gives "1", then ",234" and ",567" with the default separator.
void appendGrouped(std::string& out, std::string_view digits) {
    const std::string& sep = currentCulture().groupSeparator;
    std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits.substr(0, first));
    for (std::size_t i = first; i < digits.size(); i += 3) {
        out += sep;
        out.append(digits.substr(i, 3));
    }
}

std::string fixedPoint(double value, int decimals, bool group) {
    std::string out;
    if (special(value, out)) return out;
    // Keeps the precision below within what the buffer can hold; a negative count becomes 0.
    decimals = std::clamp(decimals, 0, kMaxDecimals);

    // Printed far past the kept decimals, the digit after them tells which way the exact value rounds:
    // the nearest double that is not exactly a half sits further from it than these extra digits reach
    // (they cover 10^-(4d+25); the gap is at least about 10^-(1.7d+17)).
    const int precision = 4 * decimals + 25;
    // At 40 decimals the precision is 185; with up to 309 whole digits and the point that makes
    // 495 characters, within the 512 here.
    std::array<char, 320 + 4 * kMaxDecimals + 32> buffer;
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                   std::chars_format::fixed, precision);
    if (ec != std::errc()) return general(value);
    std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    std::size_t point = text.find('.');
    std::string digits(text.substr(0, point));  // whole part, then the kept decimals
    digits.append(text.substr(point + 1, static_cast<std::size_t>(decimals)));
    // The precision exceeds decimals, so this digit exists. For 1234.5 with no decimals, digits is
    // "1234" and the digit looked at is '5', so it rounds up to "1235".
    if (text[point + 1 + static_cast<std::size_t>(decimals)] >= '5') {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        // The carry ran past the front: 9.96875 with one decimal has the digits "99", which turn
        // into "00" and then "100", written "10.0".
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }

    // The sign is decided after rounding, since only then is it known whether a nonzero digit is
    // left.
    bool negative = std::signbit(value) && digits.find_first_not_of('0') != std::string::npos;
    if (negative) out += currentCulture().negativeSign;
    // Counted from the end, because a carry may have made the whole part one digit longer.
    std::string_view whole(digits.data(), digits.size() - static_cast<std::size_t>(decimals));
    if (group)
        appendGrouped(out, whole);
    else
        out.append(whole);
    if (decimals > 0) {
        out += currentCulture().decimalMark;
        out.append(std::string_view(digits).substr(whole.size()));
    }
    return out;
}

// Lays out the shortest round-trip digits that to_chars found, in the general format's two notations.
std::string generalFrom(const char* begin, const char* end, bool negative) {
    std::string_view text(begin, static_cast<std::size_t>(end - begin));
    std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view exp = text.substr(e + 1);
    // from_chars accepts a leading minus sign but not a plus.
    if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);

    const NumberCulture& c = currentCulture();
    std::string out = negative ? c.negativeSign : std::string();
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            out += "0" + c.decimalMark + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else {
            // The exponent is one less than the number of whole digits: 12.5 arrives as
            // "1.25e+01", so digits is "125" and the mark goes after two of them. 100 arrives as
            // "1e+02", and its single digit is padded with two zeros.
            auto whole = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= whole) {
                out += digits + std::string(whole - digits.size(), '0');
            } else {
                out += digits.substr(0, whole) + c.decimalMark + digits.substr(whole);
            }
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += c.decimalMark + digits.substr(1);
    out += exponent < 0 ? "E-" : "E+";
    std::string magnitude = std::to_string(std::abs(exponent));
    if (magnitude.size() < 2) magnitude.insert(magnitude.begin(), '0');
    return out + magnitude;
}

// A template so that to_chars seeks the shortest digits for the type itself: 0.1f gives "0.1",
// where the same value widened to double would need "0.10000000149011612".
template <class T>
std::string generalOf(T value) {
    std::string out;
    if (special(static_cast<double>(value), out)) return out;
    if (value == 0) return "0";  // negative zero too
    std::array<char, 64> buffer;
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                   std::chars_format::scientific);
    if (ec != std::errc()) return "0";
    return generalFrom(buffer.data(), end, std::signbit(value));
}

// "N1" → ('N', 1); "F" → ('F', 2); anything unreadable → ('?', 0).
std::pair<char, int> parsePattern(std::string_view pattern) {
    if (pattern.empty()) return {'G', 0};
    char kind = static_cast<char>(pattern.front() & ~0x20);  // upper case for letters
    if (kind != 'N' && kind != 'F' && kind != 'G') return {'?', 0};
    std::string_view rest = pattern.substr(1);
    if (rest.empty()) return {kind, kind == 'G' ? 0 : 2};
    // Two digits at most keep the count below 100; fixedPoint then lowers anything over 40.
    if (kind == 'G' || rest.size() > 2) return {'?', 0};
    int decimals = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return {'?', 0};
        decimals = decimals * 10 + (c - '0');
    }
    return {kind, decimals};
}

template <class T>
std::string formatAs(T value, std::string_view pattern) {
    auto [kind, decimals] = parsePattern(pattern);
    switch (kind) {
        case 'N':
            return grouped(value, decimals);
        case 'F':
            return fixed(value, decimals);
        case 'G':
            // The overload for T is chosen here, so a float is not widened; the fixed and grouped
            // kinds take a double.
            return general(value);
        default:
            log::error("unknown number format '" + std::string(pattern) + "'; written in the general format");
            return general(value);
    }
}

}  // namespace

void setCulture(NumberCulture culture) {
    currentCulture() = std::move(culture);
}

const NumberCulture& culture() {
    return currentCulture();
}

std::string fixed(double value, int decimals) {
    return fixedPoint(value, decimals, false);
}

std::string grouped(double value, int decimals) {
    return fixedPoint(value, decimals, true);
}

std::string general(float value) {
    return generalOf(value);
}

std::string general(double value) {
    return generalOf(value);
}

std::string general(long long value) {
    std::string digits = std::to_string(value);
    // The sign is cut from the text instead of negating the value, because the lowest long long
    // has no positive counterpart.
    if (value < 0) return currentCulture().negativeSign + digits.substr(1);
    return digits;
}

std::string format(double value, std::string_view pattern) {
    return formatAs(value, pattern);
}

std::string format(float value, std::string_view pattern) {
    return formatAs(value, pattern);
}

std::string minutesSeconds(int minutes, int seconds) {
    auto padded = [](int v, std::size_t width) {
        // Widened first, so that even the lowest int has an absolute value. The width counts
        // digits without the sign, so -5 seconds reads "-05" in the default culture.
        std::string digits = std::to_string(std::abs(static_cast<long long>(v)));
        if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
        return (v < 0 ? currentCulture().negativeSign : std::string()) + digits;
    };
    return padded(minutes, 1) + ":" + padded(seconds, 2);
}

}  // namespace engine::ui
