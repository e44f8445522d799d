#include "content/data/Schools.h"

#include <charconv>
#include <cmath>
#include <set>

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

// The designer's bounds of one number, each with its reason.
struct Range {
    const char* key;
    float least, most;
};

// The shortest text that reads back as `v`, whatever the player's number culture.
std::string text(float v) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

template <class T>
void checkRange(const DataNode& node, const Range& r, T value) {
    const auto v = static_cast<float>(value);
    if (v < r.least || v > r.most)
        node.field(r.key).fail("must lie between " + text(r.least) + " and " + text(r.most));
}

constexpr Range kNumFish{"numFish", 20, 60};             // a school, not a pair or a swarm
constexpr Range kWanderSize{"wanderSize", 1, 30};        // metres around the target
constexpr Range kAverageSpeed{"averageSpeed", 0.1f, 5};  // metres a second: a drift to a dash
constexpr Range kPerformance{"performance", 0, 10};      // the rules run once in 1 to 11 frames
constexpr Range kFloorClearance{"floorClearance", 0, 5};
constexpr Range kSurfaceClearance{"surfaceClearance", 0, 5};
constexpr Range kMoveRange{"moveRange", 0, 30};  // metres a random step may take
constexpr Range kMoveSpeed{"moveSpeed", 0, 5};   // metres a second of the target
constexpr Range kChangeSeconds{"positionChangeSpeed", 0, 120};
constexpr Range kWaypointSpeed{"moveSpeed", 0.1f, 5};
constexpr Range kTurnSpeed{"turnSpeed", 1, 360};  // degrees a second
constexpr Range kSize{"size", 0.05f, 1};          // metres from snout to tail
constexpr Range kWaveAmplitude{"waveAmplitude", 0, 0.5f};
constexpr Range kWavesPerSecond{"wavesPerSecond", 0, 10};
constexpr int kMostWaypoints = 64;

SchoolMover moverKind(const DataNode& mover) {
    const std::string kind = mover.text("kind");
    if (kind == "random") return SchoolMover::Random;
    if (kind == "waypoints") return SchoolMover::Waypoints;
    if (kind != "none" && !kind.empty())
        mover.field("kind").fail("must be \"random\", \"waypoints\" or \"none\"");
    return SchoolMover::None;
}

// The point's height inside the fish band, the point over the floor.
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
    if (s.name.empty()) n.field("name").fail("must not be empty");
    checkRange(n, kNumFish, s.numFish);
    checkRange(n, kWanderSize, s.wanderSize);
    checkRange(n, kAverageSpeed, s.averageSpeed);
    checkRange(n, kPerformance, s.performance);
    checkRange(n, kFloorClearance, s.floorClearance);
    checkRange(n, kSurfaceClearance, s.surfaceClearance);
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
        checkRange(mover, kMoveRange, s.moveRange);
        checkRange(mover, kMoveSpeed, s.moveSpeed);
        checkRange(mover, kChangeSeconds, s.positionChangeSpeed.x);
        checkRange(mover, kChangeSeconds, s.positionChangeSpeed.y);
        if (s.positionChangeSpeed.x > s.positionChangeSpeed.y)
            mover.field("positionChangeSpeed").fail("must be [least, most] seconds with least <= most");
    } else if (s.mover == SchoolMover::Waypoints) {
        readFields(mover, s, kWaypointMoverFields);
        checkRange(mover, kWaypointSpeed, s.waypointSpeed);
        checkRange(mover, kTurnSpeed, s.turnSpeed);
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

    readFields(n.field("look"), s.look, kLookFields);
    DataNode look = n.field("look");
    checkRange(look, kSize, s.look.size);
    checkRange(look, kWaveAmplitude, s.look.waveAmplitude);
    checkRange(look, kWavesPerSecond, s.look.wavesPerSecond);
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
