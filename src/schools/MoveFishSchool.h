#pragma once
// Moves a school's target point at random: every few seconds a new destination a random step away
// from the last one, its height kept inside the level's fish band, and the point glides there in a
// straight line. The target is the first child of this component's object.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

class Level;

class MoveFishSchool : public engine::Behaviour {
public:
    float moveRange = 0.0f;                  // radius of each random step
    float moveSpeed = 0.0f;                  // metres a second of the target point
    engine::Vec2 positionChangeSpeed{0.0f};  // least and most seconds between destinations

    engine::Vec3 getDestination() const { return _newPos; }

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    float _time = 0.0f;         // seconds left until the next destination
    engine::Vec3 _originalPos;  // the anchor destinations are drawn around; it wanders with them
    engine::Vec3 _newPos;
    engine::Ref<engine::Transform> target;
    engine::Ref<Level> level;
};
