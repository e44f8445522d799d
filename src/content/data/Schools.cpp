#include "content/data/Schools.h"

#include <cmath>
#include <set>
#include "platform/core/CharConv.h"

#include "content/data/Levels.h"

namespace content {
namespace {

using schools::SchoolLook;
using schools::SchoolMover;
using schools::SchoolSettings;

constexpr Field<SchoolSettings> kSchoolFields[] = {
    {"name", &SchoolSettings::name},
    {"position", &SchoolSettings::position},
    {"numFish", &SchoolSettings::numFish},
    {"wanderSize", &SchoolSettings::wanderSize},
    {"averageSpeed", &SchoolSettings::averageSpeed},
    {"performance", &SchoolSettings::performance},
    {"floorClearance", &SchoolSettings::floorClearance},
    {"surfaceClearance", &SchoolSettings::surfaceClearance},
};

constexpr Field<SchoolSettings> kRandomMoverFields[] = {
    {"moveRange", &SchoolSettings::moveRange},
    {"moveSpeed", &SchoolSettings::moveSpeed},
    {"positionChangeSpeed", &SchoolSettings::positionChangeSpeed},
};

constexpr Field<SchoolSettings> kWaypointMoverFields[] = {
    {"moveSpeed", &SchoolSettings::waypointSpeed},
    {"turnSpeed", &SchoolSettings::turnSpeed},
};

constexpr Field<SchoolLook> kLookFields[] = {
    {"color", &SchoolLook::color},
    {"size", &SchoolLook::size},
    {"waveAmplitude", &SchoolLook::waveAmplitude},
    {"wavesPerSecond", &SchoolLook::wavesPerSecond},
};

// The bounds a designer may give one number of a school, both included, and what the number does.
struct Bounds {
    const char* key;
    float least, most;
    const char* doc;
};

// The shortest text that reads back as `v`, whatever the player's number culture.
std::string text(float v) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

template <class T>
void check(const DataNode& node, const Bounds& b, T value) {
    const auto v = static_cast<float>(value);
    if (v < b.least || v > b.most)
        node.field(b.key).fail("must lie between " + text(b.least) + " and " + text(b.most));
}

constexpr Bounds kNumFish{"numFish", 20, 60, "fish in the school"};
constexpr Bounds kWanderSize{"wanderSize", 1, 30, "metres: the spawn radius and the school's boundary"};
constexpr Bounds kAverageSpeed{"averageSpeed", 0.1f, 5, "metres a second, a fish's base speed"};
constexpr Bounds kPerformance{"performance", 0, 10, "the rules run once in performance + 1 frames"};
constexpr Bounds kFloorClearance{"floorClearance", 0, 5, "metres the fish keep above the highest hill"};
constexpr Bounds kSurfaceClearance{"surfaceClearance", 0, 5, "metres the fish keep under the surface"};
constexpr Bounds kMoveRange{"moveRange", 0, 30, "metres: the radius of each random step"};
constexpr Bounds kMoveSpeed{"moveSpeed", 0, 5, "metres a second of the school's target"};
constexpr Bounds kChangeSeconds{"positionChangeSpeed", 0, 120, "the least and most seconds between steps"};
constexpr Bounds kWaypointSpeed{"moveSpeed", 0.1f, 5, "metres a second of the school's target"};
constexpr Bounds kTurnSpeed{"turnSpeed", 1, 360, "degrees a second the target turns"};
constexpr Bounds kSize{"size", 0.05f, 1, "metres from snout to tail"};
constexpr Bounds kWaveAmplitude{"waveAmplitude", 0, 0.5f, "the tail's reach, a share of the length"};
constexpr Bounds kWavesPerSecond{"wavesPerSecond", 0, 10, "tail beats a second at the average speed"};
constexpr int kMostWaypoints = 64;

SchoolMover moverKind(const DataNode& mover) {
    const std::string kind = mover.text("kind");
    if (kind == "random") return SchoolMover::Random;
    if (kind == "waypoints") return SchoolMover::Waypoints;
    if (kind != "none" && !kind.empty())
        mover.field("kind").fail("must be \"random\", \"waypoints\" or \"none\"");
    return SchoolMover::None;
}

// Whether a point's height lies in the site's fish band, and whether it lies over the floor with
// `margin` to spare.
bool inBand(engine::Vec3 p, const LevelSettings& water) {
    return p.y >= water.maxFishSpawnDepth && p.y <= water.minFishSpawnDepth;
}
bool overFloor(engine::Vec3 p, float margin, const LevelGeometry& geometry) {
    const float half = geometry.terrainSize * 0.5f - margin;
    return std::fabs(p.x) <= half && std::fabs(p.z) <= half;
}

SchoolSettings readSchool(const DataNode& n, const LevelSettings& water, const LevelGeometry& geometry) {
    SchoolSettings s;
    readFields(n, s, kSchoolFields);
    // The school is found in the level by its name, and a slash would read as a path.
    if (s.name.empty() || s.name.find('/') != std::string::npos)
        n.field("name").fail("must be a name without a '/'");
    check(n, kNumFish, s.numFish);
    check(n, kWanderSize, s.wanderSize);
    check(n, kAverageSpeed, s.averageSpeed);
    check(n, kPerformance, s.performance);
    check(n, kFloorClearance, s.floorClearance);
    check(n, kSurfaceClearance, s.surfaceClearance);
    if (!inBand(s.position, water))
        n.field("position")
            .fail("must lie inside the site's fish band (maxFishSpawnDepth to minFishSpawnDepth)");
    if (!overFloor(s.position, s.wanderSize, geometry))
        n.field("position").fail("must lie over the sea floor, wanderSize inside its edge");
    // The fish keep above the highest hill, not only above the floor's mean height.
    s.floorClearance += geometry.hillHeight;
    if (s.position.y < water.waterBottomLevel + s.floorClearance ||
        s.position.y > water.waterSurfaceLevel - s.surfaceClearance)
        n.field("position")
            .fail("must lie floorClearance above the hills and surfaceClearance under the surface");

    DataNode mover = n.field("mover");
    s.mover = moverKind(mover);
    if (s.mover == SchoolMover::Random) {
        readFields(mover, s, kRandomMoverFields);
        check(mover, kMoveRange, s.moveRange);
        check(mover, kMoveSpeed, s.moveSpeed);
        check(mover, kChangeSeconds, s.positionChangeSpeed.x);
        check(mover, kChangeSeconds, s.positionChangeSpeed.y);
        if (s.positionChangeSpeed.x > s.positionChangeSpeed.y)
            mover.field("positionChangeSpeed").fail("must be [least, most] seconds with least <= most");
    } else if (s.mover == SchoolMover::Waypoints) {
        readFields(mover, s, kWaypointMoverFields);
        check(mover, kWaypointSpeed, s.waypointSpeed);
        check(mover, kTurnSpeed, s.turnSpeed);
        const std::vector<DataNode> points = mover.items("waypoints");
        if (points.size() > kMostWaypoints)
            mover.field("waypoints").fail("must hold at most " + std::to_string(kMostWaypoints) + " points");
        for (const DataNode& point : points) {
            const engine::Vec3 p = point.vec3();
            if (!inBand(p, water)) point.fail("must lie inside the site's fish band");
            if (!overFloor(p, 0.0f, geometry)) point.fail("must lie over the sea floor");
            s.waypoints.push_back(p);
        }
    }

    const DataNode look = n.field("look");
    readFields(look, s.look, kLookFields);
    check(look, kSize, s.look.size);
    check(look, kWaveAmplitude, s.look.waveAmplitude);
    check(look, kWavesPerSecond, s.look.wavesPerSecond);
    return s;
}

}  // namespace

std::vector<SchoolSettings> readSchools(const DataNode& site, const LevelSettings& water,
                                        const LevelGeometry& geometry) {
    std::vector<SchoolSettings> out;
    std::set<std::string> names;
    for (const DataNode& school : site.list("schools")) {
        out.push_back(readSchool(school, water, geometry));
        // Schools are found by name in the level, so two of one name would hide each other.
        if (!names.insert(out.back().name).second)
            school.field("name").fail("\"" + out.back().name + "\" is used by another school of this site");
    }
    return out;
}

}  // namespace content
