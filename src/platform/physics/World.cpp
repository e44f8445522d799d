#include "platform/physics/World.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <list>
#include <mutex>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace engine::detail {

// Behaviour's contact and trigger callbacks are protected; this is the one way physics reaches them.
class CollisionDispatch {
public:
    enum class Call { Enter, Stay, Exit };

    static void collision(GameObject& go, Call call, const Collision& c) {
        const char* what = call == Call::Enter  ? "onCollisionEnter"
                           : call == Call::Stay ? "onCollisionStay"
                                                : "onCollisionExit";
        each(go, what, [&](Behaviour& b) {
            if (call == Call::Enter) {
                b.onCollisionEnter(c);
            } else if (call == Call::Stay) {
                b.onCollisionStay(c);
            } else {
                b.onCollisionExit(c);
            }
        });
    }

    static void trigger(GameObject& go, bool enter, Collider& other) {
        each(go, enter ? "onTriggerEnter" : "onTriggerExit", [&](Behaviour& b) {
            if (enter) {
                b.onTriggerEnter(other);
            } else {
                b.onTriggerExit(other);
            }
        });
    }

private:
    // Every created, not yet destroyed component hears it, enabled or not, so that a contact can switch
    // one on. A callback may add components; the list is read afresh each turn. The first component is
    // the object's Transform, which hears nothing.
    template <class F>
    static void each(GameObject& go, const char* what, const F& call) {
        const auto& components = go.components();
        // Index and size are read anew each turn, because a component added by a callback can move
        // the list's storage and would break an iterator.
        for (std::size_t i = 1; i < components.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(components[i].get());
            if (!b || !b->awoken_ || b->destroyed_) continue;
            auto once = [&] { call(*b); };
            guardedCall(*b, what, std::ref(once));
        }
    }
};

namespace {

// The user index says which entry type the untyped user pointer holds: a body for one tag, a lone
// collider for the other. bodyTag and colliderTag check it before they cast.
constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;
// Smallest half extent or radius, so that a zero size or a zero scale still gives Bullet a shape
// with some volume.
constexpr float kMinExtent = 1e-4f;
// Regular contact points this close count as touching; Bullet keeps points a little further apart.
constexpr float kTouching = 0.005f;

btVector3 bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Quat quat(const btQuaternion& q) {
    return normalized(Quat(q.w(), q.x(), q.y(), q.z()));
}
btTransform bt(const Pose& p) {
    return btTransform(bt(p.rotation), bt(p.position));
}
Pose pose(const btTransform& t) {
    return {vec(t.getOrigin()), quat(t.getRotation())};
}
Pose poseOf(const Transform& t) {
    return {t.position(), t.rotation()};
}
float maxAbs(Vec3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// The body's frame in its object's, as Bullet multiplies it.
btTransform bodyFrame(const BodyEntry& b) {
    // Object pose times this frame gives the body's pose in Bullet, and multiplying by the inverse
    // leads back. It holds no rotation, so the two differ only by the offset of a single
    // collider's centre.
    return btTransform(btQuaternion::getIdentity(), bt(b.fromObject));
}

BodyEntry* bodyTag(const btCollisionObject& o) {
    return o.getUserIndex() == kBodyTag ? static_cast<BodyEntry*>(o.getUserPointer()) : nullptr;
}
ColliderEntry* colliderTag(const btCollisionObject& o) {
    return o.getUserIndex() == kColliderTag ? static_cast<ColliderEntry*>(o.getUserPointer()) : nullptr;
}

// Children of compound shapes are filtered one by one, so that a fish's head on an ignored layer stays
// out of contacts while its body does not.
bool childShapesTouch(const btCollisionShape* a, const btCollisionShape* b) {
    // Each shape carries its entry, set in buildShape. A shape without one, or with entries of
    // different worlds, has no rule to apply here and is let through.
    const auto* ca = static_cast<const ColliderEntry*>(a->getUserPointer());
    const auto* cb = static_cast<const ColliderEntry*>(b->getUserPointer());
    if (!ca || !cb || !ca->component || !cb->component || ca->world != cb->world) return true;
    return ca->world->layersTouch(ca->layer, cb->layer);
}

// Bullet asks this when two boxes begin to overlap and caches the pair if the answer is yes. A
// pair refused here is not asked about again while the boxes go on overlapping, which is why a
// change of layers has to go through readd.
struct Filter final : btOverlapFilterCallback {
    explicit Filter(const World& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return world.objectsMayTouch(*static_cast<const btCollisionObject*>(a->m_clientObject),
                                     *static_cast<const btCollisionObject*>(b->m_clientObject));
    }
    const World& world;
};

// Radius of the largest sphere that fits in the shape around its centre; a box with half extents
// 2, 0.5 and 1 gives 0.5. Other shapes give 0, which leaves the sweep for fast bodies switched
// off.
float inscribedRadius(const ColliderEntry& c) {
    const btCollisionShape& s = *c.shape;
    switch (s.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin();
            return std::min({h.x(), h.y(), h.z()});
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return static_cast<const btSphereShape&>(s).getRadius();
        case CAPSULE_SHAPE_PROXYTYPE:
            return static_cast<const btCapsuleShape&>(s).getRadius();
        default:
            return 0.0f;
    }
}

}  // namespace

// Bullet's own test pairs kinematic and static objects and prints about it; ours applies the game's
// rules on every step, so a pair whose rules changed stops at once.
class Dispatcher final : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* configuration, const World& world)
        : btCollisionDispatcher(configuration), world_(world) {
        // Bullet leaves spheres against boxes to its general convex test, whose single-precision
        // search loses a small sphere inside a box some hundreds of metres across (the camera's speck
        // in a big site's water): it reports the sphere outside for a step while it is centimetres
        // deep. Bullet's sphere-box test works in the box's own frame and is exact at any size.
        swappedSphereBox_.m_swapped = true;
        registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox_);
        registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &swappedSphereBox_);
        setNearCallback(&Dispatcher::nearCallback);
    }
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        // Static colliders are kept in the sleeping state, so a sleeping body lying on one is not
        // tested again. Triggers and kinematic bodies are always active, so pairs with them are
        // still tested while the other side sleeps.
        if (!a->isActive() && !b->isActive()) return false;
        return world_.objectsMayTouch(*a, *b);
    }

private:
    // A persistent manifold keeps a point for as long as Bullet can refresh it, and a point made on
    // another face of a volume stays "inside" well after a small body has left through this one. An
    // overlap with a trigger is what this step's test finds, so its exit lands in the step it happens.
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
        const World& world = static_cast<Dispatcher&>(dispatcher).world_;
        const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        // Before the pair's first test there is no algorithm and so nothing to clear. The default
        // callback below then fills the emptied manifolds with what it finds now.
        if (pair.m_algorithm && (world.isTriggerObject(a) || world.isTriggerObject(b))) {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i)
                manifolds[i]->clearManifold();
        }
        defaultNearCallback(pair, dispatcher, info);
    }

    const World& world_;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox_, swappedSphereBox_;
};

// Speculative contacts of fast bodies live in their own manifolds, which Bullet keeps to itself.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    const btAlignedObjectArray<btPersistentManifold*>& predictiveManifolds() const {
        return m_predictiveManifolds;
    }
};

ColliderEntry::ColliderEntry() = default;
ColliderEntry::~ColliderEntry() = default;
BodyEntry::BodyEntry() = default;
BodyEntry::~BodyEntry() = default;

// ---- the world ----

World::World(Physics& physics, Scene& scene) : physics_(&physics), scene_(&scene) {
    gCompoundChildShapePairCallback = childShapesTouch;
    gCompoundCompoundChildShapePairCallback = childShapesTouch;
    // Bullet's default pools (4,096 contact manifolds and as many pair algorithms) are written through
    // when made, some 4 MB of pages a world, twice in a run: most of a headless process's start-up. A
    // dive holds a few dozen contacts at most, and past its pool Bullet allocates.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<Dispatcher>(configuration_.get(), *this);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    filter_ = std::make_unique<Filter>(*this);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                             configuration_.get());
    world_->setGravity(bt(physics.gravity()));
    // Sleeping bodies and unmoved statics keep their boxes; we refresh the ones we move.
    world_->setForceUpdateAllAabbs(false);
}

