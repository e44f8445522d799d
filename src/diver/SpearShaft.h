#pragma once
// A fired spear shaft: it flies ahead of the gun on its line, slows quickly in the water and either
// strikes a fish (head, spine or body) and sticks in it, or is drawn back by the line. Sea floor and
// rocks stop it through the physics alone.

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

class SpearShaft : public engine::Behaviour {
public:
    // Below this forward speed (m/s, in the shaft's own axes) a contact strikes nothing.
    static constexpr float kStrikeSpeed = 1.0f;

    // What a strike on a collider of that name does: a head or spine zone still has to win its roll.
    struct Strike {
        bool headShot = false;
        bool spineShot = false;
        float damage = 1.0f;
    };
    static Strike strikeZone(std::string_view colliderName);

    bool isHit() const { return bHit; }
    engine::Rigidbody* body() const { return rb.get(); }

protected:
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    bool bHit = false;
    float waterBottom = 0.0f;
    engine::Ref<engine::Rigidbody> rb;
    // What the shaft carried into the step that made the contact: after the step the solver has already
    // taken the blow out of it.
    engine::Vec3 flightVelocity{0.0f};
    // The flight a pause interrupted.
    bool held = false;
    engine::Vec3 heldVelocity{0.0f};
};
