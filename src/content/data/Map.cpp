/*
 * Reads the map's markers through one field table and sees that no two of them open the same
 * level. Whether that level exists is not known here; checkLinks tests it once the levels are read
 * too.
 */
#include "content/data/Map.h"

#include <algorithm>
#include <string>

#include "flow/Saved.h"

namespace content {
namespace {

// requiredXP goes no higher than the player's experience can: above it a marker would never open.
constexpr Field<MarkerEntry> kMarkerFields[] = {
    {"levelIndex", &MarkerEntry::levelIndex, {1, 1000}, "the level it opens: 1 is the first of levels.json"},
    {"requiredXP", &MarkerEntry::requiredXP, {0, saved::xp.max}, "experience the player needs to open it"},
    {"position", &MarkerEntry::position, {0, 1}, "[x, y] on the map picture from its bottom-left corner"},
};

}  // namespace

std::vector<TableInfo> mapTables() {
    return {describe("map.json", "markers[]", kMarkerFields)};
}

std::vector<MarkerEntry> readMap(const DataNode& root) {
    std::vector<MarkerEntry> markers;
    for (const DataNode& n : root.items("markers")) {
        MarkerEntry m;
        readFields(n, m, kMarkerFields);
        // The new marker is not in the list yet, so it is compared with the earlier ones alone.
        // For levels 1, 2, 1 the third marker gets the failure.
        if (std::any_of(markers.begin(), markers.end(),
                        [&m](const MarkerEntry& other) { return other.levelIndex == m.levelIndex; }))
            n.field("levelIndex").fail("level " + std::to_string(m.levelIndex) + " has another marker");
        markers.push_back(m);
    }
    return markers;
}

}  // namespace content