// Components can outlive the world, so their entry pointers are cleared; a later onDisable then
// finds nothing to remove. Objects and bodies are taken out while the Bullet world still exists,
// because the removal goes through it. Freed slots have no component, hence the check.
World::~World() {
    for (auto& c : colliders_) {
        if (c->component) c->component->entry_ = nullptr;
        dropObject(*c);
    }
    for (auto& b : bodies_) {
        if (b->component) b->component->entry_ = nullptr;
        dropBody(*b);
    }
    world_.reset();
}

namespace {

// The collision trees of the meshes built lately, in this process, by their triangles. Building the
// floor's was a twentieth of a whole dive, in its first frame. A large mesh's tree is started on a thread
// of its own when its collider is made (prefetchMeshTree), while the rest of the scene is made, and the
// first sync takes it from there; and a process that plays many dives (the bot, the soak, the benchmarks)
// builds each site's once. The tree Bullet builds for the same triangles is the same tree, so nothing plays
// differently.
class MeshTrees {
public:
    using Tree = std::shared_ptr<const btOptimizedBvh>;

    // The tree of these triangles (vertices as scaled for Bullet), built now unless it is held or on its way.
    Tree find(const std::vector<btVector3>& vertices, const std::vector<int>& indices) {
        return entry(vertices, indices, false).get();
    }
    // Starts building the tree on a thread of its own, if it is not held or on its way.
    void prefetch(std::vector<btVector3> vertices, std::vector<int> indices) {
        entry(std::move(vertices), std::move(indices), true);
    }

private:
    // About 60 MB of trees and their keys: every site's floor and rocks.
    static constexpr std::size_t kMostIndicesHeld = 3'000'000;

    struct Key {
        std::vector<btVector3> vertices;
        std::vector<int> indices;
    };
    struct Entry {
        std::uint64_t hash;
        std::shared_ptr<const Key> key;
        std::shared_future<Tree> tree;
    };

    std::shared_future<Tree> entry(std::vector<btVector3> vertices, std::vector<int> indices, bool early) {
        const std::uint64_t hash = hashOf(vertices, indices);
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = trees_.begin(); it != trees_.end(); ++it) {
            if (it->hash != hash || !same(*it->key, vertices, indices)) continue;
            trees_.splice(trees_.begin(), trees_, it);  // the most lately used first
            return it->tree;
        }
        auto key = std::make_shared<const Key>(Key{std::move(vertices), std::move(indices)});
        std::shared_future<Tree> tree = std::async(early ? std::launch::async : std::launch::deferred, [key] {
                                            return build(*key);
                                        }).share();
        held_ += key->indices.size();
        trees_.push_front({hash, std::move(key), tree});
        while (held_ > kMostIndicesHeld && trees_.size() > 1) {
            held_ -= trees_.back().key->indices.size();
            trees_.pop_back();
        }
        return tree;
    }

    // As btBvhTriangleMeshShape::buildOptimizedBvh builds it, within the bounds its shape works out.
    static Tree build(const Key& key) {
        btTriangleIndexVertexArray arrays(
            static_cast<int>(key.indices.size() / 3), const_cast<int*>(key.indices.data()),
            3 * static_cast<int>(sizeof(int)), static_cast<int>(key.vertices.size()),
            const_cast<btScalar*>(reinterpret_cast<const btScalar*>(key.vertices.data())),
            static_cast<int>(sizeof(btVector3)));
        const btBvhTriangleMeshShape shape(&arrays, true, false);
        auto tree = std::make_shared<btOptimizedBvh>();
        tree->build(&arrays, true, shape.getLocalAabbMin(), shape.getLocalAabbMax());
        return tree;
    }

    static std::uint64_t hashOf(const std::vector<btVector3>& vertices, const std::vector<int>& indices) {
        std::uint64_t h = 1469598103934665603ull;
        auto mix = [&h](const void* data, std::size_t bytes) {
            std::uint64_t word = 0;
            const auto* p = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i + sizeof word <= bytes; i += sizeof word) {
                std::memcpy(&word, p + i, sizeof word);
                h = (h ^ word) * 1099511628211ull;
            }
            h ^= bytes;
        };
        mix(vertices.data(), vertices.size() * sizeof(btVector3));
        mix(indices.data(), indices.size() * sizeof(int));
        return h;
    }
    static bool same(const Key& key, const std::vector<btVector3>& vertices,
                     const std::vector<int>& indices) {
        return key.vertices.size() == vertices.size() && key.indices == indices &&
               std::memcmp(key.vertices.data(), vertices.data(), vertices.size() * sizeof(btVector3)) == 0;
    }

    std::mutex mutex_;
    std::list<Entry> trees_;
    std::size_t held_ = 0;
};

MeshTrees& meshTrees() {
    static MeshTrees trees;
    return trees;
}

// Bullet's copy of a mesh's vertices, at a scale.
std::vector<btVector3> scaledVertices(const CollisionMesh& mesh, Vec3 scale) {
    std::vector<btVector3> out;
    out.reserve(mesh.vertices.size());
    for (Vec3 v : mesh.vertices)
        out.push_back(bt(v * scale));
    return out;
}

#if !defined(__EMSCRIPTEN__)  // the browser build has no threads
// Meshes from this many triangles have their trees built on a thread while the scene is made: the floors.
constexpr std::size_t kEarlyTreeFromTriangles = 2000;

// Whether a mesh is one the world builds a shape of (buildShape says why when not).
bool wellFormed(const CollisionMesh& mesh) {
    if (mesh.triangles.empty() || mesh.vertices.empty() || mesh.triangles.size() % 3 != 0) return false;
    return std::all_of(mesh.triangles.begin(), mesh.triangles.end(),
                       [&](std::uint32_t i) { return i < mesh.vertices.size(); });
}
#endif

}  // namespace

World* World::of(const Component& component) {
    Scene& scene = component.gameObject().scene();
    Physics* physics = Physics::of(scene.engine());
    World* world = physics ? physics->world() : nullptr;
    // During a change of scene the physics may already hold another scene's world. A component
    // must not register there, so the scenes are compared and a mismatch counts as no world.
    return world && &world->scene() == &scene ? world : nullptr;
}

void World::adoptExisting() {
    // Serves a physics installed after the scene has been filled. Ownership is not worked out here
    // but in resolve(), so it does not matter that a collider may be added before or after the
    // body above it.
    for (Transform* root : scene_->roots()) {
        for (Rigidbody* r : root->gameObject().getComponentsInChildren<Rigidbody>())
            if (r->isActiveAndEnabled()) add(*r);
        for (Collider* c : root->gameObject().getComponentsInChildren<Collider>())
            if (c->isActiveAndEnabled()) add(*c);
    }
}

// ---- registration ----

void World::add(Collider& collider) {
    // A slot left by a removed collider is used again before the list grows. Its generation was
    // raised on removal, so handles to the former collider do not match the new one. Entries are
    // held by pointer and stay where they are when the list grows, which Bullet's user pointers
    // and the component's entry_ depend on.
    if (collider.entry_) return;
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(colliders_.size());
        colliders_.push_back(std::make_unique<ColliderEntry>());
        colliders_.back()->handle.slot = slot;
    }
    ColliderEntry& c = *colliders_[slot];
    c.world = this;
    c.component = &collider;
    c.owner = nullptr;
    c.trigger = collider.isTrigger();
    c.shapeDirty = c.placementDirty = true;
    c.layer = collider.gameObject().layer();
    collider.entry_ = &c;
    structureDirty_ = true;
}

void prefetchMeshTree(const CollisionMesh& mesh) {
#if !defined(__EMSCRIPTEN__)  // the browser build has no threads
    if (mesh.triangles.size() / 3 >= kEarlyTreeFromTriangles && wellFormed(mesh))
        meshTrees().prefetch(scaledVertices(mesh, Vec3(1.0f)),
                             std::vector<int>(mesh.triangles.begin(), mesh.triangles.end()));
#else
    (void)mesh;
#endif
}

