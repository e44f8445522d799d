#pragma once
// <charconv>, with floating-point to_chars and from_chars where the standard library has them for
// integers only (libc++ before 14, the browser build's). engine::charconv does the same as the standard
// overloads, on the C library's printf and strtod, which round exactly; there the standard names call it.
// The native build keeps its own and its tests hold the two to the same output.

#include <charconv>

namespace engine::charconv {

// Shortest text that reads back to the same value, in the format asked for; with a precision, as printf's
// %.*f, %.*e, %.*g and %.*a would print it (hex without the 0x).
std::to_chars_result toChars(char* first, char* last, double value, std::chars_format fmt);
std::to_chars_result toChars(char* first, char* last, float value, std::chars_format fmt);
// Without a format, as the standard's: the shorter of fixed and scientific, fixed on a tie.
std::to_chars_result toChars(char* first, char* last, double value);
std::to_chars_result toChars(char* first, char* last, float value);
std::to_chars_result toChars(char* first, char* last, double value, std::chars_format fmt, int precision);
std::to_chars_result toChars(char* first, char* last, float value, std::chars_format fmt, int precision);

// Reads the pattern strtod reads, without leading spaces or a '+', the exponent required by scientific
// and refused by fixed, hex digits without a 0x for hex. Out of range leaves the value as it was.
std::from_chars_result fromChars(const char* first, const char* last, double& value,
                                 std::chars_format fmt = std::chars_format::general);
std::from_chars_result fromChars(const char* first, const char* last, float& value,
                                 std::chars_format fmt = std::chars_format::general);

}  // namespace engine::charconv

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
inline to_chars_result to_chars(char* first, char* last, double value) {
    return engine::charconv::toChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return engine::charconv::toChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) {
    return engine::charconv::toChars(first, last, value, fmt);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt) {
    return engine::charconv::toChars(first, last, value, fmt);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
    return engine::charconv::toChars(first, last, value, fmt, precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt, int precision) {
    return engine::charconv::toChars(first, last, value, fmt, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    return engine::charconv::fromChars(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
    return engine::charconv::fromChars(first, last, value, fmt);
}
}  // namespace std
#endif
