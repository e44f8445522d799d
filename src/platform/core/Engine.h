#pragma once
// The loop: physics steps, frame ticks, deferred calls, routines, late ticks, rendering, destruction
// and scene switches, in that order, every frame. Systems (physics, input, rendering, audio) plug in.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace engine {

// An engine service that the loop drives. Every hook is optional. A system outlives the engine it is
// added to, or removes itself first.
class System {
public:
    virtual ~System() = default;
    virtual void frameStarting() {}          // a frame begins: game time is still the last frame's
    virtual void sceneStarting(Scene&) {}    // a fresh scene exists and is about to be built
    virtual void sceneEnding(Scene&) {}      // the scene is about to be torn down (also when the engine goes)
    virtual void physicsStep(float) {}       // after every fixedUpdate of the step
    virtual void sampleInput() {}            // before the frame ticks
    virtual void render() {}                 // after the late ticks
    virtual void engineEnding() {}           // the engine is going: forget it, do not call it again
    virtual void applicationPaused(bool) {}  // after the scene heard it
    virtual void applicationFocused(bool) {}  // after the scene heard it
};

class SceneRegistry {
public:
    using Builder = std::function<void(Scene&)>;
    struct Entry {
        std::string name;
        int buildIndex;
        Builder build;
    };
    // Refuses (with an error line) a name or index registered twice.
    bool add(std::string name, int buildIndex, Builder build);
    const Entry* find(std::string_view name) const;
    const Entry* find(int buildIndex) const;
    std::vector<std::string> names() const;  // in build-index order

private:
    std::map<int, Entry> entries_;
};

class Engine {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 0.3333f;

    // Whether game time `now` has reached `due`. Float steps summed in double drift by far less than
    // the tolerance; without it a 0.02 s frame could miss its physics step or a wait its frame.
    static bool reached(double now, double due) { return now + 1e-7 >= due; }

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine game code talks to through the free functions below; the last one constructed.
    static Engine* current();

    SceneRegistry& scenes() { return registry_; }
    Scene& scene() { return *scene_; }

    // Tears down the current scene and builds the named one at once. Inside a frame, or while a scene
    // is being built, it becomes a request for the end of the frame. False (with an error line) for an
    // unknown scene.
    bool loadSceneNow(std::string_view name);
    bool loadSceneNow(int buildIndex);
    // Loads at the end of the current frame. The last request of a frame wins.
    bool requestLoad(std::string_view name);
    bool requestLoad(int buildIndex);

    // One frame of `dt` seconds (clamped to kMaximumDeltaTime).
    void frame(float dt);

    double time() const { return inFixedStep_ ? fixedTime() : time_; }
    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFrame() const { return inFrame_; }

    void addSystem(System& system);
    void removeSystem(System& system);

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // The application went to the background (paused) or lost focus; every component hears of it.
    void setApplicationPaused(bool paused);
    void setApplicationFocus(bool focused);

    RoutineScheduler& routines() { return routines_; }

    // ---- deferred calls ----
    void scheduleCall(Behaviour& owner, detail::MethodKey key, std::function<void()> call, float delay);
    void cancelCalls(const Behaviour& owner, const detail::MethodKey* key);
    bool hasCalls(const Behaviour& owner, const detail::MethodKey* key) const;

private:
    double fixedTime() const { return static_cast<double>(fixedSteps_) * kFixedStep; }
    bool load(const SceneRegistry::Entry& entry);
    void runDeferredCalls();
    static constexpr double kFixedStep = static_cast<double>(kFixedDeltaTime);

    SceneRegistry registry_;
    std::unique_ptr<Scene> scene_;
    std::vector<System*> systems_;
    RoutineScheduler routines_;
    std::optional<std::variant<std::string, int>> pendingLoad_;

    double time_ = 0.0;
    float deltaTime_ = 0.0f;
    std::uint64_t fixedSteps_ = 0;
    std::uint64_t frameCount_ = 0;
    bool inFrame_ = false;
    bool inFixedStep_ = false;
    bool loading_ = false;
    bool quitRequested_ = false;

    struct DeferredCall {
        double due;
        std::uint64_t order;
        Ref<Behaviour> owner;
        detail::MethodKey key;
        std::function<void()> call;
    };
    std::vector<DeferredCall> deferred_;  // kept sorted by (due, order)
    std::uint64_t deferredOrder_ = 0;
    Engine* previous_ = nullptr;
};

// ---- what game code calls ----

// Game time in seconds; inside a physics step, that step's time.
float time();
// The frame's time step; inside a physics step, the physics step.
float deltaTime();
float fixedDeltaTime();
std::uint64_t frameCount();

Scene& activeScene();
bool loadScene(std::string_view name);  // at the end of the frame
bool loadScene(int buildIndex);

GameObject& createObject(std::string name, Transform* parent = nullptr);
GameObject* find(std::string_view nameOrPath);
template <class T>
T* findObjectOfType(bool includeInactive = false) {
    return activeScene().findObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive = false) {
    return activeScene().findObjectsOfType<T>(includeInactive);
}

// Removes the object (with its children) or the component at the end of this frame, or at the end of
// the first frame `delay` seconds from now. Null is ignored.
void destroy(GameObject* object, float delay = 0.0f);
void destroy(Component* component, float delay = 0.0f);
template <class T>
void destroy(const Ref<T>& target, float delay = 0.0f) {
    destroy(target.get(), delay);
}

}  // namespace engine
