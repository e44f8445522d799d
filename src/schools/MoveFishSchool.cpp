/*
 * While there is a target, each frame either draws a new destination and wait, or counts the wait
 * down and glides the target.
 */
#include "schools/MoveFishSchool.h"

#include "flow/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "schools/WaterLimits.h"

using namespace engine;

void MoveFishSchool::awake() {
    _originalPos = transform().position();
    target = transform().child(0);
    // Until the first destination is drawn the target holds still where it is.
    _newPos = target ? target->position() : _originalPos;
}

void MoveFishSchool::start() {
    level = findObjectOfType<Level>();
    if (!target) log::info("MoveFishSchool on '" + gameObject().name() + "' has no child to move");
}

void MoveFishSchool::update() {
    if (!target) return;
    if (_time < 0.0f) {
        _time = Random::range(positionChangeSpeed.x, positionChangeSpeed.y);
        _originalPos = _originalPos + Random::insideUnitSphere() * moveRange;
        // Only the destination is held to the band; the anchor keeps its own height for the next
        // step.
        _newPos = level ? schools::keepInFishBand(_originalPos, *level) : _originalPos;
    } else {
        _time -= deltaTime();
        // A 2 s wait at 0.5 m/s covers about 1 m, so a farther destination is replaced before it
        // is reached.
        target->setPosition(moveTowards(target->position(), _newPos, moveSpeed * deltaTime()));
    }
}
