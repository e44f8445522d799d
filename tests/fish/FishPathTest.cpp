#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/physics/Collider.h"
#include "support/FishScene.h"

using namespace engine;
using testing_support::FishScene;

namespace {

struct FishPathTest : FishScene {
    void SetUp() override {
        loadWithFish();
        // Far off, so that no fish is curious about the diver or touches anything.
        placeDiver({300.0f, -3.0f, 300.0f});
    }
    static float horizontal(Vec3 a, Vec3 b) { return distance(Vec2(a.x, a.z), Vec2(b.x, b.z)); }
};

TEST_F(FishPathTest, ASingleNodePathKeepsItsNodeForGoodAndTheFishTurnsBackToIt) {
    AIPath& p = path({{0.0f, -3.0f, 0.0f}});
    AINode* only = p.nodes().at(0);
    FishAI& f = fishAt({-15.0f, -3.0f, 0.0f}, &p, {}, lookRotation(axis::right));
    ASSERT_EQ(f.getCurrentAINode(), only);

    bool reached = false;
    float farthestAfterReaching = 0.0f;
    for (int i = 0; i < 3000; ++i) {
        ticks(1);
        ASSERT_EQ(f.getCurrentAINode(), only) << "tick " << i;
        const float h = horizontal(f.transform().position(), only->transform().position());
        if (h < f.getCurrentSpeed()) reached = true;
        if (reached) farthestAfterReaching = std::max(farthestAfterReaching, h);
    }
    // It swims on past the node, keeps turning back to it and circles it from then on.
    EXPECT_TRUE(reached);
    EXPECT_GT(farthestAfterReaching, 1.0f);
    EXPECT_LT(farthestAfterReaching, 3.0f);
    EXPECT_GT(f.getCurrentSpeed(), 0.9f);
}

TEST_F(FishPathTest, ANodeStraightAboveCountsAsReachedAndANewOneIsDrawnAtOnce) {
    struct Case {
        FishAI* fish;
        AINode* above;
        AINode* away;
        AINode* before;
    };
    std::vector<Case> cases;
    for (int i = 0; i < 20; ++i) {
        const float x = 20.0f * static_cast<float>(i);
        AIPath& p = path({{x, 40.0f, 0.0f}, {x, -3.0f, 100.0f}}, "Path" + std::to_string(i));
        FishAI& f = fishAt({x, -3.0f, 0.0f}, &p);
        cases.push_back({&f, p.nodes()[0], p.nodes()[1], f.getCurrentAINode()});
    }

    ticks(1);

    int headingAbove = 0, redrawn = 0;
    for (const Case& c : cases) {
        if (c.before == c.away) {
            EXPECT_EQ(c.fish->getCurrentAINode(), c.away) << "a node 100 m off is not reached";
            continue;
        }
        ++headingAbove;
        // Drawn again at random: the same node may come up again.
        if (c.fish->getCurrentAINode() == c.away) ++redrawn;
    }
    ASSERT_GT(headingAbove, 3);
    EXPECT_GT(redrawn, 0);
}

TEST_F(FishPathTest, ADeadFishKeepsItsNodeWhateverDrawsOrContactsCome) {
    std::vector<Vec3> nodes;
    for (int i = 0; i < 50; ++i)
        nodes.push_back({static_cast<float>(i) * 5.0f, -3.0f, 80.0f});
    AIPath& p = path(std::span<const Vec3>(nodes));
    // A slab of rock the two fish swim in, whose top is above the fish band, near enough to the diver
    // for their bodies to touch things.
    placeDiver({0.0f, -3.0f, -20.0f});
    GameObject& rock = createObject("Rock");
    rock.transform().setPosition({0.0f, -3.0f, 0.0f});
    rock.addComponent<BoxCollider>(Vec3(200.0f, 4.0f, 200.0f));
    FishAI& alive = fishAt({-1.0f, -3.0f, 0.0f}, &p);
    FishAI& dead = fishAt({1.0f, -3.0f, 0.0f}, &p);
    dead.OnHit(true, false, 1e6f, nullptr);  // a head shot kills at once
    AINode* deadsNode = dead.getCurrentAINode();

    for (int i = 0; i < 100; ++i)
        dead.getRandomAINode();
    EXPECT_EQ(dead.getCurrentAINode(), deadsNode);

    // Bodies join in 5 s after spawn; then contacts begin and go on.
    ticks(250);
    std::set<AINode*> aliveNodes;
    for (int i = 0; i < 150; ++i) {
        ticks(1);
        aliveNodes.insert(alive.getCurrentAINode());
        EXPECT_EQ(dead.getCurrentAINode(), deadsNode);
    }
    // The living one drew a node as the contact began and at most once a second while it lasted.
    EXPECT_GE(aliveNodes.size(), 2u);
    EXPECT_LE(aliveNodes.size(), 5u);
}

TEST_F(FishPathTest, WithoutAPathTheFishSwimsStraightOn) {
    FishAI& f = fishAt({0.0f, -3.0f, 0.0f}, nullptr, {}, lookRotation(axis::right));
    EXPECT_EQ(f.getCurrentAINode(), nullptr);
    ticks(100);
    const Vec3 at = f.transform().position();
    EXPECT_GT(at.x, 2.0f);
    EXPECT_NEAR(at.z, 0.0f, 1e-3f);
    EXPECT_NEAR(dot(f.transform().forward(), axis::right), 1.0f, 1e-4f);
}

}  // namespace
