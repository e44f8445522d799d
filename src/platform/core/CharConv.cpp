/*
 * Converts floating-point numbers to text and back with the C library's snprintf, strtod and
 * strtof. Writing builds the whole text aside and copies it out last, so the caller's buffer is
 * touched only when everything fits. Without a precision, the shortest digits are found by
 * printing ever more of them and reading each try back, and are then laid out in the format asked
 * for. Reading first walks the range to find where the number ends, then hands a terminated copy
 * to the C library. Both ways count on a numeric locale whose decimal point is '.'.
 */
#include "platform/core/CharConv.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace engine::charconv {
namespace {

// One reader for each type: a float has to be read by strtof, since rounding to double first and
// then to float can land on a different value.
template <class T>
T parse(const char* text, char** end);
template <>
double parse<double>(const char* text, char** end) {
    return std::strtod(text, end);
}
template <>
float parse<float>(const char* text, char** end) {
    return std::strtof(text, end);
}
template <class T>
constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;  // always enough to read back

// Prints twice, first into nothing to learn the length. `spec` must take an int precision and then
// a double. The second call's extra byte is the terminator, which falls on the string's own.
std::string printed(const char* spec, int precision, double value) {
    const int n = std::snprintf(nullptr, 0, spec, precision, value);
    std::string out(static_cast<std::size_t>(n < 0 ? 0 : n), '\0');
    std::snprintf(out.data(), out.size() + 1, spec, precision, value);
    return out;
}

// Writes no terminator, and text that fills the range exactly still fits. When it does not fit,
// nothing is written.
std::to_chars_result copied(char* first, char* last, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// The sign is taken from the sign bit because a NaN compares false with everything, so `value < 0`
// would miss a negative one.
std::string special(double value) {
    std::string sign = std::signbit(value) ? "-" : "";
    return sign + (std::isnan(value) ? "nan" : "inf");
}

// printf's %a without its "0x"; a negative precision prints the exact value in the fewest digits.
std::string hexOf(double value, int precision) {
    std::string text = printed("%.*a", precision, value);
    const std::size_t x = text.find('x');
    // Erases from the '0' before the 'x', which leaves a minus sign in place: "-0x1.8p+0" becomes
    // "-1.8p+0".
    if (x != std::string::npos) text.erase(x - 1, 2);
    return text;
}

// Takes apart unsigned %e output: "1.25e-07" gives the digits "125" and the exponent -7. The text
// must contain an 'e', as the loop stops nowhere else.
void splitScientific(const char* text, std::string& digits, int& exponent) {
    const char* e = std::strchr(text, 'e');
    digits.clear();
    for (const char* c = text; c != e; ++c)
        if (*c != '.') digits += *c;
    exponent = std::atoi(e + 1);
}

// The fewest significant digits that read back to `value` (finite, positive) and the decimal exponent of
// the first. printf rounds to nearest, so at each count its digits are the closest; only at a power of
// two, where the gap below is half the gap above, can a neighbour read back when they do not.
template <class T>
void shortest(T value, std::string& digits, int& exponent) {
    char text[64];
    // Counts upwards, so the first match is the shortest. It also has no trailing zero, because
    // the same number with one digit fewer would have matched earlier.
    for (int count = 1; count < kMaxDigits<T>; ++count) {
        std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(value));
        splitScientific(text, digits, exponent);
        if (parse<T>(text, nullptr) == value) return;
        const long long nearest = std::atoll(digits.c_str());
        for (long long neighbour : {nearest - 1, nearest + 1}) {
            std::string candidate = std::to_string(neighbour);
            if (static_cast<int>(candidate.size()) != count) continue;  // fewer digits were tried already
            // The candidate is a whole number of `count` digits, so the exponent moves from its
            // first digit to its last: 125 with exponent -7 is tried as "125e-9".
            std::snprintf(text, sizeof text, "%se%d", candidate.c_str(), exponent - count + 1);
            if (parse<T>(text, nullptr) == value) {
                digits = candidate;
                return;
            }
        }
    }
    // At the full digit count, 17 for double and 9 for float, reading back is guaranteed, so no
    // check follows.
    std::snprintf(text, sizeof text, "%.*e", kMaxDigits<T> - 1, static_cast<double>(value));
    splitScientific(text, digits, exponent);
}

// "125" with exponent -7 becomes "1.25e-07". A single digit gets no point, and the exponent has at
// least two digits, as printf writes it.
std::string scientificOf(const std::string& digits, int exponent) {
    std::string out(1, digits[0]);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + e;
}

// The digits with the point placed; only for numbers that are not whole.
std::string fixedOf(const std::string& digits, int exponent) {
    if (exponent < 0) return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    // The exponent belongs to the first digit, so one more than it stand before the point: "125"
    // with exponent 1 is 12.5. In the negative case above, exponent -3 puts two zeros after the
    // point: 0.00125.
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    return digits.substr(0, whole) + "." + digits.substr(whole);
}

template <class T>
std::to_chars_result shortestChars(char* first, char* last, T value, std::chars_format fmt) {
    if (!std::isfinite(value)) return copied(first, last, special(value));
    // Hex leaves before the sign is split off, because printf writes the sign itself.
    if (fmt == std::chars_format::hex) return copied(first, last, hexOf(value, -1));
    std::string out = std::signbit(value) ? "-" : "";
    const T magnitude = std::fabs(value);
    // Zero has no first significant digit for shortest() to find. The sign is kept, so negative
    // zero prints "-0".
    if (magnitude == 0)
        return copied(first, last, out + (fmt == std::chars_format::scientific ? "0e+00" : "0"));
    std::string digits;
    int exponent = 0;
    shortest(magnitude, digits, exponent);
    const int count = static_cast<int>(digits.size());
    // Whole when the last digit is not right of the point: "125" is whole with exponent 2 (125)
    // but not with exponent 1 (12.5).
    const bool whole = exponent >= count - 1;
    // In general format 100000 has the digit "1" and exponent 5 and is padded to "100000", while
    // 1000000 reaches exponent 6 and prints "1e+06".
    switch (fmt) {
        case std::chars_format::scientific:
            out += scientificOf(digits, exponent);
            break;
        case std::chars_format::general:
            // printf's %g style with its default precision of 6 choosing the notation, as the standard
            // libraries do: fixed while the exponent is in [-4, 6), with as many digits as reading back
            // takes.
            if (exponent < -4 || exponent >= 6)
                out += scientificOf(digits, exponent);
            else
                out += whole ? digits + std::string(static_cast<std::size_t>(exponent - count + 1), '0')
                             : fixedOf(digits, exponent);
            break;
        default:
            // A whole number prints exactly, never longer than its shortest digits padded with zeros and
            // sometimes shorter (1e23 is 99999999999999991611392).
            out += whole ? printed("%.*f", 0, static_cast<double>(magnitude)) : fixedOf(digits, exponent);
            break;
    }
    return copied(first, last, out);
}

// printf does all the rounding and signs here. A negative precision counts as none given, which
// means 6 digits, except in hex, where it means the exact value.
std::to_chars_result precisionChars(char* first, char* last, double value, std::chars_format fmt,
                                    int precision) {
    if (!std::isfinite(value)) return copied(first, last, special(value));
    switch (fmt) {
        case std::chars_format::fixed:
            return copied(first, last, printed("%.*f", precision, value));
        case std::chars_format::scientific:
            return copied(first, last, printed("%.*e", precision, value));
        case std::chars_format::hex:
            return copied(first, last, hexOf(value, precision));
        default:
            return copied(first, last, printed("%.*g", precision, value));
    }
}

// `word` must be in lower case, since only the text is lowered. The length is checked first, so
// nothing at or past `last` is read.
bool startsWithNoCase(const char* p, const char* last, std::string_view word) {
    if (static_cast<std::size_t>(last - p) < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(p[i])) != word[i]) return false;
    return true;
}