void World::remove(Collider& collider) {
    ColliderEntry* c = collider.entry_;
    if (!c) return;
    detach(*c);
    dropObject(*c);
    c->shape.reset();
    c->meshTree.reset();
    c->meshArrays.reset();
    c->meshVertices.clear();
    c->meshIndices.clear();
    c->component = nullptr;
    ++c->handle.generation;
    freeSlots_.push_back(c->handle.slot);
    collider.entry_ = nullptr;
    structureDirty_ = true;
}

void World::shapeChanged(Collider& collider) {
    if (ColliderEntry* c = collider.entry_) {
        // A solid part changes its body's shape and mass distribution, so the whole body is
        // rebuilt. For a trigger or a static collider the flag is enough: resolve() turns it into
        // a new placement of its own object.
        c->shapeDirty = true;
        if (c->owner && !c->trigger) markDirty(*c->owner);
        structureDirty_ = true;
    }
}

void World::add(Rigidbody& body) {
    if (body.entry_) return;
    auto entry = std::make_unique<BodyEntry>();
    entry->world = this;
    entry->component = &body;
    body.entry_ = entry.get();
    bodies_.push_back(std::move(entry));
    structureDirty_ = true;
}

void World::remove(Rigidbody& body) {
    BodyEntry* b = body.entry_;
    if (!b) return;
    markDirty(*b);  // keeps the motion in the component, should the body come back
    // The colliders stay in the world without an owner. The next resolve() gives them to a body
    // further up or, if there is none, places the solid ones as static objects.
    for (ColliderEntry* c : b->solids) {
        c->owner = nullptr;
        c->childIndex = -1;
        c->placementDirty = true;
    }
    for (ColliderEntry* c : b->triggers) {
        c->owner = nullptr;
        c->placementDirty = true;
    }
    // The Bullet body must be gone before the entry is erased, since its user pointer leads to
    // that entry.
    dropBody(*b);
    body.entry_ = nullptr;
    std::erase_if(bodies_, [b](const std::unique_ptr<BodyEntry>& e) { return e.get() == b; });
    structureDirty_ = true;
}

void World::rebuildLater(Rigidbody& body) {
    if (BodyEntry* b = body.entry_) {
        markDirty(*b);
        structureDirty_ = true;
    }
}

void World::applySettings(Rigidbody& body) {
    // A body that is missing or marked for rebuild is passed over, because rebuild() applies the
    // settings itself.
    if (BodyEntry* b = body.entry_; b && b->body && !b->dirty) settings(*b);
}

Rigidbody* World::attachedBody(const Collider& collider) {
    // Ownership may be out of date after a change of hierarchy or components, so it is settled
    // before it is read.
    resolve();
    ColliderEntry* c = collider.entry_;
    return c && c->owner ? c->owner->component : nullptr;
}

btRigidBody* World::liveBody(const Rigidbody& body) const {
    BodyEntry* b = body.entry_;
    return b && b->body && !b->dirty ? b->body.get() : nullptr;
}

Pose World::bodyPose(const Rigidbody& body) const {
    BodyEntry* b = body.entry_;
    if (!b || !b->body || b->dirty) return poseOf(body.transform());
    // Undoes the collider offset: with a sphere centred 1 above the object's origin, the Bullet
    // body sits at height 5 when the object is at 4.
    return pose(b->body->getWorldTransform() * bodyFrame(*b).inverse());
}

// Saves the live velocity in the component once, at the first marking. From then on liveBody()
// gives null and game code reads and writes the held values, so a second marking must not copy
// Bullet's older ones over them. For example setMass, setVelocity and setDetectCollisions in a row
// keep the new velocity. The entry's kinematic flag is tested because it describes the body as
// built, while the component may have changed already.
void World::markDirty(BodyEntry& b) {
    if (b.dirty) return;
    if (b.body && !b.kinematic) {
        b.component->velocity_ = vec(b.body->getLinearVelocity());
        b.component->angularVelocity_ = vec(b.body->getAngularVelocity());
    }
    b.dirty = true;
}

// ---- structure: who belongs to which body ----

BodyEntry* World::findOwner(const Collider& collider) const {
    // Starts at the collider's own object and climbs. A Rigidbody without an entry, such as a
    // disabled one, is skipped, so its colliders go to the next body above it.
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        for (const auto& component : t->gameObject().components()) {
            if (auto* r = dynamic_cast<Rigidbody*>(component.get()); r && r->entry_) return r->entry_;
        }
    }
    return nullptr;
}

void World::attach(ColliderEntry& c, BodyEntry* owner, bool trigger) {
    c.owner = owner;
    c.trigger = trigger;
    c.placementDirty = true;
    if (!owner) return;
    auto& list = trigger ? owner->triggers : owner->solids;
    // The lists are kept in slot order, so the order of a body's parts does not depend on the
    // order in which its colliders were attached.
    auto at = std::lower_bound(
        list.begin(), list.end(), &c,
        [](const ColliderEntry* x, const ColliderEntry* y) { return x->handle.slot < y->handle.slot; });
    list.insert(at, &c);
    if (!trigger) markDirty(*owner);
}

void World::detach(ColliderEntry& c) {
    if (BodyEntry* b = c.owner) {
        // Losing a trigger leaves the body as it is, because triggers are not part of its shape.
        std::erase(b->triggers, &c);
        if (std::erase(b->solids, &c) > 0) {
            // The body's shape holds this collider's; Bullet must not see it again until rebuilt.
            std::erase(b->parts, &c);
            markDirty(*b);
            takeOut(*b);
        }
    }
    c.owner = nullptr;
    c.childIndex = -1;
    c.placementDirty = true;
}

// Brings all structure up to date, in an order its steps depend on. Owners come first, since they
// decide whether a collider gets its own object or becomes a part. Colliders are placed next,
// which also removes the own object of one that has become a part. Marked bodies are rebuilt last,
// from the settled lists of solids. The working lists used by sync, writeBack and interpolate are
// then filled anew, so nothing may call this while looping over them.
void World::resolve() {
    // Reparenting changes who owns a collider without any call to this world; the scene's version
    // number reveals it.
    if (!structureDirty_ && hierarchySeen_ == scene_->hierarchyVersion()) return;
    structureDirty_ = false;
    hierarchySeen_ = scene_->hierarchyVersion();

    for (auto& e : colliders_) {
        ColliderEntry& c = *e;
        if (!c.component) continue;
        BodyEntry* owner = findOwner(*c.component);
        bool trigger = c.component->isTrigger();
        // Covers new colliders, moved ones and a switched trigger flag alike. Both calls are
        // needed, since detach leaves the old body's lists and attach enters the new ones.
        if (owner != c.owner || trigger != c.trigger) {
            detach(c);
            attach(c, owner, trigger);
        }
        if (c.shapeDirty) {
            if (c.owner && !c.trigger) {
                markDirty(*c.owner);
            } else {
                c.placementDirty = true;
            }
        }
    }
    for (auto& e : colliders_) {
        if (e->component && e->placementDirty) place(*e);
    }
    for (auto& b : bodies_) {
        if (b->dirty) rebuild(*b);
    }

    ownObjects_.clear();
    // A value the scene's counter is not expected to hold, so the next sync looks at each entry in
    // the new list at least once.
    placementsSeen_ = ~0ull;
    childParts_.clear();
    dynamics_.clear();
    kinematics_.clear();
    for (auto& e : colliders_) {
        if (e->component && e->object) ownObjects_.push_back(e.get());
    }
    for (auto& b : bodies_) {
        if (!b->body) continue;
        // Number of ancestors of the body's object, used as the sort key for writing back.
        b->depth = 0;
        for (const Transform* t = b->component->transform().parent(); t; t = t->parent())
            ++b->depth;
        (b->kinematic ? kinematics_ : dynamics_).push_back(b.get());
        if (!b->compound) continue;
        for (ColliderEntry* c : b->parts) {
            // A part on the body's own object moves with it. Only parts on child objects can shift
            // within the body and need watching in sync.
            if (&c->component->gameObject() != &b->component->gameObject()) childParts_.push_back(c);
        }
    }
    // A dynamic body under another is written back after it, or its parent's move would carry it off.
    std::stable_sort(dynamics_.begin(), dynamics_.end(),
                     [](const BodyEntry* x, const BodyEntry* y) { return x->depth < y->depth; });
}

// ---- shapes and Bullet objects ----

