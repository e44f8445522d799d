/*
 * Reads a site's ambient schools and checks each one against the water and floor of that site.
 * readSchools walks the list and guards what concerns the schools together, their names and total
 * of fish, while readSchool fills one SchoolSettings from the school's node and its mover and look
 * nodes. Problems are recorded on the nodes and reading goes on, so the returned list may hold
 * refused schools. The water and geometry must be read before the schools, since the checks
 * compare against them.
 */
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

// The position's range here is only a coarse bound; readSchool then holds it to the band, floor
// and clearances of the actual site.
constexpr Field<SchoolSettings> kSchoolFields[] = {
    {"name", &SchoolSettings::name, "the school's object in the level: unique on the site, no '/'"},
    {"position",
     &SchoolSettings::position,
     {-1000, 1000},
     "metres: where the fish spawn and the target starts, inside the fish band and over the floor"},
    {"numFish", &SchoolSettings::numFish, {20, 60}, "fish in the school"},
    {"wanderSize",
     &SchoolSettings::wanderSize,
     {1, 30},
     "metres: the spawn radius and the school's boundary"},
    {"averageSpeed", &SchoolSettings::averageSpeed, {0.1, 5}, "metres a second, a fish's base speed"},
    {"performance", &SchoolSettings::performance, {0, 10}, "the rules run once in performance + 1 frames"},
    {"floorClearance",
     &SchoolSettings::floorClearance,
     {0, 5},
     "metres the fish keep above the highest hill"},
    {"surfaceClearance", &SchoolSettings::surfaceClearance, {0, 5}, "metres the fish keep under the surface"},
};

constexpr Field<SchoolSettings> kRandomMoverFields[] = {
    {"moveRange", &SchoolSettings::moveRange, {0, 30}, "metres: the radius of each random step"},
    {"moveSpeed", &SchoolSettings::moveSpeed, {0, 5}, "metres a second of the school's target"},
    {"positionChangeSpeed",
     &SchoolSettings::positionChangeSpeed,
     {0, 120},
     "the least and most seconds between steps, least first"},
};

// The key moveSpeed appears in both mover tables but fills a different member in each:
// waypointSpeed here, moveSpeed for the random mover. The ranges differ as well, and 0 is allowed
// only there.
constexpr Field<SchoolSettings> kWaypointMoverFields[] = {
    {"moveSpeed", &SchoolSettings::waypointSpeed, {0.1, 5}, "metres a second of the school's target"},
    {"turnSpeed", &SchoolSettings::turnSpeed, {1, 360}, "degrees a second the target turns"},
};

constexpr Field<SchoolLook> kLookFields[] = {
    {"color", &SchoolLook::color, "the school's tint over the silver skin"},
    {"size", &SchoolLook::size, {0.05, 1}, "metres from snout to tail"},
    {"waveAmplitude", &SchoolLook::waveAmplitude, {0, 0.5}, "the tail's reach, a share of the length"},
    {"wavesPerSecond", &SchoolLook::wavesPerSecond, {0, 10}, "tail beats a second at the average speed"},
};

constexpr int kMostWaypoints = 64;

// An empty kind counts as "none". An unknown one is reported and also gives None, so no mover
// fields are read for it.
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
    // Heights grow upwards, so maxFishSpawnDepth is the lower bound and minFishSpawnDepth the
    // upper. With -12 and -3, a point at -5 is inside and one at -2 is not.
    return p.y >= water.maxFishSpawnDepth && p.y <= water.minFishSpawnDepth;
}
bool overFloor(engine::Vec3 p, float margin, const LevelGeometry& geometry) {
    // The floor is taken as a square centred on the origin. With a side of 160 and a margin of 10,
    // x and z may each reach 70 either way. A margin above half the side makes this negative, and
    // then no point passes.
    const float half = geometry.terrainSize * 0.5f - margin;
    return std::fabs(p.x) <= half && std::fabs(p.z) <= half;
}

