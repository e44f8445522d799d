#pragma once
// A scene owns its objects and runs their components' lifecycle.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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

    const std::vector<Transform*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }
    // Grows whenever an object changes parent, so that systems caching who-is-under-whom know to look again.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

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
    void fixedUpdate() { tick(&Behaviour::fixedUpdate, "fixedUpdate"); }
    void update() { tick(&Behaviour::update, "update"); }
    void lateUpdate() { tick(&Behaviour::lateUpdate, "lateUpdate"); }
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

    void registerBehaviour(Behaviour& b);
    void refreshLive(Behaviour& b);
    void refreshActive(GameObject& go);
    void tick(Callback callback, const char* what);
    void destroyObjectNow(GameObject& go);
    void destroyComponentNow(Component& c);
    bool retire(Behaviour& b);            // onDisable and onDestroy as due; true when it called either
    void release(GameObject& go);         // frees one object; its children must be gone already
    void releaseSubtree(GameObject& go);  // frees the object and its descendants, no callbacks
    void broadcast(void (Behaviour::*callback)(bool), bool value, const char* what);
    void attachRoot(Transform& t);
    void detachRoot(Transform& t);

    Engine* engine_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Behaviour*> behaviours_;  // tick order; destroyed ones leave a null until compaction
    bool behavioursHaveHoles_ = false;
    std::uint64_t hierarchyVersion_ = 0;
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
