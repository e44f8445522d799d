/*
 * Checks the two components that steer a school's target: MoveFishSchool, which glides its first
 * child between random destinations, and WaypointSystem, which flies a separate object around a
 * list of points. Each test sets up a SchoolWorld before it creates any object, steps frames of
 * 1/60 s, and judges the movers by positions, destinations and progress after each step. The two
 * helpers build their objects inactive and switch them on last, so a component wakes with its
 * children and fields in place. Tests that call level() add water with a fish band for the movers
 * to respect; the others run without one.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "schools/MoveFishSchool.h"
#include "schools/SchoolScene.h"
#include "schools/WaypointSystem.h"

using namespace engine;
using schools_test::SchoolWorld;

namespace {

// Both pointers are borrowed from objects living in the test's world, so they must not be used
// after that world is gone.
struct RandomMover {
    MoveFishSchool* mover;
    Transform* target;
};

// A mover at `at` with its target as first child, configured before it wakes.
RandomMover randomMover(Vec3 at, float range, float speed, Vec2 seconds) {
    GameObject& go = createObject("Mover");
    go.setActive(false);
    go.transform().setPosition(at);
    GameObject& target = createObject("Target", &go.transform());
    auto& m = go.addComponent<MoveFishSchool>();
    m.moveRange = range;
    m.moveSpeed = speed;
    m.positionChangeSpeed = seconds;
    go.setActive(true);
    return {&m, &target.transform()};
}

// A loop whose waypoints sit at `points`, moving a fresh object that starts at `from` facing `heading`.
WaypointSystem& waypointLoop(const std::vector<Vec3>& points, Vec3 from, Vec3 heading, float speed,
                             float turn) {
    GameObject& mover = createObject("Moved");
    mover.transform().setPosition(from);
    mover.transform().setRotation(lookRotation(heading));
    GameObject& loop = createObject("Waypoints");
    loop.setActive(false);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Children are created in the order of the points, and that order is the visiting order:
        // points[0] becomes Waypoint1 and is progress 0.
        GameObject& w = createObject("Waypoint" + std::to_string(i + 1), &loop.transform());
        w.transform().setPosition(points[i]);
    }
    auto& system = loop.addComponent<WaypointSystem>();
    system.objectToMove = &mover.transform();
    system.moveSpeed = speed;
    system.turnSpeed = turn;
    loop.setActive(true);
    return system;
}

}  // namespace

TEST(MoveFishSchool, ADestinationOutsideTheFishBandLandsOnItsEdgeWhileTheAnchorWanders) {
    // With a range of 0.5, an anchor at 10 cannot reach down to the band, so each destination
    // height is held to the top edge, -2, and one at -30 is held to -5. From -3.5 the draw starts
    // inside the band and may land anywhere in it.
    struct Case {
        float height;
        float lowest, highest;  // of the destinations
    };
    // The first site's band runs from -5 up to -2.
    for (const Case c : {Case{10.0f, -2.0f, -2.0f}, Case{-30.0f, -5.0f, -5.0f}, Case{-3.5f, -5.0f, -2.0f}}) {
        SchoolWorld w(3);
        w.level();
        RandomMover m = randomMover({0, c.height, 0}, 0.5f, 50.0f, {0.5f, 0.5f});
        w.frames(2);  // the first destination is drawn on the second frame
        std::set<float> xs;
        float farthest = 0.0f;
        // 1200 frames are 20 seconds, so a draw every half second gives about 40 destinations.
        // Asking for more than 30 distinct x values leaves some slack.
        for (int i = 0; i < 1200; ++i) {
            w.frames(1);
            const Vec3 d = m.mover->getDestination();
            ASSERT_GE(d.y, c.lowest) << c.height;
            ASSERT_LE(d.y, c.highest) << c.height;
            xs.insert(d.x);
            farthest = std::max(farthest, distance(Vec2(d.x, d.z), Vec2(0.0f)));
        }
        EXPECT_GT(xs.size(), 30u) << "a new destination every half second";
        // Steps of at most half a metre, drawn around the last point rather than the start.
        EXPECT_GT(farthest, 1.5f) << c.height;
        // The target itself must end inside the same limits as its destinations; the small
        // tolerance allows for float rounding.
        EXPECT_LE(m.target->position().y, c.highest + 1e-5f);
        EXPECT_GE(m.target->position().y, c.lowest - 1e-5f);
    }
}

TEST(MoveFishSchool, TheTargetGlidesStraightToEachDestinationAtItsSpeedAndStops) {
    SchoolWorld w(4);
    RandomMover m = randomMover({0, -3, 0}, 3.0f, 1.2f, {2.0f, 4.0f});
    const Vec3 start = m.target->position();
    w.frames(1);
    EXPECT_EQ(m.target->position(), start) << "nothing to head for before the first destination";

    int arrivals = 0;
    Vec3 last = m.target->position();
    Vec3 heading = m.mover->getDestination();
    for (int i = 0; i < 3000; ++i) {
        w.frames(1);
        const Vec3 now = m.target->position();
        const Vec3 destination = m.mover->getDestination();
        // At 1.2 m/s a frame of 1/60 s covers at most 0.02 m, so a longer step would mean a jump.
        ASSERT_LE(distance(now, last), 1.2f / 60.0f + 1e-5f);
        // The direction is only checked when the destination held through the step and the target
        // moved. A step with a fresh destination has no single line to follow, and a zero step has
        // no angle.
        if (destination == heading && now != last) {
            // Along the line to the destination.
            ASSERT_LT(angle(now - last, destination - last), 0.05f);
        }
        // Counts the step that lands exactly on the destination, not the waiting frames after it.
        // Over 50 seconds a draw comes at least every 4, but a 3 m trip takes 2.5 seconds and may
        // be cut short by a draw after 2, so not every destination is reached.
        if (now == destination && last != destination) ++arrivals;
        last = now;
        heading = destination;
    }
    EXPECT_GT(arrivals, 5);
}

TEST(MoveFishSchool, WithoutAChildItLogsAndDoesNothing) {
    // Listening starts before the mover exists, so the message is caught at whatever point of its
    // start it is logged.
    log::Capture log;
    SchoolWorld w;
    GameObject& go = createObject("Mover");
    go.addComponent<MoveFishSchool>();
    w.frames(5);
    EXPECT_TRUE(log.contains("MoveFishSchool on 'Mover' has no child to move"));
}

TEST(WaypointSystem, TheWaypointsAreTheActiveDescendantsInDepthFirstOrderVisitedInALoop) {
    SchoolWorld w;
    GameObject& mover = createObject("Moved");
    GameObject& loop = createObject("Waypoints");
    loop.setActive(false);
    auto at = [&](const char* name, Transform& parent, Vec3 p) -> GameObject& {
        GameObject& go = createObject(name, &parent);
        go.transform().setPosition(p);
        return go;
    };
    GameObject& a = at("A", loop.transform(), {10, 0, 0});
    GameObject& a1 = at("A1", a.transform(), {10, 0, 10});
    GameObject& hidden = at("Hidden", loop.transform(), {-50, 0, 0});
    at("UnderHidden", hidden.transform(), {-50, 0, 50});
    // Only the parent is switched off. UnderHidden stays active in itself but must drop out of the
    // list too, because an ancestor is inactive.
    hidden.setActive(false);
    GameObject& c = at("C", loop.transform(), {0, 0, 10});
    auto& system = loop.addComponent<WaypointSystem>();
    system.objectToMove = &mover.transform();
    system.moveSpeed = 2.0f;
    system.turnSpeed = 180.0f;
    loop.setActive(true);
    w.frames(1);

    std::vector<Transform*> listed;
    for (const auto& p : system.getWaypoints())
        listed.push_back(p.get());
    EXPECT_EQ(listed, (std::vector<Transform*>{&a.transform(), &a1.transform(), &c.transform()}));

    // Records progress only when it changes. Seven entries are two full laps and the start of a
    // third, about 64 m or 32 seconds of straight travel, well within the two-minute cap.
    std::vector<int> order{system.getProgress()};
    for (int i = 0; i < 60 * 120 && order.size() < 7; ++i) {
        w.frames(1);
        if (system.getProgress() != order.back()) order.push_back(system.getProgress());
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

TEST(WaypointSystem, ASingleWaypointIsPassedAndTurnedBackToAgainAndAgain) {
    SchoolWorld w;
    const Vec3 point{0, -3, 0};
    // Starting away from it, facing away.
    WaypointSystem& system = waypointLoop({point}, {10, -3, 0}, axis::right, 2.0f, 90.0f);
    // A pass: within half a metre of the point, then away again past one and a half.
    int passes = 0;
    // Between 0.5 and 1.5 m the flag keeps its value, so distances of 0.4, 0.6 and 0.4 count as
    // one pass, not two.
    bool onIt = false;
    float farthestLater = 0.0f;
    for (int i = 0; i < 60 * 60; ++i) {
        w.frames(1);
        const float d = distance(system.objectToMove->position(), point);
        if (d < 0.5f && !onIt) ++passes;
        if (d < 0.5f) onIt = true;
        if (d > 1.5f) onIt = false;
        // Measured only after the first pass, since the object starts 10 m away and facing away.
        // Its turning radius is 2 / (pi / 2), about 1.3 m, so a full circle is about 2.5 m across.
        if (passes > 0) farthestLater = std::max(farthestLater, d);
        ASSERT_EQ(system.getProgress(), 0);
    }
    EXPECT_GE(passes, 5);
    // Round and round it, never wandering off: a 90°/s turn at 2 m/s circles within a few metres.
    EXPECT_LT(farthestLater, 5.0f);
}

TEST(WaypointSystem, ASchoolTargetStaysInTheFishBandWhereverItsWaypointsAre) {
    for (bool keep : {true, false}) {
        SchoolWorld w;
        w.level();
        WaypointSystem& system =
            waypointLoop({{20, 6, 0}, {20, -30, 20}, {0, -3, 20}}, {0, -3, 0}, axis::right, 3.0f, 120.0f);
        system.keepInFishBand = keep;
        std::set<int> visited;
        // The extremes start on the wrong sides of the band, so the first frame replaces both.
        float lowest = 0.0f, highest = -100.0f;
        for (int i = 0; i < 60 * 90; ++i) {
            w.frames(1);
            const float y = system.objectToMove->position().y;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
            visited.insert(system.getProgress());
        }
        // With the band kept, the heights 6 and -30 can never be reached, yet progress must still
        // move past those waypoints.
        EXPECT_EQ(visited.size(), 3u) << "it still makes its rounds";
        if (keep) {
            EXPECT_GE(lowest, -5.0f);
            EXPECT_LE(highest, -2.0f);
        } else {
            EXPECT_GT(highest, 3.0f) << "free to follow its waypoints out of the band";
            EXPECT_LT(lowest, -20.0f);
        }
    }
}

TEST(WaypointSystem, WithoutWaypointsItLogsAndDoesNothing) {
    log::Capture log;
    SchoolWorld w;
    GameObject& mover = createObject("Moved");
    GameObject& loop = createObject("Loop");
    loop.addComponent<WaypointSystem>().objectToMove = &mover.transform();
    w.frames(5);
    EXPECT_TRUE(log.contains("WaypointSystem on 'Loop' has no waypoints"));
    // The object was never placed, so exact equality with the origin shows that nothing moved it.
    EXPECT_EQ(mover.transform().position(), Vec3(0.0f));
}
