#pragma once
// The physics service of an engine: one Bullet world per scene, stepped inside the loop's physics step,
// then contact and trigger events; ray and line casts; which layers ignore each other.
//
//   engine::Engine engine;
//   engine::Physics physics(engine);  // installs itself; goes before the engine or after it

#include <array>
#include <limits>
#include <memory>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace detail {
class World;
}  // namespace detail

// The first thing a cast met. The pointers are good for the rest of the frame.
struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // of the surface hit, facing the cast
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body; null for a static collider

    GameObject& gameObject() const { return collider->gameObject(); }
    Transform& transform() const { return collider->transform(); }
};

enum class QueryTriggers { Collide, Ignore };

class Physics final : public System {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit Physics(Engine& engine);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The physics installed in `engine`, or null.
    static Physics* of(const Engine& engine);

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 gravity);

    // Ignored pairs neither touch nor report; casts are not affected. Lasts across scene loads.
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool layerCollisionIgnored(int a, int b) const;
    // The layers that `layer` touches.
    LayerMask collisionMask(int layer) const;

    // Casts see the scene as it is now: transforms written since the last step count.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                      LayerMask mask = layers::kDefaultRaycast,
                                      QueryTriggers triggers = QueryTriggers::Collide);
    std::optional<RaycastHit> linecast(Vec3 start, Vec3 end, LayerMask mask = layers::kDefaultRaycast,
                                       QueryTriggers triggers = QueryTriggers::Collide);

    // Engine side: the world of the current scene (null while a scene is being torn down).
    detail::World* world() const { return world_.get(); }

    void sceneStarting(Scene& scene) override;
    void sceneEnding(Scene& scene) override;
    void physicsStep(float dt) override;
    void sampleInput() override;
    void engineEnding() override;

private:
    Engine* engine_;
    std::unique_ptr<detail::World> world_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::array<LayerMask, kLayerCount> collides_;
};

// ---- what game code calls: the physics of the current engine ----
namespace physics {

std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = Physics::kInfinity,
                                  LayerMask mask = layers::kDefaultRaycast,
                                  QueryTriggers triggers = QueryTriggers::Collide);
std::optional<RaycastHit> linecast(Vec3 start, Vec3 end, LayerMask mask = layers::kDefaultRaycast,
                                   QueryTriggers triggers = QueryTriggers::Collide);
void ignoreLayerCollision(int a, int b, bool ignore = true);
bool getIgnoreLayerCollision(int a, int b);
Vec3 gravity();
void setGravity(Vec3 gravity);

}  // namespace physics
}  // namespace engine
