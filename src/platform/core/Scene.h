#pragma once
// A scene owns its objects and runs their components' lifecycle.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/GameObject.h"

namespace engine {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return *engine_; }

    GameObject& createObject(std::string name, Transform* parent = nullptr);

    // First active object with this exact name, depth-first from the roots in order. A name with '/'
    // is a path: "A/B" is the child B of an active object A, "/A/B" anchors A at the root.
    GameObject* find(std::string_view nameOrPath) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        for (Transform* root : roots_) {
            found = root->gameObject().getComponentInChildren<T>(includeInactive);
            if (found) break;
        }
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Transform* root : roots_) {
            for (T* t : root->gameObject().getComponentsInChildren<T>(includeInactive))
                out.push_back(t);
        }
        return out;
    }

    // The live components of a listed kind, in the order findObjectsOfType would find them (depth-first
    // from the roots, components in the order they were added), without walking the scene. A kind is
    // listed by declaring `using ListedAs = Kind;` (cameras, sound sources, what the renderer draws); a
    // component is in the list while it is active and enabled: from just before its onEnable to just
    // before its onDisable.
    template <class T>
    std::vector<T*> live() const {
        static_assert(std::is_same_v<typename T::ListedAs, T>,
                      "live() takes a kind that is listed as itself");
        std::vector<T*> out;
        const std::vector<Behaviour*>& members = liveMembers(detail::listId<T>());
        out.reserve(members.size());
        for (Behaviour* b : members)
            out.push_back(static_cast<T*>(b));
        return out;
    }

    const std::vector<Transform*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }
    // Grows whenever an object changes parent, so that systems caching who-is-under-whom know to look again.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    // Grows whenever a watched transform (Transform::watch) moves, or any object changes layer.
    std::uint64_t placementChanges() const { return placementChanges_; }

    // While a batch is open, components added to active objects wait for creation until the outermost
    // batch closes, so that a whole scene or prefab exists before any of its components is created.
    void beginBatch() { ++batchDepth_; }
    void endBatch();
    class Batch {
    public:
        explicit Batch(Scene& scene) : scene_(scene) { scene_.beginBatch(); }
        ~Batch() { scene_.endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Scene& scene_;
    };

    // ---- engine side ----
    void flushStarts();
    void fixedUpdate() { tick(detail::kFixedTick, &Behaviour::fixedUpdate, "fixedUpdate"); }
    void update() { tick(detail::kFrameTick, &Behaviour::update, "update"); }
    void lateUpdate() { tick(detail::kLateTick, &Behaviour::lateUpdate, "lateUpdate"); }
    void applicationPause(bool paused);
    void applicationFocus(bool focused);
    void queueDestroy(GameObject& object, double due);
    void queueDestroy(Component& component, double due);
    // Removes what was destroyed (and whose delay is over), then compacts the tick list.
    void processDestroys(double now);
    void destroyAll();

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;
    using Callback = void (Behaviour::*)();

    // Every behaviour, in the order they were added (for broadcasts), and the same order again for each
    // tick, less those whose class has no such tick of its own (Behaviour::withoutTick).
    struct TickList {
        std::vector<Behaviour*> members;  // a removed one leaves a null until compaction
        bool holes = false;
    };
    void registerBehaviour(Behaviour& b);
    void forgetBehaviour(Behaviour& b);
    void dropTick(Behaviour& b, std::size_t list);
    void refreshLive(Behaviour& b);
    void refreshActive(GameObject& go);
    void tick(std::size_t list, Callback callback, const char* what);
    void destroyObjectNow(GameObject& go);
    void destroyComponentNow(Component& c);
    bool retire(Behaviour& b);            // onDisable and onDestroy as due; true when it called either
    void release(GameObject& go);         // frees one object; its children must be gone already
    void releaseSubtree(GameObject& go);  // frees the object and its descendants, no callbacks
    void broadcast(void (Behaviour::*callback)(bool), bool value, const char* what);
    void attachRoot(Transform& t);
    void detachRoot(Transform& t);
    void hierarchyChanged() {
        ++hierarchyVersion_;
        ++orderVersion_;
    }
    void orderChanged() { ++orderVersion_; }
    void placementChanged() { ++placementChanges_; }

    struct LiveList {
        std::vector<Behaviour*> members;  // a removed member leaves a null until the next read
        bool holes = false;
        bool sorted = true;
        std::uint64_t orderSeen = 0;
    };
    void list(Behaviour& b);
    void unlist(Behaviour& b);
    const std::vector<Behaviour*>& liveMembers(int listId) const;
    void numberObjects() const;

    Engine* engine_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::array<TickList, detail::kTickLists> ticks_;
    std::uint64_t hierarchyVersion_ = 0;
    std::uint64_t orderVersion_ = 1;  // grows whenever the depth-first order of the objects may change
    std::uint64_t placementChanges_ = 0;
    mutable std::uint64_t numberedVersion_ = 0;
    mutable std::vector<LiveList> lists_;  // by list id
    mutable std::vector<Transform*> walk_;
    std::vector<Ref<Behaviour>> pendingCreation_;
    std::vector<Ref<Behaviour>> pendingStart_;
    int batchDepth_ = 0;

    struct PendingDestroy {
        double due;
        Ref<GameObject> object;
        Ref<Component> component;
    };
    std::vector<PendingDestroy> destroyQueue_;
};

// Runs one lifecycle callback of a component, turning an escaping exception into an error line so
// that one faulty component cannot stop the loop.
void guardedCall(Behaviour& b, const char* what, const std::function<void()>& call);

}  // namespace engine
