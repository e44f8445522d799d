/*
 * Advances the game frame by frame and swaps its scenes. A frame adds its time step to the game
 * clock, catches physics up in fixed steps and ticks the scene, then runs due deferred calls and
 * routines before the late ticks. A scene change asked for during a frame is stored in
 * pendingLoad_ and carried out once the frame has closed, so running callbacks keep their scene.
 * The free functions at the end reach the engine through g_current, which the constructor sets and
 * the destructor hands back.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}  // namespace

bool SceneRegistry::add(std::string name, int buildIndex, Builder build) {
    if (name.empty() || !build) {
        log::error("a scene needs a name and a builder");
        return false;
    }
    if (find(name) || entries_.count(buildIndex)) {
        log::error("scene '" + name + "' (build index " + std::to_string(buildIndex) +
                   ") clashes with one registered before; kept the first");
        return false;
    }
    entries_.emplace(buildIndex, Entry{std::move(name), buildIndex, std::move(build)});
    return true;
}

const SceneRegistry::Entry* SceneRegistry::find(std::string_view name) const {
    // The map is keyed by build index, so a name needs a walk; add keeps names unique, so the
    // first match will do.
    for (const auto& [index, entry] : entries_) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

const SceneRegistry::Entry* SceneRegistry::find(int buildIndex) const {
    auto it = entries_.find(buildIndex);
    return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [index, entry] : entries_)
        out.push_back(entry.name);
    return out;
}

// previous_ keeps the engine that was current, so one built while another lives takes over and
// hands back when it goes.
Engine::Engine() : scene_(std::make_unique<Scene>(*this, "", -1)), previous_(g_current) {
    g_current = this;
}

Engine::~Engine() {
    for (System* s : systems_)
        s->sceneEnding(*scene_);
    scene_->destroyAll();
    deferred_.clear();
    const std::vector<System*> systems = systems_;
    // Emptied before the hooks run, so a removeSystem call from engineEnding finds nothing to
    // erase and the loop walks its copy undisturbed.
    systems_.clear();
    for (System* s : systems)
        s->engineEnding();
    if (g_current == this) g_current = previous_;
}

Engine* Engine::current() {
    return g_current;
}

void Engine::addSystem(System& system) {
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void Engine::removeSystem(System& system) {
    std::erase(systems_, &system);
}

bool Engine::loadSceneNow(std::string_view name) {
    if (inFrame_ || loading_) return requestLoad(name);
    const SceneRegistry::Entry* entry = registry_.find(name);
    if (!entry) {
        log::error("no scene named '" + std::string(name) + "'");
        return false;
    }
    return load(*entry);
}

bool Engine::loadSceneNow(int buildIndex) {
    if (inFrame_ || loading_) return requestLoad(buildIndex);
    const SceneRegistry::Entry* entry = registry_.find(buildIndex);
    if (!entry) {
        log::error("no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    return load(*entry);
}

bool Engine::requestLoad(std::string_view name) {
    if (!registry_.find(name)) {
        log::error("no scene named '" + std::string(name) + "'");
        return false;
    }
    pendingLoad_ = std::string(name);
    return true;
}

bool Engine::requestLoad(int buildIndex) {
    if (!registry_.find(buildIndex)) {
        log::error("no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    pendingLoad_ = buildIndex;
    return true;
}

bool Engine::load(const SceneRegistry::Entry& entry) {
    // A load that goes ahead drops any earlier request, which would otherwise replace the new
    // scene at the end of the next frame.
    pendingLoad_.reset();
    for (System* s : systems_)
        s->sceneEnding(*scene_);
    scene_->destroyAll();
    std::erase_if(deferred_, [](const DeferredCall& c) { return !c.owner; });
    scene_ = std::make_unique<Scene>(*this, entry.name, entry.buildIndex);
    for (System* s : systems_)
        s->sceneStarting(*scene_);
    // A load asked for while this one builds waits for the end of the next frame.
    loading_ = true;
    {
        // The inner block ends the batch while loading_ is still set, so a loadSceneNow call made
        // as the batch closes also becomes a request.
        Scene::Batch batch(*scene_);
        try {
            entry.build(*scene_);
        } catch (const std::exception& e) {
            // A failed build is only logged: whatever was built so far stays as the current scene,
            // and load still returns true.
            log::error("building scene '" + entry.name + "' failed: " + e.what());
        } catch (...) {
            log::error("building scene '" + entry.name + "' failed");
        }
    }
    loading_ = false;
    return true;
}

void Engine::frame(float dt) {
    if (inFrame_) {
        log::error("a frame cannot start inside another");
        return;
    }
    for (System* s : std::vector<System*>(systems_))
        s->frameStarting();
    // NaN, infinite and negative steps count as zero, so the clock cannot run backwards. A long
    // stall is cut to 0.3333 s, which limits the catch-up to 17 physics steps.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    dt = std::min(dt, kMaximumDeltaTime);
    inFrame_ = true;
    ++frameCount_;
    deltaTime_ = dt;
    time_ += static_cast<double>(dt);

    // A system may add or remove systems from a hook; the loop walks a copy.
    const std::vector<System*> systems = systems_;
    // Due times are multiplied from the step count, not summed, so rounding does not build up.
    // With time_ at 0.05 and no steps done, steps run for 0.02 and 0.04; the next, at 0.06, waits
    // for a later frame.
    while (reached(time_, static_cast<double>(fixedSteps_ + 1) * kFixedStep)) {
        ++fixedSteps_;
        inFixedStep_ = true;
        scene_->flushStarts();
        scene_->fixedUpdate();
        for (System* s : systems)
            s->physicsStep(kFixedDeltaTime);
        inFixedStep_ = false;
    }
    for (System* s : systems)
        s->sampleInput();
    scene_->flushStarts();
    scene_->update();
    runDeferredCalls();
    routines_.resumeDue(time_, frameCount_);
    scene_->flushStarts();
    scene_->lateUpdate();
    for (System* s : systems)
        s->render();
    scene_->processDestroys(time_);
    inFrame_ = false;

    if (pendingLoad_) {
        // Moved out first because load clears pendingLoad_, and the scene's builder may then store
        // a new request there.
        auto request = std::move(*pendingLoad_);
        pendingLoad_.reset();
        const SceneRegistry::Entry* entry = std::holds_alternative<int>(request)
                                                ? registry_.find(std::get<int>(request))
                                                : registry_.find(std::get<std::string>(request));
        if (entry) load(*entry);
    }
}

void Engine::setApplicationPaused(bool paused) {
    scene_->applicationPause(paused);
    for (System* s : std::vector<System*>(systems_))
        s->applicationPaused(paused);
}
void Engine::setApplicationFocus(bool focused) {
    scene_->applicationFocus(focused);
    for (System* s : std::vector<System*>(systems_))
        s->applicationFocused(focused);
}

void Engine::scheduleCall(Behaviour& owner, detail::MethodKey key, std::function<void()> call, float delay) {
    if (!std::isfinite(delay) || delay < 0.0f) delay = 0.0f;
    DeferredCall entry{time() + static_cast<double>(delay), ++deferredOrder_, Ref<Behaviour>(owner), key,
                       std::move(call)};
    // upper_bound goes past equal due times, so calls due together run in the order they were
    // scheduled: a new 2.0 among 1.0, 2.0, 3.0 lands third.
    auto at = std::upper_bound(deferred_.begin(), deferred_.end(), entry.due,
                               [](double due, const DeferredCall& c) { return due < c.due; });
    deferred_.insert(at, std::move(entry));
}

void Engine::cancelCalls(const Behaviour& owner, const detail::MethodKey* key) {
    std::erase_if(deferred_,
                  [&](const DeferredCall& c) { return c.owner.get() == &owner && (!key || c.key == *key); });
}

bool Engine::hasCalls(const Behaviour& owner, const detail::MethodKey* key) const {
    return std::any_of(deferred_.begin(), deferred_.end(), [&](const DeferredCall& c) {
        return c.owner.get() == &owner && (!key || c.key == *key);
    });
}

void Engine::runDeferredCalls() {
    // A call scheduled by a call of this pass waits for the next frame, even with no delay.
    const std::uint64_t lastOrder = deferredOrder_;
    while (!deferred_.empty()) {
        const DeferredCall& first = deferred_.front();
        // A call scheduled in this pass is due no earlier than time_, so it sorts behind older
        // calls due by then and stopping at it skips none of them.
        if (!reached(time_, first.due) || first.order > lastOrder) break;
        // Taken out of the list before it runs, since the call may schedule or cancel others and
        // so shift the elements.
        DeferredCall call = std::move(deferred_.front());
        deferred_.erase(deferred_.begin());
        if (Behaviour* owner = call.owner.get()) guardedCall(*owner, "deferred call", call.call);
    }
}

// ---- free functions ----

float time() {
    return g_current ? static_cast<float>(g_current->time()) : 0.0f;
}
float deltaTime() {
    return g_current ? g_current->deltaTime() : 0.0f;
}
float fixedDeltaTime() {
    return Engine::kFixedDeltaTime;
}
std::uint64_t frameCount() {
    return g_current ? g_current->frameCount() : 0;
}

// Needs a living engine, as do loadScene, createObject and find below; the clock functions above
// answer without one.
Scene& activeScene() {
    return g_current->scene();
}
bool loadScene(std::string_view name) {
    return g_current->requestLoad(name);
}
bool loadScene(int buildIndex) {
    return g_current->requestLoad(buildIndex);
}

GameObject& createObject(std::string name, Transform* parent) {
    return g_current->scene().createObject(std::move(name), parent);
}

GameObject* find(std::string_view nameOrPath) {
    return g_current->scene().find(nameOrPath);
}

void destroy(GameObject* object, float delay) {
    if (!object) return;
    Scene& scene = object->scene();
    // A negative or NaN delay becomes zero, since std::max keeps its first argument when the
    // comparison fails. The scene's queue is worked off by processDestroys at the end of a frame.
    scene.queueDestroy(*object, scene.engine().time() + std::max(0.0, static_cast<double>(delay)));
}

void destroy(Component* component, float delay) {
    if (!component) return;
    Scene& scene = component->gameObject().scene();
    scene.queueDestroy(*component, scene.engine().time() + std::max(0.0, static_cast<double>(delay)));
}

}  // namespace engine
