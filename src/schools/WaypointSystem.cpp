/*
 * Steers an object round its waypoints by moving it forward first and turning it afterwards, so
 * its path curves from one to the next. start() collects the loop and picks the first waypoint;
 * update() then moves, turns and checks for arrival each frame. With no waypoints, update() does
 * nothing.
 */
#include "schools/WaypointSystem.h"

#include "flow/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "schools/WaterLimits.h"

using namespace engine;

void WaypointSystem::start() {
    waypoints.clear();
    gameObject().visitDepthFirst(false, [this](const GameObject& go) {
        if (&go != &gameObject()) waypoints.emplace_back(&go.transform());
        return true;
    });
    if (waypoints.empty()) {
        log::info("WaypointSystem on '" + gameObject().name() + "' has no waypoints");
        return;
    }
    progress = 0;
    target = waypoints[progress];
    if (keepInFishBand) level = findObjectOfType<Level>();
    if (!objectToMove) log::info("WaypointSystem on '" + gameObject().name() + "' has nothing to move");
}

void WaypointSystem::update() {
    if (!objectToMove || waypoints.empty()) return;
    Transform& t = *objectToMove;
    const float dt = deltaTime();
    t.translate(Vec3(0.0f, 0.0f, moveSpeed * dt));
    if (level) t.setPosition(schools::keepInFishBand(t.position(), *level));

    if (target) {
        // The aim is clamped like the object; a waypoint far outside the band could otherwise
        // never come close enough to count as reached.
        const Vec3 aim = level ? schools::keepInFishBand(target->position(), *level) : target->position();
        const Vec3 direction = aim - t.position();
        // Standing on the waypoint there is no heading to turn to.
        if (sqrMagnitude(direction) >= 1e-10f)
            t.setRotation(rotateTowards(t.rotation(), lookRotation(direction), turnSpeed * dt));
        // Arrival is measured against one second's travel: at 2 metres a second, the next waypoint
        // is taken within 2 metres. At speed 0 a living waypoint is never passed.
        if (distance(t.position(), aim) >= moveSpeed) return;
    }
    // Close enough, or the waypoint is gone: on to the next.
    progress = (progress + 1) % static_cast<int>(waypoints.size());
    target = waypoints[progress];
}
