#pragma once
// Engine side of the physics: the Bullet world of one scene and the books that tie its objects to
// colliders and bodies. Only platform/physics includes this. It names Bullet's classes without bringing
// Bullet in; the sources that use them include Bullet themselves.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/physics/Physics.h"

class btBroadphaseInterface;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btDefaultCollisionConfiguration;
class btPersistentManifold;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btTriangleIndexVertexArray;
class btOptimizedBvh;
class btVector3;
struct btOverlapFilterCallback;

namespace engine::detail {

struct Pose {
    Vec3 position{0.0f};
    Quat rotation = identityQuat();
    friend bool operator==(const Pose&, const Pose&) = default;
};

// Starts building a large mesh's collision tree at unit scale on a thread of its own, for the world that
// takes the mesh later (a floor is made with its scene and enters the world when the scene starts).
void prefetchMeshTree(const CollisionMesh& mesh);

// Names a collider entry for as long as it lives; a freed slot comes back with a new generation, so a
// stale handle finds nothing.
struct Handle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    std::uint64_t packed() const { return (static_cast<std::uint64_t>(slot) << 32) | generation; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

class World;
class DynamicsWorld;
class Dispatcher;
struct BodyEntry;

struct ColliderEntry {
    ColliderEntry();
    ~ColliderEntry();  // where Bullet's classes are whole
    World* world = nullptr;
    Handle handle;
    Collider* component = nullptr;  // null while the slot is free
    BodyEntry* owner = nullptr;     // the body it is part of (or, for a trigger, rides with)
    bool trigger = false;           // as placed
    bool shapeDirty = true;
    bool placementDirty = true;  // its own Bullet object must be made, dropped or filtered again
    std::uint64_t synced = 0;    // its transform's stamp at the last sync, as a part of a body
    bool changed = true;         // that stamp moved in this sync
    int layer = 0;
    Vec3 builtScale{0.0f};
    Vec3 offset{0.0f};  // the scaled centre, in the object's axes
    // A mesh's collision tree, shared with every mesh of the same triangles (made before `shape`, so it
    // outlives the shape that reads it).
    std::shared_ptr<const btOptimizedBvh> meshTree;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
    std::vector<btVector3> meshVertices;  // Bullet's own, as the mesh shape reads them
    std::vector<int> meshIndices;
    // Static colliders and triggers are Bullet objects of their own; the solid parts of a body live in
    // the body's shape.
    std::unique_ptr<btCollisionObject> object;
    Pose placed;             // the world pose `object` was last given
    std::uint64_t seen = 0;  // the transform's change stamp when `placed` was read off it
    int childIndex = -1;     // in the owner's compound
    Pose inBody;             // pose in the owner's frame, for a part on an object below the body's
    // What `inBody` was worked out from, for a part right under its body's object with no shear above
    // it: while the part's local pose, its centre and the body's scale stay as they were, so does its
    // pose in the body, however the body moves.
    struct InBodyFrom {
        bool known = false;
        Vec3 position{0.0f};
        Quat rotation = identityQuat();
        Vec3 offset{0.0f};
        Vec3 bodyScale{0.0f};
        friend bool operator==(const InBodyFrom&, const InBodyFrom&) = default;
    } inBodyFrom;
};

struct BodyEntry {
    BodyEntry();
    ~BodyEntry();
    World* world = nullptr;
    Rigidbody* component = nullptr;
    std::vector<ColliderEntry*> solids;    // colliders that make up the body, in slot order
    std::vector<ColliderEntry*> triggers;  // trigger colliders that ride with it
    std::vector<ColliderEntry*> parts;     // the solids actually in its shape, in child order
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    Vec3 fromObject{0.0f};  // the body's frame in its object's: the same axes, moved by this much
    // Something changed that needs the Bullet body made again; until then the component holds the
    // body's motion.
    bool dirty = true;
    bool kinematic = false;  // as built
    bool detect = true;      // as built
    LayerMask layers = 0;    // of its parts
    int depth = 0;
    Pose written;            // the transform pose that matches the body
    Pose previous, current;  // the object's pose before and after the last step
    bool asleepWritten = false;
    bool aabbStale = false;    // moved by the last step; Bullet's box still holds the pose before it
    std::uint64_t synced = 0;  // its transform's stamp at the last sync
    Vec3 velocityBefore{0.0f};
};

class World {
public:
    World(Physics& physics, Scene& scene);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world a component of this scene belongs in, if the scene's engine has physics.
    static World* of(const Component& component);
    Scene& scene() const { return *scene_; }

    // Colliders and bodies that were live before the physics came.
    void adoptExisting();
    void add(Collider& collider);
    void remove(Collider& collider);
    void shapeChanged(Collider& collider);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    // A change the Bullet body must be made again for (mass, kinematic, detection).
    void rebuildLater(Rigidbody& body);
    // A change Bullet takes as it is (gravity, constraints, continuous detection).
    void applySettings(Rigidbody& body);
    Rigidbody* attachedBody(const Collider& collider);
    // The body as physics holds it, when it is built and current.
    btRigidBody* liveBody(const Rigidbody& body) const;
    Pose bodyPose(const Rigidbody& body) const;

