// The scene's live lists stand in for searches of the whole scene, so they must always hold what a
// search would find: the live components of their kind, in the search's order. Random changes to a
// scene (made from outside and from inside the components' own callbacks) are checked against a search
// after every one of them.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

struct Beacon : Behaviour {
    using ListedAs = Beacon;
};
// A kind derived from a listed one is in its base's list, as a search for the base finds it.
struct BrightBeacon : Beacon {};
struct Buoy : Behaviour {
    using ListedAs = Buoy;
    // A buoy that comes on switches the first beacon of its object off, from inside the lifecycle.
    void onEnable() override {
        if (auto* b = getComponent<Beacon>(); b && toggleOthers) b->setEnabled(!b->enabled());
    }
    bool toggleOthers = false;
};

template <class T>
std::vector<T*> searched(const Scene& scene) {
    std::vector<T*> out;
    for (T* t : scene.findObjectsOfType<T>())
        if (t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

struct Crowd {
    explicit Crowd(unsigned seed) : rng(seed) {}
    Engine engine;
    std::mt19937 rng;
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<Behaviour>> parts;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    template <class T>
    T* any(std::vector<Ref<T>>& list) {
        std::erase_if(list, [](const Ref<T>& r) { return !r; });
        return list.empty() ? nullptr
                            : list[static_cast<std::size_t>(pick(static_cast<int>(list.size())))].get();
    }
    void act() {
        GameObject* go = any(objects);
        Behaviour* part = any(parts);
        switch (pick(10)) {
            case 0:
            case 1: {
                GameObject* parent = pick(3) == 0 ? nullptr : go;
                objects.emplace_back(createObject("Object", parent ? &parent->transform() : nullptr));
                break;
            }
            case 2:
                if (go) {
                    switch (pick(3)) {
                        case 0:
                            parts.emplace_back(&go->addComponent<Beacon>());
                            break;
                        case 1:
                            parts.emplace_back(&go->addComponent<BrightBeacon>());
                            break;
                        default:
                            parts.emplace_back(&go->addComponent<Buoy>());
                            static_cast<Buoy*>(parts.back().get())->toggleOthers = pick(2) == 0;
                    }
                }
                break;
            case 3:
                if (go) go->setActive(!go->activeSelf());
                break;
            case 4:
                if (part) part->setEnabled(!part->enabled());
                break;
            case 5:
                if (GameObject* other = any(objects); go && other)
                    go->transform().setParent(pick(4) == 0 ? nullptr : &other->transform(), pick(2) == 0);
                break;
            case 6:
                if (go) go->transform().setSiblingIndex(static_cast<std::size_t>(pick(4)));
                break;
            case 7:
                if (pick(3) == 0 && go) destroy(go);
                if (pick(3) == 0 && part) destroy(part);
                break;
            default:
                engine.frame(0.02f);
        }
    }
};

class LiveLists : public ::testing::TestWithParam<unsigned> {};

TEST_P(LiveLists, HoldWhatASearchOfTheSceneFindsInItsOrder) {
    log::Capture quiet;  // refused reparentings are error lines
    Crowd crowd(GetParam());
    Scene* scene = &crowd.engine.scene();
    for (int step = 0; step < 1500; ++step) {
        crowd.act();
        if (&crowd.engine.scene() != scene) scene = &crowd.engine.scene();
        ASSERT_EQ(scene->live<Beacon>(), searched<Beacon>(*scene)) << "after step " << step;
        ASSERT_EQ(scene->live<Buoy>(), searched<Buoy>(*scene)) << "after step " << step;
    }
    EXPECT_GT(scene->live<Beacon>().size() + scene->live<Buoy>().size(), 0u) << "the crowd stayed empty";
}

INSTANTIATE_TEST_SUITE_P(Scenes, LiveLists, ::testing::Values(1u, 2u, 3u, 17u, 4242u));

TEST(LiveLists, FillAsTheSceneIsCreatedAndStartEmptyInTheNext) {
    Engine engine;
    std::size_t whileBuilding = 99;
    engine.scenes().add("A", 0, [&](Scene& s) {
        s.createObject("Lamp").addComponent<Beacon>();
        s.createObject("Other").addComponent<Beacon>();
        whileBuilding = s.live<Beacon>().size();  // nothing is created until the whole scene exists
    });
    engine.scenes().add("B", 1, [](Scene&) {});
    engine.loadSceneNow("A");
    EXPECT_EQ(whileBuilding, 0u);
    ASSERT_EQ(engine.scene().live<Beacon>().size(), 2u);
    EXPECT_EQ(engine.scene().live<Beacon>()[0]->name(), "Lamp");
    engine.loadSceneNow("B");
    EXPECT_TRUE(engine.scene().live<Beacon>().empty());
}

}  // namespace
