/*
 * Checks numbers read from the preferences before the game uses them, returning a good value
 * unchanged and logging a warning with the replacement for a bad one.
 */
#include "flow/Saved.h"

#include <cmath>

#include "platform/core/CharConv.h"
#include "platform/core/Log.h"

namespace saved {
namespace {

std::string text(float v) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(v);
}

std::string text(int v) {
    return std::to_string(v);
}

template <class T>
T outside(const char* key, T value, T min, T max) {
    // Called for values already out of range, so a value not below min must be above max: in 0 to
    // 2, -5 gives 0 and 7 gives 2.
    const T bound = value < min ? min : max;
    engine::log::warning("prefs: \"" + std::string(key) + "\" is " + text(value) + ", outside " + text(min) +
                         " to " + text(max) + "; reading " + text(bound));
    return bound;
}

}  // namespace

int clampRead(const char* key, int value, int min, int max) {
    return value < min || value > max ? outside(key, value, min, max) : value;
}

float clampRead(const char* key, float value, float fallback, float min, float max) {
    // NaN compares false with both bounds, so it would pass the range test below and be returned
    // as it is.
    if (!std::isfinite(value)) {
        engine::log::warning("prefs: \"" + std::string(key) + "\" is " + text(value) +
                             ", not a finite number; reading its default " + text(fallback));
        return fallback;
    }
    return value < min || value > max ? outside(key, value, min, max) : value;
}

}  // namespace saved
