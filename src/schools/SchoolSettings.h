#pragma once
// Everything a designer sets for one ambient school: how many fish, how they swim, what moves the
// point they mill around, and how they look. A data reader fills it; schools::buildSchool turns it
// into scene objects.

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace schools {

// What moves the school's target point.
enum class SchoolMover {
    None,       // the target stays where it is put
    Random,     // MoveFishSchool: random steps inside the level's fish band
    Waypoints,  // WaypointSystem: a closed loop through `waypoints`
};

struct SchoolLook {
    engine::Color color{0.78f, 0.82f, 0.86f, 1.0f};  // silver: the colour of the school's own material
    float size = 0.25f;                              // scale of the shared fish mesh
    float waveAmplitude = 0.1f;                      // tail reach, as a share of the body's length
    float wavesPerSecond = 2.5f;                     // tail beats a second at the average speed
};

struct SchoolSettings {
    std::string name = "School";
    engine::Vec3 position{0.0f};  // world centre of the school, where its fish spawn and its target starts

    int numFish = 30;
    float wanderSize = 7.0f;    // spawn radius and the school's boundary around its target
    float averageSpeed = 1.0f;  // metres a second
    int performance = 0;        // the flocking rules run once in performance + 1 frames on average

    SchoolMover mover = SchoolMover::Random;
    // The random mover.
    float moveRange = 0.0f;                  // radius of each random step
    float moveSpeed = 0.0f;                  // metres a second of the target point
    engine::Vec2 positionChangeSpeed{0.0f};  // least and most seconds between destinations
    // The waypoint mover.
    std::vector<engine::Vec3> waypoints;  // world positions, visited in order and round again
    float waypointSpeed = 0.0f;           // metres a second
    float turnSpeed = 0.0f;               // degrees a second

    // How far the fish keep from the sea floor and from the surface.
    float floorClearance = 0.5f;
    float surfaceClearance = 0.5f;

    SchoolLook look;
};

}  // namespace schools