bool World::buildShape(ColliderEntry& c, Vec3 scale) {
    c.shape.reset();
    c.meshTree.reset();
    c.meshArrays.reset();
    c.meshVertices.clear();
    c.meshIndices.clear();
    c.builtScale = scale;
    c.shapeDirty = false;
    const Collider& collider = *c.component;
    c.offset = collider.center() * scale;
    const Vec3 s = glm::abs(scale);
    switch (collider.kind()) {
        case Collider::Kind::Box: {
            Vec3 half = glm::max(glm::abs(static_cast<const BoxCollider&>(collider).size()) * s * 0.5f,
                                 Vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(bt(half));
            // Bullet rounds box corners by the margin; a small box gets a small one.
            box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
            c.shape = std::move(box);
            break;
        }
        case Collider::Kind::Sphere: {
            float r = std::abs(static_cast<const SphereCollider&>(collider).radius()) * maxAbs(s);
            c.shape = std::make_unique<btSphereShape>(std::max(r, kMinExtent));
            break;
        }
        case Collider::Kind::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            int axis = std::clamp(static_cast<int>(capsule.direction()), 0, 2);
            float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float r = std::max(std::abs(capsule.radius()) * across, kMinExtent);
            float length = std::max(std::abs(capsule.height()) * s[axis], 2.0f * r) - 2.0f * r;
            if (axis == 0) {
                c.shape = std::make_unique<btCapsuleShapeX>(r, length);
            } else if (axis == 1) {
                c.shape = std::make_unique<btCapsuleShape>(r, length);
            } else {
                c.shape = std::make_unique<btCapsuleShapeZ>(r, length);
            }
            break;
        }
        case Collider::Kind::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(collider).mesh();
            const std::string who = "mesh collider of '" + collider.name() + "'";
            if (!mesh || mesh->triangles.empty() || mesh->vertices.empty()) {
                log::error(who + " has no triangles; it is left out of physics");
                return false;
            }
            if (mesh->triangles.size() % 3 != 0) {
                log::error(who + " has " + std::to_string(mesh->triangles.size()) +
                           " indices, not three a triangle; it is left out of physics");
                return false;
            }
            for (std::uint32_t i : mesh->triangles) {
                if (i >= mesh->vertices.size()) {
                    log::error(who + " names vertex " + std::to_string(i) + " of " +
                               std::to_string(mesh->vertices.size()) + "; it is left out of physics");
                    return false;
                }
            }
            c.meshVertices = scaledVertices(*mesh, scale);
            c.meshIndices.assign(mesh->triangles.begin(), mesh->triangles.end());
            c.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(),
                3 * static_cast<int>(sizeof(int)), static_cast<int>(c.meshVertices.size()),
                reinterpret_cast<btScalar*>(c.meshVertices.data()), static_cast<int>(sizeof(btVector3)));
            auto shape = std::make_unique<btBvhTriangleMeshShape>(c.meshArrays.get(), true, false);
            c.meshTree = meshTrees().find(c.meshVertices, c.meshIndices);
            // Bullet reads the tree and never writes it (no refit: the mesh is fixed).
            shape->setOptimizedBvh(const_cast<btOptimizedBvh*>(c.meshTree.get()));
            c.shape = std::move(shape);
            break;
        }
    }
    c.shape->setUserPointer(&c);
    return true;
}

Pose World::colliderPose(const ColliderEntry& c) const {
    const Transform& t = c.component->transform();
    Quat r = t.rotation();
    // The offset already contains the scale, so it only has to be turned and added.
    return {t.position() + rotate(r, c.offset), r};
}

Pose World::partInBody(const ColliderEntry& c, const BodyEntry& b) const {
    const Transform& body = b.component->transform();
    // The collider's world pose seen from the body's object: for an unrotated body at (10, 0, 0),
    // a part at (12, 1, 0) lies at (2, 1, 0).
    Quat inv = inverse(body.rotation());
    Pose world = colliderPose(c);
    return {rotate(inv, world.position - body.position()), normalized(inv * world.rotation)};
}

ColliderEntry::InBodyFrom World::inBodyFrom(const ColliderEntry& c, const BodyEntry& b) const {
    const Transform& part = c.component->transform();
    const Transform& body = b.component->transform();
    // Collects the local values that alone decide where the part lies in its body, so that sync
    // can compare them instead of working through world poses. This holds only for a direct child
    // under uniform scales; any other case returns the unknown state and is computed in full.
    if (part.parent() != &body) return {};
    // A scale that differs by axis anywhere above would shear the part as the body turns.
    for (const Transform* t = &body; t; t = t->parent()) {
        const Vec3 s = t->localScale();
        if (s.x != s.y || s.y != s.z) return {};
    }
    return {true, part.localPosition(), part.localRotation(), c.offset, body.lossyScale()};
}

void World::place(ColliderEntry& c) {
    c.placementDirty = false;
    // Reached when a static collider or trigger has become a solid part. Its own object must go,
    // or the same shape would be in the world twice.
    if (!c.trigger && c.owner) {
        dropObject(c);  // a part of its body's shape
        return;
    }
    Vec3 scale = c.component->transform().lossyScale();
    if (c.shapeDirty || !c.shape || scale != c.builtScale) {
        dropObject(c);
        // Without a shape there is no object. The collider stays registered and is tried again
        // when its shape changes or it is next marked for placement.
        if (!buildShape(c, scale)) return;
    }
    bool fresh = !c.object;
    if (fresh) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserIndex(kColliderTag);
        c.object->setUserPointer(&c);
    }
    c.object->setCollisionShape(c.shape.get());
    if (c.trigger) {
        // Triggers push nothing, and being kept active they are still tested against a body that
        // has fallen asleep. Statics get the sleeping state instead, so that they cost nothing
        // while their neighbours sleep.
        c.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
        c.object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        c.object->forceActivationState(ISLAND_SLEEPING);
    }
    c.component->transform().watch();
    // The pose and the change stamp are noted together; sync compares against them to find out
    // whether the object must move.
    c.placed = colliderPose(c);
    c.seen = c.component->transform().changeStamp();
    c.object->setWorldTransform(bt(c.placed));
    // The group and mask arguments let everything through. With a filter callback set, Bullet asks
    // that instead, so the game's rules decide.
    if (fresh) {
        world_->addCollisionObject(c.object.get(), 1, -1);
    } else {
        // An object kept from before may have turned from static to trigger or back, and pairs
        // cached under the old rules have to go.
        readd(*c.object);
    }
}

