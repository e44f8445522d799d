/*
 * Builds small object trees in a live engine and checks what destruction, look-ups, layers and
 * tags do to them. destroy only marks its target, and the removal shows after engine.frame has
 * run, so a test that checks removal runs at least one frame between the two. Ref handles watch a
 * target across that frame, while plain references to it must not be used afterwards. The look-up
 * tests share one fixed tree with an inactive branch. A log::Capture has to exist before the call
 * whose message is checked.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

struct Marker : Behaviour {
    // Tells markers apart, so a look-up can be judged by which ones it found and in what order.
    int id = 0;
};
struct OtherMarker : Behaviour {};

struct ObjectTest : ::testing::Test {
    Engine engine;
    // Refers into engine, so it has to be declared after it: members are initialised in
    // declaration order.
    Scene& scene = engine.scene();
};

TEST_F(ObjectTest, RefsTestFalseOnceTheTargetIsRemoved) {
    GameObject& go = scene.createObject("Fish");
    Marker& m = go.addComponent<Marker>();
    Ref<GameObject> object = go;
    Ref<Marker> marker = m;
    // A handle to the base type and a plain copy must each follow the component itself, not the
    // handle they were made from.
    Ref<Behaviour> asBase = marker;
    Ref<Marker> copy = marker;

    destroy(&go);
    EXPECT_TRUE(object);  // still there until the end of the frame
    EXPECT_TRUE(go.isDestroying());
    engine.frame(0.02f);
    // From here go and m refer to removed things, so the remaining checks ask the handles alone.
    EXPECT_FALSE(object);
    EXPECT_FALSE(marker);
    EXPECT_FALSE(asBase);
    EXPECT_FALSE(copy);
    EXPECT_EQ(marker.get(), nullptr);
    EXPECT_TRUE(marker == nullptr);
}

TEST_F(ObjectTest, DestroyingAComponentLeavesItsObject) {
    GameObject& go = scene.createObject("Fish");
    Ref<Marker> marker = go.addComponent<Marker>();
    destroy(marker);
    engine.frame(0.02f);
    EXPECT_FALSE(marker);
    EXPECT_EQ(go.getComponent<Marker>(), nullptr);
    EXPECT_EQ(scene.objectCount(), 1u);
}

TEST_F(ObjectTest, DelayedDestroyWaitsForItsTime) {
    Ref<GameObject> effect = scene.createObject("Blood");
    destroy(effect, 0.1f);
    // Four frames of 0.02 reach 0.08, short of the 0.1 delay; the fifth reaches it.
    for (int i = 0; i < 4; ++i)
        engine.frame(0.02f);
    EXPECT_TRUE(effect);
    engine.frame(0.02f);  // t = 0.1
    EXPECT_FALSE(effect);
}

TEST_F(ObjectTest, DestroyingAParentTakesItsChildrenAndNotItsSiblings) {
    GameObject& parent = scene.createObject("Parent");
    // The second argument is the parent's transform; an object created without one becomes a root.
    Ref<GameObject> child = scene.createObject("Child", &parent.transform());
    Ref<GameObject> sibling = scene.createObject("Sibling");
    destroy(&parent);
    engine.frame(0.02f);
    EXPECT_FALSE(child);
    EXPECT_TRUE(sibling);
    EXPECT_EQ(scene.roots().size(), 1u);
}

// Whatever a dying object's callbacks do to its part of the tree, all of it goes, and each component
// hears onDestroy exactly once.
TEST_F(ObjectTest, CallbacksOfADyingObjectCannotRescueOrLeakItsParts) {
    // Fights its own removal from inside onDestroy: it detaches itself and then hangs a new object
    // with the same behaviour under itself.
    struct Clingy : Behaviour {
        int* destroyed = nullptr;
        void onDestroy() override {
            ++*destroyed;
            transform().setParent(nullptr);  // try to escape
            // The counter pointer is passed on because the new component's own onDestroy will
            // write through it.
            engine::createObject("Late", &transform()).addComponent<Clingy>().destroyed = destroyed;
        }
    };
    int destroyed = 0;
    GameObject& parent = scene.createObject("Parent");
    GameObject& child = scene.createObject("Child", &parent.transform());
    child.addComponent<Clingy>().destroyed = &destroyed;
    log::Capture capture;
    destroy(&parent);
    engine.frame(0.02f);
    // Zero objects means that neither the detached child nor the late ones outlived the frame.
    EXPECT_EQ(scene.objectCount(), 0u);
    EXPECT_GE(destroyed, 2);  // the child's and at least one made while it died
    EXPECT_TRUE(capture.contains(log::Level::Error, "being destroyed"));
}

TEST_F(ObjectTest, TheTransformCannotBeDestroyedAlone) {
    GameObject& go = scene.createObject("Go");
    log::Capture capture;
    destroy(&go.transform());
    engine.frame(0.02f);
    EXPECT_TRUE(capture.contains(log::Level::Error, "cannot be destroyed"));
    EXPECT_EQ(scene.objectCount(), 1u);
}

// A tree for look-ups:  Root [Marker 1]
//                        ├── A (inactive) [Marker 2]
//                        │    └── A1 [Marker 3]
//                        └── B [OtherMarker]
//                             └── B1 [Marker 4]
struct LookupTest : ObjectTest {
    // Each parent is declared before the children that take its transform, and A before B, which
    // fixes the child order the searches rely on.
    GameObject& root = scene.createObject("Root");
    GameObject& a = scene.createObject("A", &root.transform());
    GameObject& a1 = scene.createObject("A1", &a.transform());
    GameObject& b = scene.createObject("B", &root.transform());
    GameObject& b1 = scene.createObject("B1", &b.transform());
    LookupTest() {
        root.addComponent<Marker>().id = 1;
        a.addComponent<Marker>().id = 2;
        a1.addComponent<Marker>().id = 3;
        b.addComponent<OtherMarker>();
        b1.addComponent<Marker>().id = 4;
        // Only A is switched off. A1 counts as inactive through its parent, so the default
        // searches skip Markers 2 and 3.
        a.setActive(false);
    }
    static std::vector<int> ids(const std::vector<Marker*>& ms) {
        std::vector<int> out;
        for (auto* m : ms)
            out.push_back(m->id);
        return out;
    }
};

TEST_F(LookupTest, ChildrenAreSearchedDepthFirstInChildOrder) {
    EXPECT_EQ(ids(root.getComponentsInChildren<Marker>()), (std::vector<int>{1, 4}));
    // Marker 3 comes before 4 because A's whole branch is finished before B is entered.
    EXPECT_EQ(ids(root.getComponentsInChildren<Marker>(true)), (std::vector<int>{1, 2, 3, 4}));
    // The search begins at the object itself; B holds no Marker, so it goes on to B1.
    EXPECT_EQ(b.getComponentInChildren<Marker>()->id, 4);
    EXPECT_EQ(a.getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(a.getComponentInChildren<Marker>(true)->id, 2);
}

TEST_F(LookupTest, ParentsAreSearchedFromSelfUp) {
    EXPECT_EQ(b1.getComponentInParent<Marker>()->id, 4);
    EXPECT_NE(b1.getComponentInParent<OtherMarker>(), nullptr);
    EXPECT_EQ(a1.getComponentInParent<Marker>()->id, 1);  // A1 and A are inactive
    EXPECT_EQ(a1.getComponentInParent<Marker>(true)->id, 3);
    EXPECT_EQ(root.getComponentInParent<OtherMarker>(), nullptr);
}

TEST_F(LookupTest, ChildLookupByNameAndPathFindsInactiveChildren) {
    EXPECT_EQ(root.transform().find("A"), &a.transform());
    EXPECT_EQ(root.transform().find("A/A1"), &a1.transform());
    EXPECT_EQ(root.transform().find("B/B1"), &b1.transform());
    EXPECT_EQ(root.transform().find("A1"), nullptr);  // not a direct child
    EXPECT_EQ(root.transform().find("a"), nullptr);   // names match exactly
    EXPECT_EQ(root.transform().find("B/"), &b.transform());
    EXPECT_EQ(root.transform().find(""), nullptr);
}

TEST_F(LookupTest, SceneWideFindSkipsInactiveObjects) {
    EXPECT_EQ(scene.find("B1"), &b1);
    // A path without a leading slash may start anywhere in the tree, so B matches although it is
    // not a root.
    EXPECT_EQ(engine::find("B/B1"), &b1);
    EXPECT_EQ(scene.find("/Root/B"), &b);
    EXPECT_EQ(scene.find("/B"), nullptr);  // anchored at the root
    EXPECT_EQ(scene.find("A1"), nullptr);
    EXPECT_EQ(scene.find("Root/A"), nullptr);
    EXPECT_EQ(scene.findObjectOfType<OtherMarker>(), b.getComponent<OtherMarker>());
    EXPECT_EQ(ids(scene.findObjectsOfType<Marker>()), (std::vector<int>{1, 4}));
    EXPECT_EQ(ids(engine::findObjectsOfType<Marker>(true)), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ObjectTest, LayersOutsideTheRangeAreRefused) {
    GameObject& go = scene.createObject("Go");
    // 31 is the highest layer accepted. 32 and -1 lie just outside, so each logs one error and
    // leaves 31 in place.
    go.setLayer(31);
    log::Capture capture;
    go.setLayer(32);
    go.setLayer(-1);
    EXPECT_EQ(go.layer(), 31);
    EXPECT_EQ(capture.texts(log::Level::Error).size(), 2u);
    go.setTag("SeaFloor");
    EXPECT_TRUE(go.compareTag("SeaFloor"));
    EXPECT_FALSE(go.compareTag("seafloor"));
}

}  // namespace
