/*
 * Checks what line and ray casts report: which collider is met first, where, how far away and on
 * which body. Tests build a fresh World, put named colliders in it, cast along a line whose answer
 * can be worked out by hand, and compare names and points. Some casts go through the world's own
 * Physics, others through the free functions in physics::, which take no world and so answer for
 * the one just built. Where a test casts without running a frame first, the change must reach the
 * cast by itself; elsewhere frames run in between to show that the answer holds after a step.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Support.h"
#include "platform/core/Log.h"

using namespace physics_test;

namespace {

// Along the line from z = -10 to z = +10: a box on "Ignore Raycast", a trigger volume, a rock on a layer
// of its own, then the target.
struct Line : ::testing::Test {
    // The boxes are unit cubes, so each near face lies half a metre before its centre: -6.5, -3.5,
    // -0.5 and 2.5 from first to last. The expected points below are these numbers.
    World w;
    Line() {
        w.box("Ignored", {0, 0, -6}).setLayer(layers::kIgnoreRaycast);
        w.box("Volume", {0, 0, -3}).getComponent<BoxCollider>()->setTrigger(true);
        w.box("Rock", {0, 0, 0}).setLayer(8);
        w.box("Target", {0, 0, 3});
    }
};

// One choice of mask and triggers with the collider it should reach. nearFace is the z of that
// collider's face towards the start of the cast, not its centre.
struct MaskCase : Named {
    LayerMask mask;
    QueryTriggers triggers;
    const char* hit;
    float nearFace;
};

// Gives every case a newly built line of boxes, so no case sees another's changes.
class Masks : public Line, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(Masks, ALineCastReportsTheFirstColliderItsMaskAndTriggerChoiceLetThrough) {
    const MaskCase c = GetParam();
    auto hit = w.physics.linecast({0, 0, -10}, {0, 0, 10}, c.mask, c.triggers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), c.hit);
    EXPECT_NEAR(hit->point.z, c.nearFace, 1e-3f);
    // The cast starts at z = -10, so the distance is the face's z plus 10: the volume's face at
    // -3.5 is 6.5 m away.
    EXPECT_NEAR(hit->distance, c.nearFace + 10.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);  // facing the cast
    EXPECT_EQ(&hit->gameObject(), &hit->collider->gameObject());
}

// The cases peel the line from the front. The default mask passes over the ignored box, leaving
// out triggers then passes over the volume, and taking layer 8 out of the mask passes over the
// rock, which leaves the target. The last two let the ignored box through again, so it comes
// first.
INSTANTIATE_TEST_SUITE_P(
    Casts, Masks,
    ::testing::Values(MaskCase{"DefaultSkipsIgnoreRaycast", layers::kDefaultRaycast, QueryTriggers::Collide,
                               "Volume", -3.5f},
                      MaskCase{"TriggersLeftOut", layers::kDefaultRaycast, QueryTriggers::Ignore, "Rock",
                               -0.5f},
                      MaskCase{"LayerLeftOut", layers::kDefaultRaycast & ~layers::maskOf(8),
                               QueryTriggers::Ignore, "Target", 2.5f},
                      MaskCase{"AskedForByName", layers::mask({"Ignore Raycast"}), QueryTriggers::Collide,
                               "Ignored", -6.5f},
                      MaskCase{"Everything", layers::kAll, QueryTriggers::Collide, "Ignored", -6.5f}),
    caseName);

TEST_F(Line, NothingOnTheMaskOrPastTheEndIsNoHit) {
    // None of the four boxes is on layer 20.
    EXPECT_FALSE(w.physics.linecast({0, 0, -10}, {0, 0, 10}, layers::maskOf(20)));
    // This one stops at z = -7, half a metre short of the first box in the line.
    EXPECT_FALSE(w.physics.linecast({0, 0, -10}, {0, 0, -7}));
    EXPECT_FALSE(w.physics.raycast({0, 0, -10}, {0, 1, 0}));
    // A cast of no length, and below it one with no direction, give no hit rather than an error,
    // though the boxes lie straight ahead.
    EXPECT_FALSE(w.physics.raycast({0, 0, -10}, {0, 0, 1}, 0.0f));
    EXPECT_FALSE(w.physics.raycast({0, 0, -10}, {0, 0, 0}));
    // The direction is five long, and an endless cast must still work with it. Layer 0 alone rules
    // out the ignored box and the rock, and leaving out triggers rules out the volume, so the
    // target is the one collider left to find.
    auto far = w.physics.raycast({0, 0, -10}, {0, 0, 5}, Physics::kInfinity, layers::maskOf(0),
                                 QueryTriggers::Ignore);
    ASSERT_TRUE(far);
    EXPECT_EQ(far->collider->name(), "Target");
}

TEST_F(Line, ACastStartingInsideAColliderDoesNotHitIt) {
    // The start is the target's centre. Going back towards -z, the mask and the trigger choice
    // rule out the other three boxes, so any hit here could only be the target itself, met from
    // inside.
    auto hit = w.physics.linecast({0, 0, 3}, {0, 0, -10}, layers::maskOf(0), QueryTriggers::Ignore);
    EXPECT_FALSE(hit);
}

// The camera keeps the water layer out of every contact and still finds the surface by a cast.
TEST(Casts, LayersKeptApartStillSeeEachOtherInCasts) {
    // The world must exist before the free functions below are called, since they are given no
    // world of their own.
    World w;
    // Ten metres high and centred at -5, so its top, the surface, is at y = 0.
    auto& water = w.box("Water", {0, -5, 0}, {20, 10, 20});
    water.setLayer(layers::kWater);
    water.getComponent<BoxCollider>()->setTrigger(true);
    for (int layer = 0; layer < 30; ++layer)
        physics::ignoreLayerCollision(layers::kWater, layer);
    // The water is a trigger and the cast names no trigger choice, so this also relies on casts
    // letting triggers through by default.
    auto hit = physics::linecast({0, 10, 0}, {0, -10, 0}, layers::maskOf(layers::kWater));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Water");
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
}

// The diver's ground check asks for the tag of what lies under it.
TEST(Casts, TheGroundCheckSeesTheSeaFloorsTagAndTheBodyOfAHitCollider) {
    World w;
    // One metre thick and centred at -10.5, so the sand's top is at y = -10.
    w.box("Sand", {0, -10.5f, 0}, {50, 1, 50}).setTag("SeaFloor");
    auto& fish = w.object("Fish", {5, -9, 0});
    // Kinematic, so gravity does not pull the fish down during the frame and the heights below
    // hold.
    Rigidbody& rb = World::body(fish, true);
    // The position given is in world space even with a parent, so the spine sits right on the fish
    // and not at twice its offset. The collider is on the child and the body on the parent, which
    // lets the test tell the two apart.
    w.object("Spine", {5, -9, 0}, &fish.transform()).addComponent<BoxCollider>(Vec3(0.2f, 0.2f, 1));
    w.frames(1);

    // From -9.6 to -10.1 the cast passes the sand's top at -10 by a tenth of a metre, just enough
    // to touch it.
    auto ground = physics::linecast({0, -9.6f, 0}, {0, -10.1f, 0});
    ASSERT_TRUE(ground);
    EXPECT_TRUE(ground->gameObject().compareTag("SeaFloor"));
    // The sand has a collider but no Rigidbody, and a hit on such a collider carries a null body.
    EXPECT_EQ(ground->rigidbody, nullptr);
    // The same half-metre reach from higher up ends at -9.5, above the sand.
    EXPECT_FALSE(physics::linecast({0, -9.0f, 0}, {0, -9.5f, 0}));

    auto onFish = physics::raycast({5, -5, 0}, axis::down, 10.0f);
    ASSERT_TRUE(onFish);
    EXPECT_EQ(onFish->collider->name(), "Spine");
    // The hit names the child as the collider but the parent's body as the one it belongs to.
    EXPECT_EQ(onFish->rigidbody, &rb);
    // The spine is 0.2 high around y = -9, so its top is at -8.9.
    EXPECT_NEAR(onFish->point.y, -8.9f, 1e-4f);
    EXPECT_NEAR(onFish->normal.y, 1.0f, 1e-4f);
}

TEST(Casts, ACompoundBodyReportsTheChildColliderThatWasHit) {
    World w;
    auto& fish = w.object("Fish", {0, 0, 0});
    // A dynamic body, but without gravity, so it keeps its place through the frame.
    World::body(fish, false, false);
    // The parts are placed while the fish is still unturned at the origin, so world and local
    // positions agree. Turning the fish before this would give them other local places.
    w.object("Head", {0, 0, 1}, &fish.transform()).addComponent<SphereCollider>(0.2f);
    w.object("Spine", {0, 0.25f, 0}, &fish.transform()).addComponent<BoxCollider>(Vec3(0.1f, 0.1f, 1.5f));
    w.object("Body", {0, 0, -0.2f}, &fish.transform()).addComponent<BoxCollider>(Vec3(0.4f, 0.4f, 1.2f));
    // The turn lays the parts along x: the head is centred at x = 1, the spine runs from -0.75 to
    // 0.75 at y = 0.2 to 0.3, and the body from -0.8 to 0.4 at y = -0.2 to 0.2.
    fish.transform().setEulerAngles({0, 90, 0});  // turned: the head now points along +x
    w.frames(1);

    struct Aim {
        Vec3 from, to;
        const char* part;
    };
    // Each aim meets one part before the others. From +x the head comes first at 1.2, from above
    // the spine's top at 0.3 lies over the body's at 0.2, from below the body comes first at -0.2,
    // and from -x the line at y = 0 passes under the spine and meets the body at -0.8.
    for (Aim a : {Aim{{3, 0, 0}, {-3, 0, 0}, "Head"}, Aim{{-0.2f, 3, 0}, {-0.2f, -3, 0}, "Spine"},
                  Aim{{-0.2f, -3, 0}, {-0.2f, 3, 0}, "Body"}, Aim{{-3, 0, 0}, {3, 0, 0}, "Body"}}) {
        auto hit = physics::linecast(a.from, a.to);
        ASSERT_TRUE(hit) << a.part;
        EXPECT_EQ(hit->collider->name(), a.part);
    }
}

// The parts under a body go wherever it goes, turning with it; a part moved on its own, or a body grown,
// takes the part along too, whether the body's pose changed in the same step or not.
TEST(Casts, ABodysChildPartsFollowItsMovesTurnsAndTheirOwnMoves) {
    World w;
    auto& fish = w.object("Fish", {0, 0, 0});
    World::body(fish, false, false);
    GameObject& head = w.object("Head", {0, 0, 1}, &fish.transform());
    head.addComponent<SphereCollider>(0.2f);
    w.object("Body", {0, 0, 0}, &fish.transform()).addComponent<BoxCollider>(Vec3(0.2f, 0.2f, 0.6f));
    // The head's top, a cast straight down onto it finds, scaled with the fish.
    auto headAt = [](Vec3 p, float scale) {
        // The cast starts and ends 3 m from the expected centre. It must meet the head and not the
        // body, and at the right height: with a radius of 0.2 and a scale of 2 the top is 0.4
        // above the centre.
        auto hit = physics::linecast(p + Vec3(0, 3, 0), p - Vec3(0, 3, 0));
        return hit && hit->collider->name() == "Head" &&
               std::abs(hit->point.y - (p.y + 0.2f * scale)) < 1e-3f;
    };
    // The pose to set and the place it should bring the head to. at, yaw and scale belong to the
    // fish; headLocal is the head's place relative to it.
    struct Step {
        Vec3 at;
        float yaw;
        Vec3 headLocal;
        float scale;
        Vec3 headWorld;  // where the head is then
    };
    // Each step starts from the pose the last one left, and some change just one thing. The head's
    // place is at + turn(scale * headLocal): with yaw 90, +z becomes +x, so {0, 0, 2} at scale 2
    // from the origin lands at {4, 0, 0}. The fifth step moves only the head and the last only
    // scales the fish, so the part must follow without the body moving.
    const Step steps[] = {
        {{0, 0, 0}, 0, {0, 0, 1}, 1, {0, 0, 1}},     {{5, 0, 0}, 0, {0, 0, 1}, 1, {5, 0, 1}},
        {{5, 0, 0}, 90, {0, 0, 1}, 1, {6, 0, 0}},    {{-3, 1, 2}, 180, {0, 0, 1}, 1, {-3, 1, 1}},
        {{-3, 1, 2}, 180, {0, 0, 2}, 1, {-3, 1, 0}}, {{0, 0, 0}, 90, {0, 0, 2}, 1, {2, 0, 0}},
        {{0, 0, 0}, 90, {0, 0, 2}, 2, {4, 0, 0}},
    };
    for (const Step& s : steps) {
        fish.transform().setPositionAndRotation(s.at, euler({0, s.yaw, 0}));
        fish.transform().setLocalScale(Vec3(s.scale));
        head.transform().setLocalPosition(s.headLocal);
        w.frames(1);
        EXPECT_TRUE(headAt(s.headWorld, s.scale))
            << s.headWorld.x << "," << s.headWorld.y << "," << s.headWorld.z;
        // And still there a step later, with nothing changed.
        w.frames(1);
        EXPECT_TRUE(headAt(s.headWorld, s.scale));
    }
}

// Each shape's reach along +x, measured by a cast from the far side.
struct ShapeCase : Named {
    // Adds the collider to an object at the origin and may scale it afterwards. reach is the x of
    // the surface that a cast coming from +x should meet.
    std::function<void(GameObject&)> make;
    float reach;
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, ReachAsFarAsTheirSizeCentreAndScaleSay) {
    World w;
    GameObject& go = w.object("Shape", {0, 0, 0});
    GetParam().make(go);
    // No frame runs between making the shape and casting, so a new collider and a scale set after
    // it must both count at once.
    auto hit = physics::linecast({10, 0, 0}, {-10, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, GetParam().reach, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Casts, Shapes,
    ::testing::Values(
        ShapeCase{"Box", [](GameObject& go) { go.addComponent<BoxCollider>(Vec3(2, 1, 1)); }, 1.0f},
        ShapeCase{"BoxCentre",
                  [](GameObject& go) { go.addComponent<BoxCollider>(Vec3(2, 1, 1), Vec3(0.5f, 0, 0)); },
                  1.5f},
        ShapeCase{"BoxScaled",
                  [](GameObject& go) {
                      // The scale stretches the centre's offset as well as the size: (0.5 + 1) * 3
                      // = 4.5.
                      go.addComponent<BoxCollider>(Vec3(2, 1, 1), Vec3(0.5f, 0, 0));
                      go.transform().setLocalScale({3, 1, 1});
                  },
                  4.5f},
        ShapeCase{"SphereTakesTheLargestScale",
                  [](GameObject& go) {
                      // A sphere cannot be stretched, so the y scale of 4 widens it along x too:
                      // 0.5 * 4 = 2.
                      go.addComponent<SphereCollider>(0.5f);
                      go.transform().setLocalScale({1, 4, 1});
                  },
                  2.0f},
        ShapeCase{"CapsuleAlongX",
                  [](GameObject& go) { go.addComponent<CapsuleCollider>(0.25f, 3.0f, CapsuleCollider::X); },
                  1.5f},
        ShapeCase{"CapsuleAlongY",
                  [](GameObject& go) { go.addComponent<CapsuleCollider>(0.25f, 3.0f, CapsuleCollider::Y); },
                  0.25f},
        ShapeCase{"CapsuleShorterThanItsWidth",
                  [](GameObject& go) { go.addComponent<CapsuleCollider>(0.5f, 0.2f, CapsuleCollider::X); },
                  0.5f},
        ShapeCase{"ChildUnderAScaledParent",
                  [](GameObject& go) {
                      // The parent's scale moves the child out to x = 2 and doubles its radius to
                      // 0.5, which together reach 2.5.
                      go.transform().setLocalScale({2, 2, 2});
                      GameObject& child = go.scene().createObject("Child", &go.transform());
                      child.transform().setLocalPosition({1, 0, 0});
                      child.addComponent<SphereCollider>(0.25f);
                  },
                  2.5f},
        ShapeCase{"Mesh",
                  [](GameObject& go) {
                      // A single upright triangle in the plane x = 0.75, with the cast's line
                      // passing through its inside.
                      auto mesh = std::make_shared<CollisionMesh>();
                      mesh->vertices = {{0.75f, -1, -1}, {0.75f, 1, -1}, {0.75f, 0, 1}};
                      mesh->triangles = {0, 1, 2};
                      go.addComponent<MeshCollider>(mesh);
                  },
                  0.75f}),
    caseName);

TEST(Casts, ShapeChangesAfterCreationTakeEffect) {
    World w;
    GameObject& go = w.object("Shape", {0, 0, 0});
    auto& box = go.addComponent<BoxCollider>(Vec3(1.0f));
    // No hit gives -100, a value no real hit can give since the cast stays between -10 and 10.
    auto reach = [] {
        auto hit = physics::linecast({10, 0, 0}, {-10, 0, 0});
        return hit ? hit->point.x : -100.0f;
    };
    EXPECT_NEAR(reach(), 0.5f, 1e-3f);
    // From here each change adds to the ones before it and is cast against with no frame in
    // between. Half of 4 gives 2, the centre at 1 makes it 3, the scale of 0.5 halves that to 1.5,
    // and the move to x = -1 leaves 0.5.
    box.setSize({4, 1, 1});
    EXPECT_NEAR(reach(), 2.0f, 1e-3f);
    box.setCenter({1, 0, 0});
    EXPECT_NEAR(reach(), 3.0f, 1e-3f);
    go.transform().setLocalScale({0.5f, 1, 1});
    EXPECT_NEAR(reach(), 1.5f, 1e-3f);
    go.transform().setPosition({-1, 0, 0});
    EXPECT_NEAR(reach(), 0.5f, 1e-3f);
    box.setEnabled(false);
    EXPECT_EQ(reach(), -100.0f);
    // Switched on again, the box still has the size, centre, scale and place it had before.
    box.setEnabled(true);
    EXPECT_NEAR(reach(), 0.5f, 1e-3f);
}

TEST(Casts, ABadMeshIsLeftOutWithAnErrorLine) {
    World w;
    // Must be there before the collider is added, so that the error is caught whenever it is
    // logged.
    engine::log::Capture capture;
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}};
    // Two vertices have the numbers 0 and 1, so the triangle's third corner, 2, does not exist.
    // The collider is then left out whole, and the cast finds nothing.
    mesh->triangles = {0, 1, 2};
    w.object("Terrain").addComponent<MeshCollider>(mesh);
    EXPECT_FALSE(physics::raycast({0.2f, 5, 0.1f}, axis::down));
    EXPECT_TRUE(capture.contains(engine::log::Level::Error, "mesh collider of 'Terrain' names vertex 2"));
}

// Meshes' collision trees are kept across worlds by their triangles: a floor of the same triangles but
// raised, scaled or sloped elsewhere in a later world is hit where it is, and the first floor again
// where it was.
TEST(Casts, AFloorOfTheSameTrianglesInALaterWorldIsHitWhereItStands) {
    // A grid of 5 by 5 vertices from -2 to 2 in x and z. The slope is counted from the edge at x =
    // -2, where the column number is 0, not from the middle.
    auto floor = [](float height, float slope) {
        auto mesh = std::make_shared<CollisionMesh>();
        for (int z = 0; z <= 4; ++z)
            for (int x = 0; x <= 4; ++x)
                mesh->vertices.push_back({static_cast<float>(x) - 2.0f,
                                          height + slope * static_cast<float>(x),
                                          static_cast<float>(z) - 2.0f});
        for (std::uint32_t z = 0; z < 4; ++z)
            for (std::uint32_t x = 0; x < 4; ++x) {
                // The cell's first corner; a + 1 is the next along x and a + 5 the next along z.
                // The first cell is split into triangles 0, 5, 1 and 1, 5, 6, so all floors share
                // the same indices and differ in their vertices.
                const std::uint32_t a = z * 5 + x;
                mesh->triangles.insert(mesh->triangles.end(), {a, a + 5, a + 1, a + 1, a + 5, a + 6});
            }
        return mesh;
    };
    struct Case {
        float height, slope, scale, expected;  // what a cast down at x = 1.5 meets
    };
    // The sloped floor is met at 0.5 * (1.5 + 2) = 1.75, and the one raised by 1 at scale 2 is met
    // at 2. The last case repeats the first, after the others have had their turn.
    for (const Case c :
         {Case{0, 0, 1, 0}, Case{3, 0, 1, 3}, Case{0, 0.5f, 1, 1.75f}, Case{1, 0, 2, 2}, Case{0, 0, 1, 0}}) {
        World w;
        GameObject& go = w.object("Floor");
        go.transform().setLocalScale(Vec3(c.scale));
        go.addComponent<MeshCollider>(floor(c.height, c.slope));
        const auto hit = physics::raycast({1.5f, 20, 0.25f}, axis::down);
        ASSERT_TRUE(hit) << c.height << " " << c.slope << " " << c.scale;
        EXPECT_NEAR(hit->point.y, c.expected, 1e-4f) << c.height << " " << c.slope << " " << c.scale;
    }
}

}  // namespace

namespace {

// A static collider is placed again only when its transform or its layer changed: a move, a turn or a
// new scale of anything above it, or a new layer, must reach the casts, whether a step came between or not.
TEST(Casts, AStaticColliderFollowsEveryChangeAboveIt) {
    World w;
    GameObject& reef = w.object("Reef");
    // With no Rigidbody on it or above it, the rock is a static collider that moves only through
    // its transforms.
    GameObject& rock = w.object("Rock", {0, 0, 0}, &reef.transform());
    rock.addComponent<BoxCollider>(Vec3(1.0f));
    auto nearFaceOn = [&](float x) {
        // The default mask is used, so a rock on the Ignore Raycast layer is not found. That is
        // what the layer checks at the end rely on.
        auto hit = w.physics.linecast({x, 0, -10}, {x, 0, 10});
        return hit ? std::optional<float>(hit->point.z) : std::nullopt;
    };
    ASSERT_TRUE(nearFaceOn(0.0f));
    EXPECT_NEAR(*nearFaceOn(0.0f), -0.5f, 1e-3f);

    reef.transform().setPosition({5, 0, 0});
    EXPECT_FALSE(nearFaceOn(0.0f)) << "a cast right after the parent's move";
    ASSERT_TRUE(nearFaceOn(5.0f));

    w.frames(3);
    // The rock sits at the reef's origin, so scaling the reef keeps it at x = 5 and grows its half
    // size from 0.5 to 2.
    reef.transform().setLocalScale(Vec3(4.0f));
    w.frames(1);
    ASSERT_TRUE(nearFaceOn(5.0f));
    EXPECT_NEAR(*nearFaceOn(5.0f), -2.0f, 1e-3f) << "the scale of the parent after a step";
    // Back to 1 before the next move, or the rock's local 3 m would count as 12.
    reef.transform().setLocalScale(Vec3(1.0f));

    reef.transform().setLocalEulerAngles({0, 90, 0});
    rock.transform().setLocalPosition({0, 0, 3});  // 3 m along the reef's forward, now +x
    w.frames(1);
    // The rock now spans x from 7.5 to 8.5, so its old place must be empty.
    EXPECT_FALSE(nearFaceOn(5.0f));
    ASSERT_TRUE(nearFaceOn(8.0f));
    EXPECT_NEAR(*nearFaceOn(8.0f), -0.5f, 1e-3f);

    // A new layer, with nothing moved, counts too.
    w.frames(2);
    // The cast straight after must already miss the rock, and after a frame the way back to layer
    // 0 must count just as promptly.
    rock.setLayer(layers::kIgnoreRaycast);
    EXPECT_FALSE(nearFaceOn(8.0f));
    w.frames(1);
    rock.setLayer(0);
    EXPECT_TRUE(nearFaceOn(8.0f));
}

}  // namespace