void World::rebuild(BodyEntry& b) {
    Rigidbody& r = *b.component;
    // The old body leaves the world and is destroyed before its compound and before any of its
    // shapes are rebuilt, because it points to them.
    takeOut(b);
    b.body.reset();
    b.compound.reset();
    b.dirty = false;
    b.kinematic = r.isKinematic_;
    b.detect = r.detectCollisions_;
    b.parts.clear();
    b.layers = 0;
    for (ColliderEntry* c : b.solids) {
        Vec3 scale = c->component->transform().lossyScale();
        if ((c->shapeDirty || !c->shape || scale != c->builtScale) && !buildShape(*c, scale)) continue;
        c->childIndex = -1;
        if (c->component->kind() == Collider::Kind::Mesh && !b.kinematic) {
            log::error("mesh collider of '" + c->component->name() +
                       "' cannot be part of a dynamic body; it is left out");
            continue;
        }
        // The index in parts, the childIndex and the order of children in the compound must agree:
        // colliderOf and the child updates in sync rely on it. Colliders left out above get no
        // number, so the count runs without gaps.
        c->childIndex = static_cast<int>(b.parts.size());
        b.parts.push_back(c);
        b.layers |= layers::maskOf(c->layer);
    }

    GameObject& go = r.gameObject();
    btCollisionShape* shape;
    if (b.parts.size() == 1 && &b.parts[0]->component->gameObject() == &go) {
        // One collider on the body's own object is the body's shape itself, so that it can be swept.
        shape = b.parts[0]->shape.get();
        // Bullet takes a body's origin as its centre of mass. A single collider thus puts it in
        // the collider's centre, while a compound body has it at the object's origin.
        b.fromObject = b.parts[0]->offset;
    } else {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
        for (ColliderEntry* c : b.parts) {
            c->inBody = partInBody(*c, b);
            c->inBodyFrom = {};
            b.compound->addChildShape(bt(c->inBody), c->shape.get());
        }
        shape = b.compound.get();
        b.fromObject = Vec3(0.0f);
    }

    // Mass 0 is how Bullet marks a body that nothing can push. A dynamic body without parts keeps
    // its mass but zero inertia, so it falls and does not turn.
    float mass = b.kinematic ? 0.0f : r.mass_;
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic && !b.parts.empty()) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_linearDamping = 0.0f;  // drag is ours: Bullet's damping cannot go past 1
    info.m_angularDamping = 0.0f;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyTag);
    b.body->setUserPointer(&b);
    Pose objectPose = poseOf(r.transform());
    btTransform world = bt(objectPose) * bodyFrame(b);
    b.body->setWorldTransform(world);
    // Bullet derives a kinematic body's speed from the difference between this transform and the
    // world transform. With both equal, a new body starts without a false burst of speed.
    b.body->setInterpolationWorldTransform(world);
    if (b.kinematic) {
        b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.body->setLinearVelocity(bt(r.velocity_));
        b.body->setAngularVelocity(bt(r.angularVelocity_));
        // Added after the held angular velocity, which would otherwise replace its effect. A
        // kinematic body drops the waiting impulse.
        if (r.angularImpulse_ != Vec3(0.0f)) b.body->applyTorqueImpulse(bt(r.angularImpulse_));
    }
    r.angularImpulse_ = Vec3(0.0f);
    // Must come before the body is added: adding it would give it the world's gravity unless the
    // flag set in settings() is already there.
    settings(b);
    world_->addRigidBody(b.body.get(), 1, -1);
    // All remembered poses start equal, so interpolation has no old pose to slide from and the
    // next sync sees no write by the game.
    b.written = b.previous = b.current = objectPose;
    // Makes writeBack write the new body's pose at least once, even if it falls asleep at once.
    b.asleepWritten = false;
}