// Reads one school in a fixed order: its own fields, the checks on its place, then the mover and
// the look. The mover's fields go into the same settings, so those of the kinds not chosen keep
// their defaults.
SchoolSettings readSchool(const DataNode& n, const LevelSettings& water, const LevelGeometry& geometry) {
    SchoolSettings s;
    readFields(n, s, kSchoolFields);
    // The school is found in the level by its name, and a slash would read as a path.
    if (s.name.empty() || s.name.find('/') != std::string::npos)
        n.field("name").fail("must be a name without a '/'");
    if (!inBand(s.position, water))
        n.field("position")
            .fail("must lie inside the site's fish band (maxFishSpawnDepth to minFishSpawnDepth)");
    // wanderSize is the spawn radius too, so the margin keeps the whole spawn area over the floor
    // and not just its centre.
    if (!overFloor(s.position, s.wanderSize, geometry))
        n.field("position").fail("must lie over the sea floor, wanderSize inside its edge");
    // The fish keep above the highest hill, not only above the floor's mean height.
    s.floorClearance += geometry.hillHeight;
    // floorClearance includes the hills by now, and the school keeps that raised value. With the
    // bottom at -15, a clearance of 0.5 and hills of 1, the lowest start is -13.5.
    if (s.position.y < water.waterBottomLevel + s.floorClearance ||
        s.position.y > water.waterSurfaceLevel - s.surfaceClearance)
        n.field("position")
            .fail("must lie floorClearance above the hills and surfaceClearance under the surface");

    DataNode mover = n.field("mover");
    s.mover = moverKind(mover);
    if (s.mover == SchoolMover::Random) {
        readFields(mover, s, kRandomMoverFields);
        // x holds the least and y the most; equal values pass and give a fixed interval.
        if (s.positionChangeSpeed.x > s.positionChangeSpeed.y)
            mover.field("positionChangeSpeed").fail("must be [least, most] seconds with least <= most");
    } else if (s.mover == SchoolMover::Waypoints) {
        readFields(mover, s, kWaypointMoverFields);
        const std::vector<DataNode> points = mover.items("waypoints");
        // The limit is tested after the list is read, and the points are still checked one by one
        // below. Exactly 64 points pass.
        if (points.size() > kMostWaypoints)
            mover.field("waypoints").fail("must hold at most " + std::to_string(kMostWaypoints) + " points");
        for (const DataNode& point : points) {
            const engine::Vec3 p = point.vec3();
            if (!inBand(p, water)) point.fail("must lie inside the site's fish band");
            // The margin is 0 because a waypoint is a place for the target, not a spawn area: on a
            // floor of 160 metres, x = 80 still passes.
            if (!overFloor(p, 0.0f, geometry)) point.fail("must lie over the sea floor");
            s.waypoints.push_back(p);
        }
    }

    const DataNode look = n.field("look");
    readFields(look, s.look, kLookFields);
    return s;
}

}  // namespace

std::vector<TableInfo> schoolsTables() {
    const std::string where = "levels[].schools[]";
    return {
        describe("levels.json", where, kSchoolFields),
        describe("levels.json", where + ".mover", kRandomMoverFields, TableInfo::Only{"kind", "random"}),
        describe("levels.json", where + ".mover", kWaypointMoverFields, TableInfo::Only{"kind", "waypoints"}),
        describe("levels.json", where + ".look", kLookFields)};
}

std::vector<SchoolSettings> readSchools(const DataNode& site, const LevelSettings& water,
                                        const LevelGeometry& geometry) {
    std::vector<SchoolSettings> out;
    std::set<std::string> names;
    // The running total for the site. Twenty schools of 60 would be 1200 fish, so the total can be
    // passed with each school inside its own limits: ten of 60 reach 600 and pass, and an eleventh
    // is reported.
    int fish = 0;
    for (const DataNode& school : site.list("schools", kMostSchools)) {
        // The school is stored before the checks below, which read it back through out.back(); a
        // school that fails them stays in the list with its problem on the node.
        out.push_back(readSchool(school, water, geometry));
        // Every fish of every school steers each frame.
        fish += out.back().numFish;
        if (fish > kMostSchoolFish)
            school.field("numFish").fail("takes the site's schools past " + std::to_string(kMostSchoolFish) +
                                         " fish in all");
        // Schools are found by name in the level, so two of one name would hide each other.
        if (!names.insert(out.back().name).second)
            school.field("name").fail("\"" + out.back().name + "\" is used by another school of this site");
    }
    return out;
}

}  // namespace content
