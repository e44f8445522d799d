/*
 * Turns a dive's data into words, clock times and phase boundaries, and tests which picture file
 * names are acceptable.
 */
#include "divelog/DiveRecord.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Format.h"

namespace divelog {

const char* zoneName(HitZone zone) {
    switch (zone) {
        case HitZone::Head:
            return "head";
        case HitZone::Spine:
            return "spine";
        case HitZone::Body:
            break;
    }
    return "body";
}

bool isPhotoFileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxPhotoFile || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_' || c == '.';
    });
}

Phases phases(const DiveRecord& dive) {
    Phases p;
    p.interval = dive.sampleInterval;
    if (dive.profile.empty()) return p;
    float deepest = 0.0f;
    for (const Sample& s : dive.profile)
        deepest = std::max(deepest, s.depth);
    // For a deepest point of 30 m the tenth wins and the bottom begins at 27 m; for 5 m the metre
    // wins and it begins at 4 m.
    const float band = deepest - std::max(1.0f, 0.1f * deepest);
    std::size_t first = dive.profile.size(), last = 0;
    for (std::size_t i = 0; i < dive.profile.size(); ++i) {
        if (dive.profile[i].depth < band || !(deepest > 0.0f)) continue;
        first = std::min(first, i);
        last = i;
    }
    // A profile that never leaves the surface has no bottom sample, so both ends become 0 and the
    // bottom time is zero.
    if (first == dive.profile.size()) first = last = 0;
    p.bottomStart = first;
    p.bottomEnd = last;
    return p;
}

std::string clockText(float seconds) {
    // Rounds before splitting, so 59.6 seconds become one minute and no seconds, never sixty
    // seconds.
    const long total = std::lround(std::max(0.0f, seconds));
    return engine::ui::minutesSeconds(static_cast<int>(total / 60), static_cast<int>(total % 60));
}

std::string figuresLine(const DiveRecord& dive) {
    return "Max " + engine::ui::format(dive.maxDepth, "F1") + " m   Dive " + clockText(dive.diveTime) +
           "   Bottom " + clockText(dive.bottomTime) + "   Lowest O2 " +
           engine::ui::format(dive.lowestBreath * 100.0f, "f0") + " %";
}

}  // namespace divelog