void World::settings(BodyEntry& b) {
    const Rigidbody& r = *b.component;
    btRigidBody& body = *b.body;
    // Gravity is set body by body, so that one with useGravity off can have none; the flag keeps
    // Bullet from putting the world's value back.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(r.useGravity_ && !b.kinematic ? bt(physics_->gravity()) : btVector3(0, 0, 0));
    // A factor of 0 cancels motion along or about that world axis, and 1 leaves it free.
    auto factor = [&](RigidbodyConstraints axis) { return any(r.constraints_ & axis) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(factor(RigidbodyConstraints::FreezePositionX),
                                   factor(RigidbodyConstraints::FreezePositionY),
                                   factor(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(factor(RigidbodyConstraints::FreezeRotationX),
                                    factor(RigidbodyConstraints::FreezeRotationY),
                                    factor(RigidbodyConstraints::FreezeRotationZ)));
    // Stays 0 for kinematic, discrete and compound bodies, which turns the sweep off. A sphere of
    // radius 0.1 gives a threshold of 0.05 and a swept radius of 0.09.
    float radius = 0.0f;
    if (!b.kinematic && r.collisionDetection_ != CollisionDetectionMode::Discrete && !b.compound &&
        b.parts.size() == 1)
        radius = inscribedRadius(*b.parts[0]);
    // Bullet sweeps a sphere of the body's inner radius whenever a step moves it more than half that.
    body.setCcdMotionThreshold(0.5f * radius);
    body.setCcdSweptSphereRadius(0.9f * radius);
    // A sleeping body would not notice new gravity or a released axis.
    body.activate(true);
}

void World::readd(btCollisionObject& object) {
    // Taking an object out and putting it back drops its cached pairs, so each overlap is put to
    // the filter again under the present rules. One without a broadphase handle is not in the
    // world, and adding it here would put it in too early.
    if (!object.getBroadphaseHandle()) return;
    if (btRigidBody* body = btRigidBody::upcast(&object)) {
        world_->removeRigidBody(body);
        world_->addRigidBody(body, 1, -1);
    } else {
        world_->removeCollisionObject(&object);
        world_->addCollisionObject(&object, 1, -1);
    }
}

void World::takeOut(BodyEntry& b) {
    // The handle tells whether the body is in the world, so a second call does nothing. detach()
    // and a following rebuild both come through here.
    if (b.body && b.body->getBroadphaseHandle()) world_->removeRigidBody(b.body.get());
}

void World::dropObject(ColliderEntry& c) {
    if (!c.object) return;
    if (c.object->getBroadphaseHandle()) world_->removeCollisionObject(c.object.get());
    c.object.reset();
}

void World::dropBody(BodyEntry& b) {
    // The body is destroyed before the compound shape it points to.
    takeOut(b);
    b.body.reset();
    b.compound.reset();
    b.parts.clear();
}

void World::gravityChanged() {
    world_->setGravity(bt(physics_->gravity()));
    // Each body carries its own gravity, so each is updated. A marked one reads the new value when
    // it is rebuilt.
    for (auto& b : bodies_) {
        if (b->body && !b->dirty) settings(*b);
    }
}

void World::filtersChanged() {
    // Pending rebuilds are settled first, so that each object put back is a current one.
    resolve();
    for (auto& c : colliders_) {
        if (c->object) readd(*c->object);
    }
    for (auto& b : bodies_) {
        if (b->body) readd(*b->body);
    }
}

// ---- the rules ----

bool World::layersTouch(int a, int b) const {
    return (physics_->collisionMask(a) & layers::maskOf(b)) != 0;
}

BodyEntry* World::ownerOf(const btCollisionObject& object) const {
    if (ColliderEntry* c = colliderTag(object)) return c->owner;
    return bodyTag(object);
}

bool World::isTriggerObject(const btCollisionObject& object) const {
    ColliderEntry* c = colliderTag(object);
    return c && c->trigger;
}

LayerMask World::layersOf(const btCollisionObject& object) const {
    if (ColliderEntry* c = colliderTag(object)) return layers::maskOf(c->layer);
    BodyEntry* b = bodyTag(object);
    return b ? b->layers : 0;
}

bool World::objectsMayTouch(const btCollisionObject& a, const btCollisionObject& b) const {
    // The coarse test for whole Bullet objects, used by the broadphase filter and on each narrow
    // test. Things of one body do not meet, nor does anything with a body whose detection is off.
    // A trigger needs a body on at least one side, kinematic or not, while a solid pair needs a
    // dynamic one. A body counts with the layers of all its parts, so a yes here may still be
    // refused collider by collider.
    ColliderEntry* ca = colliderTag(a);
    ColliderEntry* cb = colliderTag(b);
    BodyEntry* ba = ca ? ca->owner : bodyTag(a);
    BodyEntry* bb = cb ? cb->owner : bodyTag(b);
    if ((!ca && !ba) || (!cb && !bb)) return false;
    if (ba && ba == bb) return false;
    if ((ba && !ba->detect) || (bb && !bb->detect)) return false;
    if ((ca && ca->trigger) || (cb && cb->trigger)) {
        if (!ba && !bb) return false;
    } else {
        bool dynamicA = !ca && ba && !ba->kinematic;
        bool dynamicB = !cb && bb && !bb->kinematic;
        if (!dynamicA && !dynamicB) return false;
    }
    LayerMask la = layersOf(a), lb = layersOf(b);
    while (la) {
        // Walks the set bits from the lowest up: for binary 10010 it tries layer 1, clears that
        // bit and then tries layer 4.
        int layer = std::countr_zero(la);
        if (physics_->collisionMask(layer) & lb) return true;
        la &= la - 1;
    }
    return false;
}

// The same rules for two single colliders with their own layers. gatherEvents needs it because
// objectsMayTouch answers for a body's layers taken together, and because manifolds may remain
// from before a rule changed.
bool World::collidersMayTouch(const ColliderEntry& a, const ColliderEntry& b) const {
    const BodyEntry* ba = a.owner;
    const BodyEntry* bb = b.owner;
    if (ba && ba == bb) return false;
    if ((ba && !ba->detect) || (bb && !bb->detect)) return false;
    if (a.trigger || b.trigger) {
        if (!ba && !bb) return false;
    } else if (!(ba && !ba->kinematic) && !(bb && !bb->kinematic)) {
        return false;
    }
    return layersTouch(a.layer, b.layer);
}

bool World::liveDetection(const ColliderEntry& c) {
    // Asks the component rather than the entry's copy: a callback may have switched detection off
    // a moment ago, and the entry only learns of it at the rebuild.
    return !c.owner || c.owner->component->detectCollisions_;
}

ColliderEntry* World::lookup(Handle h) const {
    // A matching slot is not enough, as it may hold a newer collider. The generation must match
    // too, and the entry must be in use.
    if (h.slot >= colliders_.size()) return nullptr;
    ColliderEntry* c = colliders_[h.slot].get();
    return c->component && c->handle.generation == h.generation ? c : nullptr;
}

ColliderEntry* World::colliderOf(const btCollisionObject& object, int childIndex,
                                 const btVector3& near) const {
    if (ColliderEntry* c = colliderTag(object)) return c;
    BodyEntry* b = bodyTag(object);
    if (!b || b->parts.empty()) return nullptr;
    // Comes before the index is looked at, because for a lone shape the index is not a number into
    // parts.
    if (b->parts.size() == 1) return b->parts[0];
    if (childIndex >= 0 && childIndex < static_cast<int>(b->parts.size()))
        return b->parts[static_cast<std::size_t>(childIndex)];
    // Sweeps and some casts do not say which child they met: take the one nearest the point.
    ColliderEntry* best = nullptr;
    float bestDistance = 0.0f;
    const btTransform& world = b->body->getWorldTransform();
    for (int i = 0; i < b->compound->getNumChildShapes(); ++i) {
        btVector3 lo, hi;
        b->compound->getChildShape(i)->getAabb(world * b->compound->getChildTransform(i), lo, hi);
        btVector3 clamped = near;
        clamped.setMax(lo);
        clamped.setMin(hi);
        // The first term is the squared distance from the point to the child's box, 0 inside it.
        // The second is tiny and decides between boxes that both contain the point: at 1 and 2
        // units from their centres they score 0.000001 and 0.000004, and the first wins.
        float d = (clamped - near).length2() + 1e-6f * (near - (lo + hi) * 0.5f).length2();
        if (!best || d < bestDistance) {
            best = b->parts[static_cast<std::size_t>(i)];
            bestDistance = d;
        }
    }
    return best;
}

// ---- the step ----

void World::syncParts(BodyEntry& b, bool look) {
    for (ColliderEntry* c : b.parts) {
        const GameObject& go = c->component->gameObject();
        // A transform's stamp moves with every change to it or above it, and the last sync read this
        // one's scale (which reads the chain above), so an unchanged stamp is an unchanged part.
        const std::uint64_t stamp = go.transform().changeStamp();
        c->changed = stamp != c->synced;
        c->synced = stamp;
        if (!c->changed && !look) continue;
        if (go.layer() != c->layer) {
            c->layer = go.layer();
            b.layers = 0;
            for (ColliderEntry* p : b.parts)
                b.layers |= layers::maskOf(p->layer);
            readd(*b.body);
        }
        if (go.transform().lossyScale() != c->builtScale) {
            c->shapeDirty = true;
            markDirty(b);
            structureDirty_ = true;
        }
    }
}

void World::sync(bool stepping, float dt) {
    resolve();
    // Bodies and parts whose transforms' stamps have not moved since the last sync are not looked at
    // again, unless something was rebuilt.
    const bool rebuilt = placementsSeen_ == ~0ull;
    // Bullet refreshes the boxes of active objects as a step begins; a cast between steps needs them now.
    auto moved = [&](btCollisionObject& object) {
        if (!stepping || !object.isActive()) world_->updateSingleAabb(&object);
    };
    // Statics and triggers watch their transforms: while none moved and no layer changed, none is looked at.
    static const std::vector<ColliderEntry*> none;
    const bool placementsChanged = placementsSeen_ != scene_->placementChanges();
    placementsSeen_ = scene_->placementChanges();
    for (ColliderEntry* c : placementsChanged ? ownObjects_ : none) {
        if (!c->object) continue;
        const GameObject& go = c->component->gameObject();
        // A collider whose transform has not changed since it was placed costs a compare.
        if (go.transform().changeStamp() == c->seen) {
            if (go.layer() != c->layer) {
                c->layer = go.layer();
                readd(*c->object);
            }
            continue;
        }
        if (go.transform().lossyScale() != c->builtScale) {
            c->shapeDirty = true;  // placed afresh below
            structureDirty_ = true;
            continue;
        }
        if (go.layer() != c->layer) {
            c->layer = go.layer();
            readd(*c->object);
        }
        Pose p = colliderPose(*c);
        c->seen = go.transform().changeStamp();
        if (!(p == c->placed)) {
            c->placed = p;
            c->object->setWorldTransform(bt(p));
            moved(*c->object);
        }
    }
    // A layer change anywhere counts as a placement change.
    const bool look = rebuilt || placementsChanged;
    for (BodyEntry* b : kinematics_)
        syncParts(*b, look);
    for (BodyEntry* b : dynamics_)
        syncParts(*b, look);
    const bool all = rebuilt || structureDirty_;
    if (structureDirty_) resolve();

    // Each body's stamp is kept as it is synced: reading a pose never changes one, and one read at a
    // sync stays as read for as long as its stamp does.
    for (BodyEntry* b : kinematics_) {
        const std::uint64_t stamp = b->component->transform().changeStamp();
        if (!all && stamp == b->synced) continue;
        b->synced = stamp;
        Pose p = poseOf(b->component->transform());
        if (p == b->written) continue;
        // Only the world pose moves: Bullet reads the kinematic velocity off the move.
        b->body->setWorldTransform(bt(p) * bodyFrame(*b));
        moved(*b->body);
        b->written = p;
    }
    for (BodyEntry* b : dynamics_) {
        btRigidBody& body = *b->body;
        Rigidbody& r = *b->component;
        const std::uint64_t stamp = r.transform().changeStamp();
        const bool unchanged = !all && stamp == b->synced;
        b->synced = stamp;
        Pose p = unchanged ? b->written : poseOf(r.transform());
        if (!(p == b->written)) {
            // The game wrote the transform: the body goes there, keeping its velocity.
            btTransform t = bt(p) * bodyFrame(*b);
            body.setWorldTransform(t);
            body.setInterpolationWorldTransform(t);
            body.activate(true);
            moved(body);
            b->written = b->current = p;
        }
        if (!stepping) continue;
        if (r.force_ != Vec3(0.0f) || r.torque_ != Vec3(0.0f)) {
            body.applyCentralForce(bt(r.force_));
            body.applyTorque(bt(r.torque_));
            body.activate(true);
            r.force_ = r.torque_ = Vec3(0.0f);
        }
        if (body.isActive() && (r.drag_ > 0.0f || r.angularDrag_ > 0.0f)) {
            body.setLinearVelocity(body.getLinearVelocity() / (1.0f + r.drag_ * dt));
            body.setAngularVelocity(body.getAngularVelocity() / (1.0f + r.angularDrag_ * dt));
        }
        b->velocityBefore = vec(body.getLinearVelocity());
        b->previous = b->current;
    }
    for (ColliderEntry* c : childParts_) {
        if (!all && !c->changed) continue;
        BodyEntry& b = *c->owner;
        const ColliderEntry::InBodyFrom from = inBodyFrom(*c, b);
        if (from.known && from == c->inBodyFrom) continue;
        c->inBodyFrom = from;
        Pose p = partInBody(*c, b);
        if (p == c->inBody) continue;
        c->inBody = p;
        b.compound->updateChildTransform(c->childIndex, bt(p), true);
        moved(*b.body);
    }
}

void World::step(float dt) {
    // The order is fixed: game changes go in, Bullet moves, transforms are written, and only then
    // do callbacks run, so that they see the objects where the step left them.
    sync(true, dt);
    // With 0 substeps Bullet makes one step of exactly dt and does no splitting or time keeping of
    // its own.
    world_->stepSimulation(dt, 0, dt);
    lastStepTime_ = scene_->engine().time();
    aabbsStale_ = true;
    writeBack();
    gatherEvents();
    dispatch();
}

void World::writeBack() {
    for (BodyEntry* b : dynamics_) {
        bool asleep = !b->body->isActive();
        if (asleep && b->asleepWritten) continue;
        b->asleepWritten = asleep;
        b->aabbStale = true;
        Pose p = pose(b->body->getWorldTransform() * bodyFrame(*b).inverse());
        Transform& t = b->component->transform();
        // A body that cannot turn keeps the transform's rotation exactly, free of Bullet's rounding.
        if (b->component->freezeRotation()) {
            t.setPosition(p.position);
        } else {
            t.setPositionAndRotation(p.position, p.rotation);
        }
    }
    // Read back only once every body has been written: a parent's write moves its children.
    for (BodyEntry* b : dynamics_)
        b->written = b->current = poseOf(b->component->transform());
}

void World::interpolate(double now) {
    resolve();
    // Time since the last step as a share of the step length: half a step later alpha is 0.5, and
    // Interpolate shows the middle between the last two poses. Extrapolate uses the elapsed time
    // itself and carries the last pose on by the velocity.
    const float elapsed = static_cast<float>(std::max(0.0, now - lastStepTime_));
    const float alpha = std::clamp(elapsed / Engine::kFixedDeltaTime, 0.0f, 1.0f);
    bool wrote = false;
    for (BodyEntry* b : dynamics_) {
        RigidbodyInterpolation mode = b->component->interpolation_;
        if (mode == RigidbodyInterpolation::None || !b->body->isActive() || b->dirty) continue;
        Pose p;
        if (mode == RigidbodyInterpolation::Interpolate) {
            p.position = lerp(b->previous.position, b->current.position, alpha);
            p.rotation = slerp(b->previous.rotation, b->current.rotation, alpha);
        } else {
            p.position = b->current.position + vec(b->body->getLinearVelocity()) * elapsed;
            Vec3 w = vec(b->body->getAngularVelocity());
            float turn = magnitude(w) * elapsed;
            // Without any turn the axis would be a division by zero, so the rotation is kept.
            p.rotation = turn > 0.0f
                             ? normalized(angleAxis(turn * kRad2Deg, w / magnitude(w)) * b->current.rotation)
                             : b->current.rotation;
        }
        Transform& t = b->component->transform();
        if (b->component->freezeRotation()) {
            t.setPosition(p.position);
        } else {
            t.setPositionAndRotation(p.position, p.rotation);
        }
        wrote = true;
    }
    if (!wrote) return;
    // The displayed pose is noted as written, so that sync does not take it for a move by the game
    // and put the body there. `current` keeps the pose from physics. The loop is separate because
    // writing a parent also moves its children.
    for (BodyEntry* b : dynamics_) {
        if (b->component->interpolation_ != RigidbodyInterpolation::None)
            b->written = poseOf(b->component->transform());
    }
}

Vec3 World::velocityOf(const BodyEntry* b) const {
    // No body means a static collider, which stands still. Dynamic bodies report the speed noted
    // before the step.
    if (!b || !b->body) return Vec3(0.0f);
    return b->kinematic ? vec(b->body->getLinearVelocity()) : b->velocityBefore;
}

void World::gatherEvents() {
    // Turns Bullet's manifolds into begin, stay and end events by comparing them with the pairs
    // known from earlier steps. Each pair found touching gets this step's stamp; those left with
    // an older one have ended. Nothing is called from here, so callbacks cannot disturb Bullet's
    // manifolds or the pair table while they are being read.
    ++stamp_;
    contacts_.clear();
    events_.clear();
    exits_.clear();
    const auto& predictive = world_->predictiveManifolds();
    predictive_.clear();
    for (int i = 0; i < predictive.size(); ++i)
        predictive_.push_back(predictive[i]);
    // Sorted by address so that each manifold can be looked up by binary search.
    std::sort(predictive_.begin(), predictive_.end());

    struct Group {
        ColliderEntry* c0;
        ColliderEntry* c1;
        int points[4];
        int count;
    };
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int n = std::min(m->getNumContacts(), 4);
        if (n == 0) continue;
        // A speculative point is a hit a fast body makes within the step, however far it started.
        const bool speculative = std::binary_search(predictive_.begin(), predictive_.end(), m);
        const btCollisionObject& o0 = *m->getBody0();
        const btCollisionObject& o1 = *m->getBody1();
        Group groups[4];
        int groupCount = 0;
        // One manifold between bodies may hold points of several colliders, so its points are
        // sorted into groups by collider pair. With at most four points there are at most four
        // groups, which the fixed arrays rely on.
        for (int p = 0; p < n; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            ColliderEntry* c0 = colliderOf(o0, pt.m_index0, pt.getPositionWorldOnA());
            ColliderEntry* c1 = colliderOf(o1, pt.m_index1, pt.getPositionWorldOnB());
            if (!c0 || !c1 || c0 == c1) continue;
            // Triggers count overlap; solid contacts allow Bullet's resting gap.
            const float reach = (c0->trigger || c1->trigger) ? 0.0f : kTouching;
            // A gap of 0.003 counts as touching between solids but not for a trigger, and a gap of
            // 0.01 counts for neither.
            if (!speculative && pt.getDistance() > reach) continue;
            Group* g = nullptr;
            for (int k = 0; k < groupCount; ++k) {
                if (groups[k].c0 == c0 && groups[k].c1 == c1) g = &groups[k];
            }
            if (!g) {
                g = &groups[groupCount++];
                *g = {c0, c1, {}, 0};
            }
            g->points[g->count++] = p;
        }
        for (int k = 0; k < groupCount; ++k) {
            const Group& g = groups[k];
            if (!collidersMayTouch(*g.c0, *g.c1)) continue;
            // The side with the smaller handle becomes a, so a pair has the same key whichever way
            // round Bullet lists it. The normal below is flipped to match.
            const bool swapped = g.c1->handle.packed() < g.c0->handle.packed();
            ColliderEntry* a = swapped ? g.c1 : g.c0;
            ColliderEntry* b = swapped ? g.c0 : g.c1;
            const bool trigger = a->trigger || b->trigger;
            const PairKey key{a->handle.packed(), b->handle.packed()};
            auto [it, inserted] = pairs_.try_emplace(key);
            Pair& pair = it->second;
            if (!inserted && pair.stamp == stamp_) continue;  // also in another manifold this step
            Rigidbody* bodyA = a->owner ? a->owner->component : nullptr;
            Rigidbody* bodyB = b->owner ? b->owner->component : nullptr;
            if (!inserted &&
                (pair.trigger != trigger || pair.bodyA.get() != bodyA || pair.bodyB.get() != bodyB)) {
                // It turned from trigger to solid or back, or a side joined another body: the old pair ends.
                exits_.push_back(pair);
                inserted = true;
            }
            if (inserted) {
                pair = Pair{a->handle,
                            b->handle,
                            Ref<Collider>(a->component),
                            Ref<Collider>(b->component),
                            Ref<Rigidbody>(bodyA),
                            Ref<Rigidbody>(bodyB)};
                pair.trigger = trigger;
            }
            pair.stamp = stamp_;
            // Triggers report only entering and leaving, so an overlap that goes on produces no
            // event and needs no contact points.
            if (trigger) {
                if (inserted)
                    events_.push_back({EventKind::TriggerEnter, a->handle, b->handle, 0, 0, Vec3(0.0f)});
                continue;
            }
            // The event points into the shared contact list: its first index is the list's size
            // now, before its own points are added.
            Event e{inserted ? EventKind::Enter : EventKind::Stay,
                    a->handle,
                    b->handle,
                    static_cast<std::uint32_t>(contacts_.size()),
                    static_cast<std::uint32_t>(g.count),
                    velocityOf(a->owner) - velocityOf(b->owner)};
            for (int q = 0; q < g.count; ++q) {
                const btManifoldPoint& pt = m->getContactPoint(g.points[q]);
                // Bullet's normal points from body 1 towards body 0.
                Vec3 normal = vec(pt.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
                // A normal contact is reported midway between the two surfaces. A speculative one
                // was found while the shapes were still apart, so the point on the second body is
                // used and the separation is given as 0.
                Vec3 point = speculative
                                 ? vec(pt.getPositionWorldOnB())
                                 : (vec(pt.getPositionWorldOnA()) + vec(pt.getPositionWorldOnB())) * 0.5f;
                contacts_.push_back({point, normal, speculative ? 0.0f : pt.getDistance()});
            }
            events_.push_back(e);
        }
    }
    // Whatever was not stamped in this step no longer touches, including pairs whose colliders
    // have been removed or whose layers now ignore each other.
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.stamp != stamp_) {
            exits_.push_back(std::move(it->second));
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    // Ordered by handles, so that the order of the exit calls does not depend on how the table is
    // walked.
    std::sort(exits_.begin(), exits_.end(), [](const Pair& x, const Pair& y) {
        return x.a.packed() != y.a.packed() ? x.a.packed() < y.a.packed() : x.b.packed() < y.b.packed();
    });
}

// Calls game code from the lists gathered before. Any callback may remove, disable or destroy
// things, so events hold handles and each is looked up again just before use.
void World::dispatch() {
    // Ends first, so that leaving one volume and entering the next in a step reads in that order.
    for (const Pair& p : exits_) {
        deliverExit(p, true);
        deliverExit(p, false);
    }
    exits_.clear();
    for (const Event& e : events_) {
        ColliderEntry* a = lookup(e.a);
        ColliderEntry* b = lookup(e.b);
        const bool live = a && b && liveDetection(*a) && liveDetection(*b);
        // Each side is told separately, and deliver() checks both handles again because the first
        // side's callback may have removed either collider.
        const bool toA = live && deliver(e, true);
        const bool toB = live && deliver(e, false);
        if (e.kind != EventKind::Enter && e.kind != EventKind::TriggerEnter) continue;
        // A callback may have taken a side away before it heard; a beginning nobody heard is no pair.
        auto it = pairs_.find(PairKey{e.a.packed(), e.b.packed()});
        if (it == pairs_.end()) continue;
        // Only a side that heard the beginning will hear the end. If neither did, the pair is
        // forgotten, and should they still touch in the next step it begins anew.
        if (!toA && !toB) {
            pairs_.erase(it);
        } else {
            it->second.heardA = toA;
            it->second.heardB = toB;
        }
    }
}

bool World::deliver(const Event& e, bool toFirst) {
    // Tells one side about the other: first the collider's own object, then the object of its
    // body. The result says whether the callbacks were reached, which dispatch() remembers for the
    // exit.
    ColliderEntry* self = lookup(toFirst ? e.a : e.b);
    ColliderEntry* other = lookup(toFirst ? e.b : e.a);
    if (!self || !other) return false;
    GameObject& own = self->component->gameObject();
    GameObject* bodyObject = self->owner ? &self->owner->component->gameObject() : nullptr;
    // A collider on the body's own object would otherwise be reported to the same components
    // twice.
    if (bodyObject == &own) bodyObject = nullptr;
    if (e.kind == EventKind::TriggerEnter) {
        Collider& with = *other->component;
        CollisionDispatch::trigger(own, true, with);
        if (bodyObject) CollisionDispatch::trigger(*bodyObject, true, with);
        return true;
    }
    Collision c;
    c.collider = other->component;
    c.gameObject = &other->component->gameObject();
    c.rigidbody = other->owner ? other->owner->component : nullptr;
    c.thisCollider = self->component;
    // The stored velocity is a's minus b's, so the second side gets it negated; its normals are
    // turned round in the same way.
    c.relativeVelocity = toFirst ? e.relativeVelocity : -e.relativeVelocity;
    // One buffer serves all calls and the span handed out points into it, so a callback that wants
    // to keep the contacts has to copy them.
    scratch_.clear();
    for (std::uint32_t i = 0; i < e.contactCount; ++i) {
        const Contact& k = contacts_[e.firstContact + i];
        scratch_.push_back(
            {k.point, toFirst ? k.normal : -k.normal, k.separation, c.thisCollider, c.collider});
    }
    c.contacts = scratch_;
    auto call = e.kind == EventKind::Enter ? CollisionDispatch::Call::Enter : CollisionDispatch::Call::Stay;
    CollisionDispatch::collision(own, call, c);
    if (bodyObject) CollisionDispatch::collision(*bodyObject, call, c);
    return true;
}

void World::deliverExit(const Pair& p, bool toFirst) {
    // The side that left the world or stopped detecting hears nothing; the other still learns the
    // contact is over, as long as the collider it touched exists.
    ColliderEntry* self = lookup(toFirst ? p.a : p.b);
    // Taken from the pair's reference and not by handle: the other collider may have been
    // disabled, which ends its entry, and can still be named as long as it exists.
    Collider* other = (toFirst ? p.colliderB : p.colliderA).get();
    Rigidbody* body = (toFirst ? p.bodyA : p.bodyB).get();
    // All of these must hold: this side heard the beginning, is still in the world and detects,
    // and the other collider exists. The body is the one the pair began with, even if the collider
    // has since moved to another.
    if (!(toFirst ? p.heardA : p.heardB) || !self || !other || (body && !body->detectCollisions_)) return;
    GameObject& own = self->component->gameObject();
    GameObject* bodyObject = body ? &body->gameObject() : nullptr;
    if (bodyObject == &own) bodyObject = nullptr;
    if (p.trigger) {
        CollisionDispatch::trigger(own, false, *other);
        if (bodyObject) CollisionDispatch::trigger(*bodyObject, false, *other);
        return;
    }
    // The contacts stay empty and the relative velocity zero, as nothing touches any more.
    Collision c;
    c.collider = other;
    c.gameObject = &other->gameObject();
    c.rigidbody = (toFirst ? p.bodyB : p.bodyA).get();
    c.thisCollider = self->component;
    CollisionDispatch::collision(own, CollisionDispatch::Call::Exit, c);
    if (bodyObject) CollisionDispatch::collision(*bodyObject, CollisionDispatch::Call::Exit, c);
}

// ---- casts ----

namespace {

// Collects the nearest hit that passes the mask and the trigger choice. Bullet first asks
// needsCollision for whole objects, where a body passes if any part's layer is in the mask;
// addSingleResult then judges the collider actually hit.
struct ClosestHit final : btCollisionWorld::RayResultCallback {
    ClosestHit(const World& w, const btVector3& f, const btVector3& t, LayerMask m, bool trig)
        : world(w), from(f), to(t), mask(m), triggers(trig) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!triggers && world.isTriggerObject(object)) return false;
        return (world.layersOf(object) & mask) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* c = world.colliderOf(*r.m_collisionObject, child, from.lerp(to, r.m_hitFraction));
        // A refused hit returns the old fraction, so the ray is not shortened and can still find
        // what lies behind, such as another part of the same body on a layer in the mask.
        if (!c || !layers::contains(mask, c->layer) || (c->trigger && !triggers)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        // Some of Bullet's tests give the normal in the object's own axes, which then has to be
        // turned into the world's.
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    const World& world;
    btVector3 from, to;
    LayerMask mask;
    bool triggers;
    ColliderEntry* hit = nullptr;
    btVector3 normal{0, 0, 0};
};

}  // namespace

std::optional<RaycastHit> World::raycast(Vec3 from, Vec3 to, LayerMask mask, bool triggers) {
    sync(false, 0.0f);
    if (aabbsStale_) {
        // After a step Bullet's boxes still hold the poses from before it: those of the bodies it moved
        // are brought up to date, once, when a cast first looks for their layers.
        bool stale = false;
        for (BodyEntry* b : dynamics_) {
            if (!b->aabbStale) continue;
            if ((b->layers & mask) == 0) {
                stale = true;
                continue;
            }
            world_->updateSingleAabb(b->body.get());
            b->aabbStale = false;
        }
        aabbsStale_ = stale;
    }
    ClosestHit result(*this, bt(from), bt(to), mask, triggers);
    world_->rayTest(result.from, result.to, result);
    if (!result.hit) return std::nullopt;
    RaycastHit hit;
    hit.point = vec(result.from.lerp(result.to, result.m_closestHitFraction));
    hit.normal = normalized(vec(result.normal));
    hit.distance = result.m_closestHitFraction * distance(from, to);
    hit.collider = result.hit->component;
    hit.rigidbody = result.hit->owner ? result.hit->owner->component : nullptr;
    return hit;
}

}  // namespace engine::detail
