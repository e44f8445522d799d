/*
 * Takes a scene's components through their lifecycle and frees objects in a deferred step.
 * refreshLive is the centre: it calls awake once, then onEnable or onDisable as the live state
 * changes, and queues the first start, which flushStarts runs before tick will call the component.
 * Destruction is queued and carried out by processDestroys, which first runs the callbacks over a
 * whole subtree and then frees it from the leaves up. Lists that may be in use during a callback
 * get nulls instead of losing entries, and are compacted later.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"

namespace engine {
namespace {

// onDestroy may destroy further objects; they go in the same frame, up to this many rounds.
constexpr int kMaxDestroyRounds = 64;

void reportException(const Behaviour& b, const char* what, const char* message) {
    log::error(typeName(b) + "." + what + " on '" + b.name() + "' threw: " + message);
}

// Appends each parent before its descendants; releaseSubtree relies on this and walks the result
// backwards.
void collectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* child : go.transform().children())
        collectSubtree(child->gameObject(), out);
}

}  // namespace

// Returns normally after an exception, so state set before the call stands: a component whose
// awake threw counts as awoken and is not awoken again.
void guardedCall(Behaviour& b, const char* what, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        reportException(b, what, e.what());
    } catch (...) {
        reportException(b, what, "an unknown exception");
    }
}

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    destroyAll();
}

GameObject& Scene::createObject(std::string name, Transform* parent) {
    if (parent && &parent->gameObject().scene() != this) {
        log::error("'" + name + "' cannot be created under an object of another scene; made a root");
        parent = nullptr;
    }
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& go = *owned;
    // Lets release() find the object's slot without a search.
    go.storageIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (parent) {
        go.transform_->parent_ = parent;
        parent->children_.push_back(go.transform_);
        // A child made under an inactive parent starts inactive, so its components are not awoken
        // until refreshActive turns it on.
        go.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    } else {
        roots_.push_back(go.transform_);
    }
    // Only the order version grows: no existing object changed parent, so hierarchyVersion_ stays
    // as it is.
    orderChanged();
    return go;
}

// Appends out of order and leaves the sorting to the next liveMembers call. The slot is kept so
// that unlist can find the entry directly.
void Scene::list(Behaviour& b) {
    if (b.listId_ <= 0) return;
    const auto id = static_cast<std::size_t>(b.listId_);
    if (lists_.size() <= id) lists_.resize(id + 1);
    LiveList& l = lists_[id];
    b.listSlot_ = l.members.size();
    l.members.push_back(&b);
    l.sorted = false;
}

void Scene::unlist(Behaviour& b) {
    if (b.listId_ <= 0 || static_cast<std::size_t>(b.listId_) >= lists_.size()) return;
    LiveList& l = lists_[static_cast<std::size_t>(b.listId_)];
    // The slot must still hold this component, otherwise another one's entry would be cleared.
    // Nulling instead of erasing keeps the other slots valid.
    if (b.listSlot_ < l.members.size() && l.members[b.listSlot_] == &b) {
        l.members[b.listSlot_] = nullptr;
        l.holes = true;
    }
}

// Numbers the objects depth-first with an explicit stack, once per order version. Roots and
// children are pushed in reverse so that the first is popped first: with roots A and B, and C and
// D under A, the numbers are A 0, C 1, D 2, B 3.
void Scene::numberObjects() const {
    if (numberedVersion_ == orderVersion_) return;
    numberedVersion_ = orderVersion_;
    std::uint32_t next = 0;
    walk_.assign(roots_.rbegin(), roots_.rend());
    while (!walk_.empty()) {
        Transform* t = walk_.back();
        walk_.pop_back();
        t->gameObject().preorder_ = next++;
        walk_.insert(walk_.end(), t->children_.rbegin(), t->children_.rend());
    }
}

// Compacts and sorts the list only when something changed since the last read. The result refers
// to the list itself, which later calls modify; live() copies it for its callers.
const std::vector<Behaviour*>& Scene::liveMembers(int listId) const {
    static const std::vector<Behaviour*> none;
    if (listId <= 0 || static_cast<std::size_t>(listId) >= lists_.size()) return none;
    LiveList& l = lists_[static_cast<std::size_t>(listId)];
    if (l.holes) {
        std::erase(l.members, nullptr);
        l.holes = false;
        // Erasing keeps the order but shifts the slots, so this forces the pass below that
        // rewrites listSlot_.
        l.sorted = false;
    }
    if (!l.sorted || l.orderSeen != orderVersion_) {
        numberObjects();
        auto before = [](const Behaviour* a, const Behaviour* b) {
            const std::uint32_t pa = a->gameObject().preorder_, pb = b->gameObject().preorder_;
            // Components of one object share its number; the serial decides between them.
            return pa != pb ? pa < pb : a->serial_ < b->serial_;
        };
        if (!std::is_sorted(l.members.begin(), l.members.end(), before))
            std::sort(l.members.begin(), l.members.end(), before);
        for (std::size_t i = 0; i < l.members.size(); ++i)
            l.members[i]->listSlot_ = i;
        l.sorted = true;
        l.orderSeen = orderVersion_;
    }
    return l.members;
}

GameObject* Scene::find(std::string_view nameOrPath) const {
    bool anchored = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (anchored) nameOrPath.remove_prefix(1);
    // Only the first part is split off: "A/B/C" gives "A" and "B/C", and the rest is looked up
    // from the candidate's transform.
    std::size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);

    GameObject* result = nullptr;
    // Returns true to continue the search and false once a result is set. A candidate with the
    // right name but no active match for the rest does not end it, so a later object of the same
    // name can still match.
    auto tryCandidate = [&](const GameObject& candidate) {
        if (candidate.name() != first) return true;
        if (rest.empty()) {
            result = const_cast<GameObject*>(&candidate);
            return false;
        }
        Transform* t = candidate.transform().find(rest);
        if (t && t->gameObject().activeInHierarchy()) {
            result = &t->gameObject();
            return false;
        }
        return true;
    };
    for (Transform* root : roots_) {
        const GameObject& go = root->gameObject();
        if (anchored) {
            if (go.activeInHierarchy() && !tryCandidate(go)) break;
        } else if (!go.visitDepthFirst(false, tryCandidate)) {
            break;
        }
    }
    return result;
}

void Scene::endBatch() {
    if (batchDepth_ <= 0) {
        log::error("scene batch closed more often than opened");
        batchDepth_ = 0;
        return;
    }
    if (--batchDepth_ > 0) return;
    // Moved out first because the callbacks may open a batch of their own and add to
    // pendingCreation_. The depth is already 0, so refreshLive may call awake.
    auto pending = std::move(pendingCreation_);
    pendingCreation_.clear();
    for (auto& ref : pending) {
        if (Behaviour* b = ref.get()) refreshLive(*b);
    }
}

// Enters the component in every tick list even while it is inactive; tick and broadcast check
// live_ themselves.
void Scene::registerBehaviour(Behaviour& b) {
    for (std::size_t i = 0; i < ticks_.size(); ++i) {
        b.tickSlots_[i] = ticks_[i].members.size();
        ticks_[i].members.push_back(&b);
    }
    if (batchDepth_ > 0) {
        pendingCreation_.emplace_back(&b);
    } else {
        refreshLive(b);
    }
}

void Scene::dropTick(Behaviour& b, std::size_t list) {
    TickList& l = ticks_[list];
    // After the entry is nulled or the slot has gone stale this test fails, so a repeated call
    // does nothing.
    if (b.tickSlots_[list] < l.members.size() && l.members[b.tickSlots_[list]] == &b) {
        l.members[b.tickSlots_[list]] = nullptr;
        l.holes = true;
    }
}

void Scene::forgetBehaviour(Behaviour& b) {
    for (std::size_t i = 0; i < ticks_.size(); ++i)
        dropTick(b, i);
}

// Brings the component in line with its enabled and active state, and does nothing when they
// already agree. Each flag is set before its callback, so a nested call from inside the callback
// does not repeat it.
void Scene::refreshLive(Behaviour& b) {
    if (b.destroyed_) return;
    GameObject& go = b.gameObject();
    if (!b.awoken_) {
        // The enabled flag is not tested here: a disabled component on an active object still gets
        // its awake.
        if (!go.activeInHierarchy_ || batchDepth_ > 0) return;
        b.awoken_ = true;
        guardedCall(b, "awake", [&] { b.awake(); });
    }
    // Read after awake, which may have disabled the component or deactivated its object.
    bool want = b.enabled_ && go.activeInHierarchy_;
    if (want == b.live_) return;
    b.live_ = want;
    if (want) {
        list(b);
        // Switching off and on again before flushStarts would otherwise queue the same start
        // twice.
        if (!b.started_ && !b.startQueued_) {
            b.startQueued_ = true;
            pendingStart_.emplace_back(&b);
        }
        guardedCall(b, "onEnable", [&] { b.onEnable(); });
    } else {
        unlist(b);
        guardedCall(b, "onDisable", [&] { b.onDisable(); });
    }
}

void Scene::refreshActive(GameObject& go) {
    Transform* parent = go.transform_->parent_;
    bool active = go.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // A descendant's state depends on this one, so when it is unchanged the whole subtree can be
    // skipped.
    if (active == go.activeInHierarchy_) return;
    go.activeInHierarchy_ = active;
    // Callbacks may add components or flip the object again; each step reads the state as it is now.
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(go.components_[i].get())) {
            refreshLive(*b);
            if (!go.activeInHierarchy_) b->stopAllRoutines();
        }
    }
    // A copy, since callbacks may change the child list. The parent check below skips children
    // that were moved away meanwhile; a child created meanwhile took its state from this object.
    auto children = go.transform_->children_;
    for (Transform* child : children) {
        if (child->parent_ == go.transform_) refreshActive(child->gameObject());
    }
}

void Scene::flushStarts() {
    // A start may enable further components; theirs run in this same call.
    while (!pendingStart_.empty()) {
        auto pending = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : pending) {
            Behaviour* b = ref.get();
            if (!b) continue;
            // Cleared before the live check, so a component that was disabled before its start is
            // queued again when it is next enabled.
            b->startQueued_ = false;
            if (b->started_ || !b->live_) continue;
            b->started_ = true;
            guardedCall(*b, "start", [b] { b->start(); });
        }
    }
}

void Scene::tick(std::size_t list, Callback callback, const char* what) {
    // Components added during the pass wait for the next one; their start comes first.
    const std::vector<Behaviour*>& members = ticks_[list].members;
    const std::size_t n = members.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = members[i];
        if (!b || !b->live_ || !b->started_) continue;
        try {
            (b->*callback)();
        } catch (const std::exception& e) {
            reportException(*b, what, e.what());
        } catch (...) {
            reportException(*b, what, "an unknown exception");
        }
    }
}

void Scene::applicationPause(bool paused) {
    broadcast(&Behaviour::onApplicationPause, paused, "onApplicationPause");
}
void Scene::applicationFocus(bool focused) {
    broadcast(&Behaviour::onApplicationFocus, focused, "onApplicationFocus");
}

// Unlike tick, this does not require started_, so a live component can get the call before its
// start.
void Scene::broadcast(void (Behaviour::*callback)(bool), bool value, const char* what) {
    const std::vector<Behaviour*>& members = ticks_[detail::kEveryBehaviour].members;
    const std::size_t n = members.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (Behaviour* b = members[i]; b && b->live_) guardedCall(*b, what, [&] { (b->*callback)(value); });
    }
}

void Scene::queueDestroy(GameObject& object, double due) {
    // Set at once, whatever the delay.
    object.destroying_ = true;
    destroyQueue_.push_back({due, Ref<GameObject>(object), {}});
}

void Scene::queueDestroy(Component& component, double due) {
    if (dynamic_cast<Transform*>(&component)) {
        log::error("the Transform of '" + component.name() + "' cannot be destroyed; destroy the object");
        return;
    }
    destroyQueue_.push_back({due, {}, Ref<Component>(component)});
}

void Scene::processDestroys(double now) {
    for (int round = 0; round < kMaxDestroyRounds; ++round) {
        std::vector<PendingDestroy> due;
        // Moves the due entries to the tail and keeps the order within both groups: with dues 5,
        // 2, 9, 1 of which 2 and 1 are reached, 5 and 9 stay queued and 2 is destroyed before 1.
        // The tail leaves the queue before any callback runs, so callbacks can queue more; what is
        // still queued after the last round waits for the next call.
        auto notDue =
            std::stable_partition(destroyQueue_.begin(), destroyQueue_.end(),
                                  [&](const PendingDestroy& p) { return !Engine::reached(now, p.due); });
        due.assign(std::make_move_iterator(notDue), std::make_move_iterator(destroyQueue_.end()));
        destroyQueue_.erase(notDue, destroyQueue_.end());
        if (due.empty()) break;
        for (auto& p : due) {
            if (GameObject* go = p.object.get()) {
                destroyObjectNow(*go);
            } else if (Component* c = p.component.get()) {
                destroyComponentNow(*c);
            }
        }
    }
    // Compaction shifts the members, so every slot is rewritten. Doing it inside tick would move
    // components under its running index.
    for (std::size_t list = 0; list < ticks_.size(); ++list) {
        TickList& l = ticks_[list];
        if (!l.holes) continue;
        std::erase(l.members, nullptr);
        for (std::size_t i = 0; i < l.members.size(); ++i)
            l.members[i]->tickSlots_[list] = i;
        l.holes = false;
    }
}

void Scene::destroyObjectNow(GameObject& go) {
    // The callbacks may add children or components to what is going; they go the same way, so the
    // rounds repeat until one finds nothing new.
    std::vector<GameObject*> doomed;
    for (int round = 0; round < kMaxDestroyRounds; ++round) {
        doomed.clear();
        collectSubtree(go, doomed);
        for (GameObject* o : doomed)
            o->destroying_ = o->removing_ = true;
        bool calledAny = false;
        for (GameObject* o : doomed) {
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                // retire returns false for a component already dealt with, so a subtree that
                // gained nothing ends the loop on the following round.
                if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get())) calledAny |= retire(*b);
            }
        }
        if (!calledAny) break;
    }
    releaseSubtree(go);
}

void Scene::releaseSubtree(GameObject& go) {
    std::vector<GameObject*> doomed;
    collectSubtree(go, doomed);
    auto& siblings = go.transform_->siblings();
    // Removal leaves the relative order of the remaining objects unchanged, so the order version
    // need not grow.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), go.transform_), siblings.end());
    go.transform_->parent_ = nullptr;
    // Backwards, because release() needs the children gone first: A, B, C collected from the top
    // are freed as C, B, A.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        release(**it);
}

bool Scene::retire(Behaviour& b) {
    bool called = false;
    if (b.live_) {
        b.live_ = false;
        unlist(b);
        called = true;
        guardedCall(b, "onDisable", [&b] { b.onDisable(); });
    }
    // After onDisable, so that routines started there are stopped too. Once destroyed_ is set
    // below, the scheduler refuses new ones, even from onDestroy.
    b.stopAllRoutines();
    if (!b.destroyed_) {
        b.destroyed_ = true;
        // A component that was never awoken gets no onDestroy.
        if (b.awoken_) {
            called = true;
            guardedCall(b, "onDestroy", [&b] { b.onDestroy(); });
        }
    }
    return called;
}

void Scene::release(GameObject& go) {
    for (auto& c : go.components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            // Has to happen before the component is freed, because ending a routine writes to its
            // owner. This also covers components that reach this point without retire().
            b->stopAllRoutines();
            if (b->live_) {
                b->live_ = false;
                unlist(*b);
            }
            forgetBehaviour(*b);
        }
    }
    go.transform_->children_.clear();
    std::size_t index = go.storageIndex_;
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    // The last object fills the gap: removing index 1 of 4 moves the object at 3 to index 1.
    // objects_ is therefore not in creation order.
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->storageIndex_ = index;
    }
    objects_.pop_back();
    // Freed last, when objects_ and the indexes agree again, in case a destructor looks at the
    // scene.
    owned.reset();
}

void Scene::destroyComponentNow(Component& c) {
    GameObject& go = c.gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        retire(*b);
        // The tick lists hold plain pointers, so the entries must go before the component does.
        forgetBehaviour(*b);
    }
    // Searched only after retire(), whose callbacks may have changed the component list.
    auto it = std::find_if(go.components_.begin(), go.components_.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != go.components_.end()) go.components_.erase(it);
}

void Scene::destroyAll() {
    batchDepth_ = 0;
    pendingCreation_.clear();
    // An onDestroy that keeps creating objects must not hold the teardown forever.
    for (std::size_t guard = objects_.size() + kMaxDestroyRounds; !roots_.empty() && guard > 0; --guard) {
        destroyObjectNow(roots_.front()->gameObject());
    }
    // Frees what the limit left over without lifecycle callbacks, so no onDestroy can prolong it.
    while (!roots_.empty())
        releaseSubtree(roots_.front()->gameObject());
    pendingStart_.clear();
    destroyQueue_.clear();
    for (TickList& l : ticks_) {
        std::erase(l.members, nullptr);
        l.holes = false;
    }
    lists_.clear();
}

}  // namespace engine
