#include "content/data/Map.h"

#include <algorithm>
#include <string>

#include "platform/ui/Format.h"

namespace content {
namespace {

constexpr Field<MarkerEntry> kMarkerFields[] = {
    {"levelIndex", &MarkerEntry::levelIndex},
    {"requiredXP", &MarkerEntry::requiredXP},
    {"position", &MarkerEntry::position},
};

// The player's experience never leaves this range, so a requirement above it could never be met.
constexpr float kMaximumXp = 50.0f;

}  // namespace

std::vector<MarkerEntry> readMap(const DataNode& root) {
    std::vector<MarkerEntry> markers;
    for (const DataNode& n : root.items("markers")) {
        MarkerEntry m;
        readFields(n, m, kMarkerFields);
        if (m.levelIndex < 1) n.field("levelIndex").fail("must be 1 or more");
        if (std::any_of(markers.begin(), markers.end(),
                        [&m](const MarkerEntry& other) { return other.levelIndex == m.levelIndex; }))
            n.field("levelIndex").fail("level " + std::to_string(m.levelIndex) + " has another marker");
        if (m.requiredXP < 0.0f || m.requiredXP > kMaximumXp)
            n.field("requiredXP").fail("must lie between 0 and " + engine::ui::general(kMaximumXp));
        if (m.position.x < 0.0f || m.position.x > 1.0f || m.position.y < 0.0f || m.position.y > 1.0f)
            n.field("position").fail("must lie on the map: [x, y], each between 0 and 1");
        markers.push_back(m);
    }
    return markers;
}

}  // namespace content