    void step(float dt);
    void interpolate(double now);
    std::optional<RaycastHit> raycast(Vec3 from, Vec3 to, LayerMask mask, bool triggers);
    void gravityChanged();
    void filtersChanged();

    // The rules of who touches whom, for Bullet's filters and for the events.
    bool objectsMayTouch(const btCollisionObject& a, const btCollisionObject& b) const;
    bool collidersMayTouch(const ColliderEntry& a, const ColliderEntry& b) const;
    bool layersTouch(int a, int b) const;
    ColliderEntry* colliderOf(const btCollisionObject& object, int childIndex, const btVector3& near) const;
    bool isTriggerObject(const btCollisionObject& object) const;
    LayerMask layersOf(const btCollisionObject& object) const;

private:
    enum class EventKind : std::uint8_t { Enter, Stay, Exit, TriggerEnter, TriggerExit };
    struct Contact {
        Vec3 point, normal;  // the normal points towards the pair's first collider
        float separation;
    };
    struct Event {
        EventKind kind;
        Handle a, b;
        std::uint32_t firstContact, contactCount;
        Vec3 relativeVelocity;  // the first collider's minus the second's
    };
    struct PairKey {
        std::uint64_t a, b;
        friend bool operator==(const PairKey&, const PairKey&) = default;
    };
    struct PairHash {
        // Generations are nearly always small, so the bits are stirred well (splitmix64's finish).
        std::size_t operator()(const PairKey& k) const {
            std::uint64_t x = k.a * 0x9E3779B97F4A7C15ull + (k.b << 1 | k.b >> 63);
            x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
            x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
            return static_cast<std::size_t>(x ^ (x >> 31));
        }
    };
    // A pair in touch, with the bodies its sides belonged to when it began. The references let a pair
    // end well after a side has left the world, and end it for those who heard it begin: only a side
    // that heard the beginning hears the end, and a side that changes body starts a new pair.
    struct Pair {
        Handle a, b;
        Ref<Collider> colliderA, colliderB;
        Ref<Rigidbody> bodyA, bodyB;
        std::uint64_t stamp = 0;
        bool trigger = false;
        bool heardA = false, heardB = false;
    };

    ColliderEntry* lookup(Handle h) const;
    BodyEntry* ownerOf(const btCollisionObject& object) const;
    BodyEntry* findOwner(const Collider& collider) const;
    static bool liveDetection(const ColliderEntry& c);
    Vec3 velocityOf(const BodyEntry* b) const;

    void resolve();
    void sync(bool stepping, float dt);
    // `look`: whatever the stamps say (a rebuild, or a layer changed somewhere).
    void syncParts(BodyEntry& b, bool look);
    void writeBack();
    void gatherEvents();
    void dispatch();
    bool deliver(const Event& event, bool toFirst);
    void deliverExit(const Pair& pair, bool toFirst);

    void attach(ColliderEntry& c, BodyEntry* owner, bool trigger);
    void detach(ColliderEntry& c);
    void markDirty(BodyEntry& b);
    bool buildShape(ColliderEntry& c, Vec3 scale);
    void place(ColliderEntry& c);
    void rebuild(BodyEntry& b);
    void settings(BodyEntry& b);
    void readd(btCollisionObject& object);
    void takeOut(BodyEntry& b);
    void dropObject(ColliderEntry& c);
    void dropBody(BodyEntry& b);
    Pose colliderPose(const ColliderEntry& c) const;
    Pose partInBody(const ColliderEntry& c, const BodyEntry& b) const;
    ColliderEntry::InBodyFrom inBodyFrom(const ColliderEntry& c, const BodyEntry& b) const;

    Physics* physics_;
    Scene* scene_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<DynamicsWorld> world_;

    std::vector<std::unique_ptr<ColliderEntry>> colliders_;  // by slot
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::unique_ptr<BodyEntry>> bodies_;

    bool structureDirty_ = true;
    std::uint64_t hierarchySeen_ = ~0ull;
    bool aabbsStale_ = false;
    std::uint64_t placementsSeen_ =
        ~0ull;  // the scene's placementChanges() when the statics were last synced
    std::vector<ColliderEntry*> ownObjects_;  // statics and triggers
    std::vector<ColliderEntry*> childParts_;  // body parts on objects below the body's
    std::vector<BodyEntry*> dynamics_;        // parents before children
    std::vector<BodyEntry*> kinematics_;

    std::unordered_map<PairKey, Pair, PairHash> pairs_;
    std::uint64_t stamp_ = 0;
    std::vector<Contact> contacts_;
    std::vector<Event> events_;
    std::vector<Pair> exits_;
    std::vector<const btPersistentManifold*> predictive_;
    std::vector<ContactPoint> scratch_;
    double lastStepTime_ = 0.0;
};

}  // namespace engine::detail
