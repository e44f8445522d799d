/*
 * Builds small object hierarchies by hand and checks how a path names, numbers and links its child
 * nodes. drawPath() works through the children in order and returns the lines between linked
 * nodes; because it finds neighbours by name while it is still renaming, the result depends on the
 * names before the pass, and a fresh path needs two drawings to link fully. One test compares it
 * with a plain reference version on pseudo-random names. The last two cover buildPath(), which
 * delivers a finished path in one call, and the order in which nodes() lists nodes.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "fish/AINode.h"
#include "fish/AIPath.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace {

struct AIPathTest : ::testing::Test {
    // gtest constructs a new fixture for each test, so each one starts with its own engine.
    Engine engine;

    // Places the children 10 apart along x, at 0, 10, 20 and so on, which gives the expected line
    // ends. They get no AINode here; adding one is left to drawPath().
    AIPath& pathWithChildren(std::initializer_list<const char*> names) {
        GameObject& root = createObject("Path");
        auto& path = root.addComponent<AIPath>();
        float x = 0.0f;
        for (const char* n : names) {
            GameObject& child = createObject(n, &root.transform());
            child.transform().setLocalPosition({x, 0.0f, 0.0f});
            x += 10.0f;
        }
        return path;
    }
    // Dereferences the component unchecked, so the child must already have a node, normally from
    // an earlier drawPath().
    static AINode& node(AIPath& path, std::size_t i) {
        return *path.transform().child(i)->gameObject().getComponent<AINode>();
    }
};

TEST_F(AIPathTest, FirstDrawingNamesAndNumbersEveryChildInOrderAndGivesEachANode) {
    AIPath& path = pathWithChildren({"Rock", "b", "7", "Node"});
    // This child has its node before the drawing, so the pass must reuse it: a second component
    // would fail the size check, and a replaced one would lose the blue.
    path.transform().child(1)->gameObject().addComponent<AINode>().GizmosColor = Color::blue();

    path.drawPath();

    for (std::size_t i = 0; i < 4; ++i) {
        GameObject& child = path.transform().child(i)->gameObject();
        EXPECT_EQ(child.name(), std::to_string(i + 1));
        ASSERT_EQ(child.getComponents<AINode>().size(), 1u) << "child " << i;
        EXPECT_EQ(node(path, i).number, static_cast<int>(i + 1));
    }
    // A node that was there keeps its own settings.
    EXPECT_EQ(node(path, 1).GizmosColor, Color::blue());
    EXPECT_EQ(node(path, 0).GizmosColor, Color::red());
}

TEST_F(AIPathTest, SuccessorsLinkOnlyOnceTheyBearTheirNumber) {
    AIPath& path = pathWithChildren({"a", "b", "c"});

    // The first drawing renames in the same pass that looks successors up by name: nothing is called
    // "2" yet when the first child looks, and so on. Predecessors are named by then.
    std::vector<fish::PathLine> lines = path.drawPath();
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(node(path, 0).nextNode);
    EXPECT_FALSE(node(path, 1).nextNode);
    EXPECT_EQ(node(path, 1).previousNode.get(), &node(path, 0));
    EXPECT_EQ(node(path, 2).previousNode.get(), &node(path, 1));

    // All children now bear their numbers from the first pass, so each successor is found. Three
    // nodes give two lines, 0 to 10 and 10 to 20; the last node has no successor and adds none.
    lines = path.drawPath();
    EXPECT_EQ(node(path, 0).nextNode.get(), &node(path, 1));
    EXPECT_EQ(node(path, 1).nextNode.get(), &node(path, 2));
    EXPECT_FALSE(node(path, 2).nextNode);
    EXPECT_FALSE(node(path, 0).previousNode);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].from, Vec3(0.0f));
    EXPECT_EQ(lines[0].to, Vec3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(lines[1].to, Vec3(20.0f, 0.0f, 0.0f));
    EXPECT_EQ(lines[0].color, Color::green());
}

// The linking looks each neighbour up by name among the children as they are named at that moment, first
// in child order. Against that rule, searched child by child as it reads, on children whose names
// mislead (numbers out of order, twice, zero, words), renamed between drawings.
TEST_F(AIPathTest, LinksFollowTheNamesTheChildrenBearAtEachStepOfThePass) {
    // Each step renames the child first and only then looks up its neighbours, so later children
    // still bear their old names. With "1", "3", "2" the first child looks for "2" and links to
    // the third; on the next drawing the names are in order and it links to the second.
    auto reference = [](Transform& path) {
        auto named = [&path](int number) -> AINode* {
            Transform* t = path.find(std::to_string(number));
            return t ? t->gameObject().getComponent<AINode>() : nullptr;
        };
        int counter = 1;
        for (Transform* child : path.children()) {
            GameObject& go = child->gameObject();
            AINode* node = go.getComponent<AINode>();
            if (!node) node = &go.addComponent<AINode>();
            go.setName(std::to_string(counter));
            node->number = counter;
            // A link is assigned only when the lookup succeeds, so a failed one leaves the link of
            // an earlier drawing in place.
            if (AINode* next = named(counter + 1)) node->nextNode = next;
            if (AINode* previous = named(counter - 1)) node->previousNode = previous;
            ++counter;
        }
    };
    // The two trees hold different objects, so links are compared by child position instead of by
    // pointer. A null link gives -1, since every child has a node by the time this is called.
    auto indexOf = [](Transform& path, AINode* node) {
        for (std::size_t i = 0; i < path.childCount(); ++i)
            if (path.child(i)->gameObject().getComponent<AINode>() == node) return static_cast<int>(i);
        return -1;
    };
    const char* names[] = {"0", "1", "2", "3", "4", "5", "6", "x", "7"};
    // The fixed seed repeats the same draws on each run, so a failing round named by the trace can
    // be reproduced.
    std::mt19937 draw(29);
    // The upper bound is exclusive: pick(1, 9) gives 1 to 8 children, and pick(0, 9) covers the
    // nine names.
    auto pick = [&draw](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi - 1)(draw); };
    for (int round = 0; round < 40; ++round) {
        const int count = pick(1, 9);
        // Twin trees receive the same names in the same order; AIPath draws A and the reference
        // works on B.
        GameObject& a = createObject("A");
        GameObject& b = createObject("B");
        auto& path = a.addComponent<AIPath>();
        for (int i = 0; i < count; ++i) {
            const char* name = names[pick(0, 9)];
            createObject(name, &a.transform());
            createObject(name, &b.transform());
        }
        // Drawing the same trees repeatedly matters because links survive from one pass to the
        // next, so leftovers are compared too.
        for (int drawing = 0; drawing < 3; ++drawing) {
            path.drawPath();
            reference(b.transform());
            for (int i = 0; i < count; ++i) {
                SCOPED_TRACE("round " + std::to_string(round) + ", drawing " + std::to_string(drawing) +
                             ", child " + std::to_string(i));
                const auto ui = static_cast<std::size_t>(i);
                AINode& got = *a.transform().child(ui)->gameObject().getComponent<AINode>();
                AINode& want = *b.transform().child(ui)->gameObject().getComponent<AINode>();
                EXPECT_EQ(got.number, want.number);
                EXPECT_EQ(indexOf(a.transform(), got.nextNode.get()),
                          indexOf(b.transform(), want.nextNode.get()));
                EXPECT_EQ(indexOf(a.transform(), got.previousNode.get()),
                          indexOf(b.transform(), want.previousNode.get()));
            }
            // Misleading names again before the next drawing, the same on both.
            for (int i = 0; i < count; ++i) {
                // Leaves about half of the children with the number from the last pass, mixing
                // right and misleading names.
                if (pick(0, 2) == 0) continue;
                const char* name = names[pick(0, 9)];
                a.transform().child(static_cast<std::size_t>(i))->gameObject().setName(name);
                b.transform().child(static_cast<std::size_t>(i))->gameObject().setName(name);
            }
        }
    }
}

TEST_F(AIPathTest, LinksAreNeverCleared) {
    AIPath& path = pathWithChildren({"1", "2", "3"});
    // Two drawings are needed before the test proper, as the first one leaves successors unlinked.
    path.drawPath();
    path.drawPath();
    // Taken while the node is still the third child; after the move, index 2 no longer exists.
    AINode& last = node(path, 2);
    ASSERT_EQ(node(path, 1).nextNode.get(), &last);

    // The last child goes elsewhere: the node before it finds no "3" any more but keeps its link.
    last.transform().setParent(nullptr);
    path.drawPath();
    EXPECT_EQ(node(path, 1).nextNode.get(), &last);
}

TEST_F(AIPathTest, BuildPathNumbersLinksAndTurnsEveryNodeToItsSuccessor) {
    GameObject& level = createObject("Level");
    // The offset parent shows that the positions are local to it: the second node, given as (0,
    // -3, 10), must stand at (100, -3, 10) in the world.
    level.transform().setPosition({100.0f, 0.0f, 0.0f});
    const std::vector<Vec3> at{{0, -3, 0}, {0, -3, 10}, {10, -4, 10}};

    AIPath& path = fish::buildPath(engine.scene(), "SeaBassPath", at, &level.transform());

    EXPECT_EQ(path.gameObject().name(), "SeaBassPath");
    EXPECT_EQ(path.transform().parent(), &level.transform());
    const std::vector<AINode*> nodes = path.nodes();
    ASSERT_EQ(nodes.size(), 3u);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i]->number, static_cast<int>(i + 1));
        EXPECT_EQ(nodes[i]->gameObject().name(), std::to_string(i + 1));
        EXPECT_EQ(nodes[i]->transform().position(), at[i] + Vec3(100.0f, 0.0f, 0.0f));
    }
    // Both directions are linked after the single call, without a further drawing by the caller.
    EXPECT_EQ(nodes[0]->nextNode.get(), nodes[1]);
    EXPECT_EQ(nodes[1]->nextNode.get(), nodes[2]);
    EXPECT_EQ(nodes[2]->previousNode.get(), nodes[1]);
    // Facing the next node; the last has none and keeps its rotation.
    EXPECT_NEAR(dot(nodes[0]->transform().forward(), Vec3(0, 0, 1)), 1.0f, 1e-5f);
    // The step from (0, -3, 10) to (10, -4, 10) is (10, -1, 0), so the node also tilts downwards;
    // a dot product of 1 between unit vectors means the same direction.
    EXPECT_NEAR(dot(nodes[1]->transform().forward(), normalized(Vec3(10, -1, 0))), 1.0f, 1e-5f);
    EXPECT_EQ(nodes[2]->transform().rotation(), identityQuat());
}

TEST_F(AIPathTest, NodesAreThePathsOwnThenItsActiveDescendantsDepthFirst) {
    GameObject& root = createObject("Path");
    auto& path = root.addComponent<AIPath>();
    auto& own = root.addComponent<AINode>();
    GameObject& a = createObject("a", &root.transform());
    auto& na = a.addComponent<AINode>();
    auto& deep = createObject("deep", &a.transform()).addComponent<AINode>();
    GameObject& hidden = createObject("hidden", &root.transform());
    hidden.addComponent<AINode>();
    // Switched off after its node is added, so the node exists but must be left out of the list.
    hidden.setActive(false);
    auto& nb = createObject("b", &root.transform()).addComponent<AINode>();

    // "deep" comes before "b" because a child's whole subtree is listed before its next sibling.
    EXPECT_EQ(path.nodes(), (std::vector<AINode*>{&own, &na, &deep, &nb}));
}

}  // namespace
