#pragma once
// Drives an object round a closed loop of waypoints: it swims forward at a steady speed and turns
// towards the current waypoint at a limited rate, and takes the next one once it is close. The
// waypoints are the active descendants of this component's object, in depth-first order. With a level
// in the scene the object and the points it heads for stay inside the level's fish band.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

class Level;

class WaypointSystem : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> objectToMove;
    float moveSpeed = 0.0f;  // metres a second
    float turnSpeed = 0.0f;  // degrees a second
    // Off for an object that is not a school's target and may go where its waypoints are.
    bool keepInFishBand = true;

    const std::vector<engine::Ref<engine::Transform>>& getWaypoints() const { return waypoints; }
    int getProgress() const { return progress; }

protected:
    void start() override;
    void update() override;

private:
    engine::Ref<engine::Transform> target;
    int progress = 0;
    std::vector<engine::Ref<engine::Transform>> waypoints;
    engine::Ref<Level> level;
};
