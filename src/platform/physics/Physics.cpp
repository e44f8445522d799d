/*
 * Connects the physics world to the engine's life: a world is made when a scene starts, stepped in
 * the physics step and dropped when the scene or the engine ends. A list of engine and physics
 * pairs lets components and the free functions find their instance. Gravity and the layer matrix
 * live here, not in the world, so they carry over from scene to scene; changes are passed on to
 * the world if there is one.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/physics/World.h"

namespace engine {
namespace {

std::vector<std::pair<const Engine*, Physics*>>& installed() {
    static std::vector<std::pair<const Engine*, Physics*>> list;
    return list;
}

void forget(const Physics* physics) {
    std::erase_if(installed(), [physics](const auto& e) { return e.second == physics; });
}

bool validLayer(int layer) {
    if (layer >= 0 && layer < kLayerCount) return true;
    log::error("layer " + std::to_string(layer) + " is outside 0 to 31");
    return false;
}

}  // namespace

Physics::Physics(Engine& engine) : engine_(&engine) {
    // The array has no initial value of its own; all layers collide until a pair is ignored.
    collides_.fill(layers::kAll);
    // The list is searched from the front, so a second instance is never the one that of() returns
    // while the first is listed.
    if (of(engine)) log::error("this engine has physics already; the bodies stay with the first");
    installed().emplace_back(&engine, this);
    engine.addSystem(*this);
    world_ = std::make_unique<detail::World>(*this, engine.scene());
    // Objects already enabled have had their onEnable and would not register themselves again.
    world_->adoptExisting();
}

Physics::~Physics() {
    // The world goes first, so that components still alive lose their pointers into it.
    world_.reset();
    if (engine_) engine_->removeSystem(*this);
    forget(this);
}

Physics* Physics::of(const Engine& engine) {
    for (const auto& [e, p] : installed()) {
        if (e == &engine) return p;
    }
    return nullptr;
}

void Physics::engineEnding() {
    world_.reset();
    // With this null the destructor does not call an engine that has gone.
    engine_ = nullptr;
    forget(this);
}

void Physics::sceneStarting(Scene& scene) {
    world_ = std::make_unique<detail::World>(*this, scene);
}

void Physics::sceneEnding(Scene&) {
    world_.reset();
}

void Physics::physicsStep(float dt) {
    if (world_) world_->step(dt);
}

void Physics::sampleInput() {
    // Used as the moment in the frame to write interpolated transforms; steps do not write them.
    if (world_ && engine_) world_->interpolate(engine_->time());
}

void Physics::setGravity(Vec3 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) return;
    gravity_ = gravity;
    if (world_) world_->gravityChanged();
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (!validLayer(a) || !validLayer(b)) return;
    const LayerMask before = collides_[static_cast<std::size_t>(a)];
    auto set = [&](int from, int to) {
        LayerMask& m = collides_[static_cast<std::size_t>(from)];
        m = ignore ? (m & ~layers::maskOf(to)) : (m | layers::maskOf(to));
    };
    set(a, b);
    set(b, a);
    // The matrix is symmetric, so row a tells whether anything changed. Ignoring 0 and 4 clears
    // bit 4 in row 0 and bit 0 in row 4.
    if (collides_[static_cast<std::size_t>(a)] != before && world_) world_->filtersChanged();
}

bool Physics::layerCollisionIgnored(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (collides_[static_cast<std::size_t>(a)] & layers::maskOf(b)) == 0;
}

LayerMask Physics::collisionMask(int layer) const {
    return layer >= 0 && layer < kLayerCount ? collides_[static_cast<std::size_t>(layer)] : layers::kNone;
}

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                           QueryTriggers triggers) {
    Vec3 dir = normalized(direction);
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!world_ || !(maxDistance > 0.0f) || dir == Vec3(0.0f)) return std::nullopt;
    // Bullet casts a segment; "as far as it goes" is a long one.
    const float reach = std::min(maxDistance, 1e6f);
    return world_->raycast(origin, origin + dir * reach, mask, triggers == QueryTriggers::Collide);
}

std::optional<RaycastHit> Physics::linecast(Vec3 start, Vec3 end, LayerMask mask, QueryTriggers triggers) {
    if (!world_ || start == end) return std::nullopt;
    return world_->raycast(start, end, mask, triggers == QueryTriggers::Collide);
}

// ---- free functions ----

namespace physics {
namespace {

Physics* current() {
    Engine* engine = Engine::current();
    Physics* p = engine ? Physics::of(*engine) : nullptr;
    if (!p) log::warning("no physics is installed in this engine");
    return p;
}

}  // namespace

std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                  QueryTriggers triggers) {
    Physics* p = current();
    return p ? p->raycast(origin, direction, maxDistance, mask, triggers) : std::nullopt;
}

std::optional<RaycastHit> linecast(Vec3 start, Vec3 end, LayerMask mask, QueryTriggers triggers) {
    Physics* p = current();
    return p ? p->linecast(start, end, mask, triggers) : std::nullopt;
}

void ignoreLayerCollision(int a, int b, bool ignore) {
    if (Physics* p = current()) p->ignoreLayerCollision(a, b, ignore);
}

bool getIgnoreLayerCollision(int a, int b) {
    Physics* p = current();
    return p && p->layerCollisionIgnored(a, b);
}

Vec3 gravity() {
    Physics* p = current();
    // The same value a new Physics starts with.
    return p ? p->gravity() : Vec3(0.0f, -9.81f, 0.0f);
}

void setGravity(Vec3 gravity) {
    if (Physics* p = current()) p->setGravity(gravity);
}

}  // namespace physics
}  // namespace engine
