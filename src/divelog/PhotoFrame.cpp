/*
 * Tests each fish as a single point against the picture's edges and a range, then folds those that
 * pass into one nearest entry per species. visibleDistance() works out a range from the water's
 * fog, which a caller can pass on as the farthest distance.
 */
#include "divelog/PhotoFrame.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace divelog {

std::vector<InFrame> inFrame(const engine::Mat4& viewProjection, engine::Vec3 eye,
                             const std::vector<Subject>& subjects, float farthest) {
    std::map<std::string, float> nearest;
    for (const Subject& s : subjects) {
        if (s.species.empty()) continue;
        const engine::Vec4 clip = viewProjection * engine::Vec4(s.position, 1.0f);
        // Behind the lens (or on it) w is not positive, and the division would fold it into the picture.
        if (!(clip.w > 1e-4f)) continue;
        // After the division the picture spans -1 to 1 both ways: clip x 2 with w 4 gives 0.5,
        // inside, while 5 with w 4 gives 1.25, outside.
        const float x = clip.x / clip.w, y = clip.y / clip.w;
        if (std::fabs(x) > 1.0f || std::fabs(y) > 1.0f) continue;
        const float distance = engine::distance(eye, s.position);
        if (!(distance <= farthest)) continue;
        auto [at, added] = nearest.emplace(s.species, distance);
        if (!added) at->second = std::min(at->second, distance);
    }
    std::vector<InFrame> shown;
    for (const auto& [species, distance] : nearest)
        shown.push_back({species, distance});
    // The map yields names in order and the sort is stable, so species at equal distances stay in
    // name order. Cutting the list afterwards drops the farthest.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const InFrame& a, const InFrame& b) { return a.distance < b.distance; });
    if (shown.size() > kMaxPhotos) shown.resize(kMaxPhotos);
    return shown;
}

float visibleDistance(bool fog, float density, float clearWater) {
    // Density 0.05 gives about 1.731 / 0.05 = 34.6 m; thin fog of 0.01 would give 173 m, so
    // clearWater caps it.
    if (!fog || !(density > 0.0f)) return clearWater;
    // exp(-(density d)^2) = 1/20
    return std::min(clearWater, std::sqrt(std::log(20.0f)) / density);
}

}  // namespace divelog