// Text that does not match returns `first`; a number out of range returns the end of its text. In
// both cases `value` is left alone.
template <class T>
std::from_chars_result parseChars(const char* first, const char* last, T& value, std::chars_format fmt) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    if (startsWithNoCase(p, last, "inf")) {
        // A partly spelled "infinit" still counts as "inf", with the rest left unread.
        p += startsWithNoCase(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    if (startsWithNoCase(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            // Looks ahead with `q`, so a bracket that never closes is left unread: "nan(12" ends
            // after "nan".
            const char* q = p + 1;
            while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_'))
                ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value = std::copysign(std::numeric_limits<T>::quiet_NaN(), negative ? T(-1) : T(1));
        return {p, std::errc()};
    }

    const bool hex = fmt == std::chars_format::hex;
    auto isDigit = [hex](char c) {
        return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : c >= '0' && c <= '9';
    };
    const char* begin = p;
    // Counts the digits on both sides of the point together, so "5." and ".5" are numbers and "."
    // alone is not.
    int digits = 0;
    for (; p != last && isDigit(*p); ++p)
        ++digits;
    if (p != last && *p == '.') {
        ++p;
        for (; p != last && isDigit(*p); ++p)
            ++digits;
    }
    if (digits == 0) return {first, std::errc::invalid_argument};

    const bool scientificOnly = fmt == std::chars_format::scientific;
    // general is fixed and scientific combined, so this test passes for general and scientific and
    // fails for fixed alone. In hex the exponent is optional.
    const bool exponentAllowed =
        hex || (fmt & std::chars_format::scientific) == std::chars_format::scientific;
    const char mark = hex ? 'p' : 'e';
    bool hasExponent = false;
    if (exponentAllowed && p != last && std::tolower(static_cast<unsigned char>(*p)) == mark) {
        // `p` moves past the mark only once a digit is found after it, so "1e+" reads as 1 and
        // stops at the 'e'.
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && *q >= '0' && *q <= '9') {
            while (q != last && *q >= '0' && *q <= '9')
                ++q;
            p = q;
            hasExponent = true;
        }
    }
    if (scientificOnly && !hasExponent) return {first, std::errc::invalid_argument};

    std::string text = negative ? "-" : "";
    // strtod takes hex digits only after "0x", which the input is not expected to have: a "0x1"
    // given as hex reads as 0 and stops at the 'x'.
    if (hex) text += "0x";
    text.append(begin, p);
    // The C library sets errno on failure but does not clear it on success, so an old ERANGE would
    // be taken for this number's.
    errno = 0;
    const T parsed = parse<T>(text.c_str(), nullptr);
    // strtod says ERANGE for subnormal results too; those are in range.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {p, std::errc::result_out_of_range};
    value = parsed;
    return {p, std::errc()};
}

// Without a format: fixed or scientific, whichever is shorter, fixed on a tie.
template <class T>
std::to_chars_result plainChars(char* first, char* last, T value) {
    // Room for the longest fixed texts: the largest double has 309 digits before the point, and
    // the smallest, 5e-324, takes 326 characters.
    char fixed[400], scientific[64];
    const auto f = shortestChars(fixed, fixed + sizeof fixed, value, std::chars_format::fixed);
    const auto e =
        shortestChars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific);
    // 10000 ties with "1e+04" at five characters and stays fixed; 100000 loses to "1e+05".
    if (f.ec == std::errc() && f.ptr - fixed <= e.ptr - scientific)
        return copied(first, last, std::string_view(fixed, static_cast<std::size_t>(f.ptr - fixed)));
    return copied(first, last, std::string_view(scientific, static_cast<std::size_t>(e.ptr - scientific)));
}

}  // namespace

std::to_chars_result toChars(char* first, char* last, double value) {
    return plainChars(first, last, value);
}
// Stays a float all the way, so its digits need only read back as a float: 0.1f gives "0.1", where
// the widened double would need 0.10000000149011612.
std::to_chars_result toChars(char* first, char* last, float value) {
    return plainChars(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, double value, std::chars_format fmt) {
    return shortestChars(first, last, value, fmt);
}
std::to_chars_result toChars(char* first, char* last, float value, std::chars_format fmt) {
    return shortestChars(first, last, value, fmt);
}
std::to_chars_result toChars(char* first, char* last, double value, std::chars_format fmt, int precision) {
    return precisionChars(first, last, value, fmt, precision);
}
// Widening is exact, so the digits printed are those of the float itself.
std::to_chars_result toChars(char* first, char* last, float value, std::chars_format fmt, int precision) {
    return precisionChars(first, last, static_cast<double>(value), fmt, precision);
}

std::from_chars_result fromChars(const char* first, const char* last, double& value, std::chars_format fmt) {
    return parseChars(first, last, value, fmt);
}
std::from_chars_result fromChars(const char* first, const char* last, float& value, std::chars_format fmt) {
    return parseChars(first, last, value, fmt);
}

}  // namespace engine::charconv
