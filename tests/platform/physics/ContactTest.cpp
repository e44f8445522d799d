/*
 * Runs small worlds one step at a time and checks which collision and trigger events each object
 * hears. A test builds colliders and bodies, attaches recorders with World::record, runs frames,
 * then reads the recorded lines, such as "enter Floor", and the stored collisions. The tests go
 * from the life of one contact, through the rules on who hears what and the filters by layer and
 * detection flag, to fast swept bodies and a callback that changes its own body. Recorders go on
 * before the frames that matter, since they hold only what they have heard.
 */
#include <gtest/gtest.h>

#include "Support.h"

using namespace physics_test;

namespace {

// A ball dropped on a floor: the contact begins once, continues every step it lasts, and ends once
// after the ball is lifted away.
TEST(Contacts, BeginOnceContinueEachStepAndEndAfterSeparation) {
    BallOverFloor w(0.6f);

    int stepsTouching = 0;
    for (int i = 0; i < 60; ++i) {
        // Compares the log before and after each single step, so a step with an enter or a stay
        // counts once.
        std::size_t before = w.onBall.calls.size();
        w.frames(1);
        if (w.onBall.calls.size() > before) ++stepsTouching;
    }
    ASSERT_EQ(w.onBall.count("enter"), 1);
    EXPECT_EQ(w.onBall.calls.front(), "enter Floor");
    EXPECT_EQ(w.onBall.count("stay"), stepsTouching - 1);  // every step after the first
    // The fall uses up the first steps, so fewer than all 60 can be touching.
    EXPECT_GT(stepsTouching, 40);
    EXPECT_EQ(w.onFloor.count("enter Ball"), 1);
    EXPECT_EQ(w.onFloor.count("stay Ball"), w.onBall.count("stay"));

    // A jump by the transform, with no exit asked for: the next step has to notice the separation
    // and tell both sides.
    w.ball.transform().setPosition({0, 5, 0});
    w.frames(1);
    EXPECT_EQ(w.onBall.calls.back(), "exit Floor");
    EXPECT_EQ(w.onFloor.calls.back(), "exit Ball");
    EXPECT_EQ(w.onBall.count("exit"), 1);
    // Too short a time to fall back from y = 5, so any further event here would be a repeated exit
    // or a false enter.
    w.frames(5);
    EXPECT_EQ(w.onBall.count("exit"), 1);
    EXPECT_EQ(w.onBall.count("enter"), 1);
}

TEST(Contacts, ACollisionNamesTheOtherSideAndHowTheyMet) {
    BallOverFloor w(1.0f, 0.25f);
    w.frames(40);

    ASSERT_EQ(w.onBall.enters.size(), 1u);
    const Collision& hit = w.onBall.enters[0];
    // Seen from the ball, the plain fields name the floor and thisCollider names the ball's own.
    // The floor's record below has the same meeting with the sides swapped.
    EXPECT_EQ(hit.collider, w.floorObject.getComponent<BoxCollider>());
    EXPECT_EQ(hit.gameObject, &w.floorObject);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.thisCollider, w.ball.getComponent<SphereCollider>());
    // The velocity is the hearer's own less the other's: a ball falling at -v onto a floor at rest
    // gives -v here and +v in the floor's record.
    EXPECT_LT(hit.relativeVelocity.y, -2.0f);  // falling onto a floor at rest
    // The contact points are kept in a list beside the collisions, with the same index for the
    // same event.
    ASSERT_FALSE(w.onBall.enterContacts[0].empty());
    const ContactPoint& p = w.onBall.enterContacts[0][0];
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // from the floor towards the ball
    EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    EXPECT_EQ(p.thisCollider, hit.thisCollider);
    EXPECT_EQ(p.otherCollider, hit.collider);

    ASSERT_EQ(w.onFloor.enters.size(), 1u);
    EXPECT_EQ(w.onFloor.enters[0].rigidbody, &w.rb);
    EXPECT_EQ(w.onFloor.enters[0].gameObject, &w.ball);
    EXPECT_GT(w.onFloor.enters[0].relativeVelocity.y, 2.0f);
    // The normal points towards whoever hears the event, so for the floor it is turned downwards.
    EXPECT_NEAR(w.onFloor.enterContacts[0][0].normal.y, -1.0f, 1e-3f);
}

// Who touches whom: contacts need a dynamic body, trigger events need a body of any kind, and a body
// with detection off takes part in nothing.
enum class Side { Static, StaticTrigger, Dynamic, Kinematic, KinematicTrigger, DynamicTrigger, DynamicBlind };

// One expectation serves both sides, since A and B must hear the same event with only the name
// changed. A pair therefore needs listing in one order only.
struct RuleCase : Named {
    Side a, b;
    const char* heard;  // what A hears in the first step, or "" for nothing
};

// Makes a box and adds what the side calls for. Static matches none of the conditions and stays a
// bare collider; DynamicBlind gets its body first, because the detection flag is set on that body.
GameObject& makeSide(World& w, const std::string& name, Vec3 at, Side side) {
    GameObject& go = w.box(name, at);
    auto* collider = go.getComponent<BoxCollider>();
    if (side == Side::StaticTrigger || side == Side::KinematicTrigger || side == Side::DynamicTrigger)
        collider->setTrigger(true);
    if (side == Side::Dynamic || side == Side::DynamicTrigger || side == Side::DynamicBlind)
        World::body(go, false, false);
    if (side == Side::Kinematic || side == Side::KinematicTrigger) World::body(go, true);
    if (side == Side::DynamicBlind) go.getComponent<Rigidbody>()->setDetectCollisions(false);
    return go;
}

class Rules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(Rules, WhoHearsWhat) {
    const RuleCase c = GetParam();
    World w;
    GameObject& a = makeSide(w, "A", {0, 0, 0}, c.a);
    // Unit boxes half a unit apart overlap from the start, so a single step is enough to bring out
    // any event.
    GameObject& b = makeSide(w, "B", {0.5f, 0, 0}, c.b);
    auto& onA = World::record(a);
    auto& onB = World::record(b);
    w.frames(1);
    std::vector<std::string> expected;
    // An empty string leaves the list empty, and comparing whole lists also catches an extra or
    // repeated event. "trigger+" becomes "trigger+ B" for A and "trigger+ A" for B.
    if (*c.heard) expected.push_back(std::string(c.heard) + " B");
    EXPECT_EQ(onA.calls, expected);
    expected.clear();
    if (*c.heard) expected.push_back(std::string(c.heard) + " A");
    EXPECT_EQ(onB.calls, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, Rules,
    ::testing::Values(RuleCase{"DynamicStatic", Side::Dynamic, Side::Static, "enter"},
                      RuleCase{"DynamicDynamic", Side::Dynamic, Side::Dynamic, "enter"},
                      RuleCase{"DynamicKinematic", Side::Dynamic, Side::Kinematic, "enter"},
                      RuleCase{"KinematicKinematic", Side::Kinematic, Side::Kinematic, ""},
                      RuleCase{"KinematicStatic", Side::Kinematic, Side::Static, ""},
                      RuleCase{"StaticStatic", Side::Static, Side::Static, ""},
                      RuleCase{"KinematicInStaticTrigger", Side::Kinematic, Side::StaticTrigger, "trigger+"},
                      RuleCase{"DynamicInStaticTrigger", Side::Dynamic, Side::StaticTrigger, "trigger+"},
                      RuleCase{"StaticInStaticTrigger", Side::Static, Side::StaticTrigger, ""},
                      RuleCase{"KinematicTriggerOverStatic", Side::KinematicTrigger, Side::Static,
                               "trigger+"},
                      RuleCase{"TriggerOfADynamicBody", Side::DynamicTrigger, Side::Static, "trigger+"},
                      RuleCase{"TwoTriggersOneBody", Side::KinematicTrigger, Side::StaticTrigger, "trigger+"},
                      RuleCase{"BlindAgainstStatic", Side::DynamicBlind, Side::Static, ""},
                      RuleCase{"BlindAgainstDynamic", Side::DynamicBlind, Side::Dynamic, ""},
                      RuleCase{"BlindInTrigger", Side::DynamicBlind, Side::StaticTrigger, ""}),
    caseName);

// The game moves fish and the camera by their transforms: a kinematic body moved into a resting dynamic
// one starts a contact both hear, and pushes it.
TEST(Contacts, AKinematicBodyMovedByItsTransformIntoADynamicOneBeginsOnBoth) {
    World w;
    auto& pusher = w.box("Pusher", {-3, 0, 0});
    World::body(pusher, true);
    auto& ball = w.sphere("Ball", {0, 0, 0});
    Rigidbody& rb = World::body(ball, false, false);
    auto& onPusher = World::record(pusher);
    auto& onBall = World::record(ball);
    // With nothing moving and a gap between the two, these steps must stay silent.
    w.frames(3);
    EXPECT_TRUE(onPusher.calls.empty());

    // The pusher's face starts at x = -2.5 and the ball's near side is at -0.5, so eight moves of
    // 0.25 close the gap and ten are allowed. The loop ends at the first event, which keeps the
    // pusher from being driven far into the ball.
    for (int i = 0; i < 10 && onBall.calls.empty(); ++i) {
        pusher.transform().translate({0.25f, 0, 0}, Space::World);
        w.frames(1);
    }
    ASSERT_FALSE(onBall.calls.empty());
    EXPECT_EQ(onBall.calls.front(), "enter Pusher");
    EXPECT_EQ(onPusher.calls.front(), "enter Ball");
    EXPECT_EQ(onBall.enters[0].rigidbody, pusher.getComponent<Rigidbody>());
    // Negative because the ball at rest hears its own velocity less the pusher's. The bounds are
    // wide, but they show that a move by the transform counts as real speed: 0.25 m in a 0.02 s
    // step is 12.5 m/s.
    EXPECT_GT(onBall.enters[0].relativeVelocity.x, -20.0f);
    EXPECT_LT(onBall.enters[0].relativeVelocity.x, -1.0f);  // the pusher came at 12.5 m/s
    w.frames(2);
    // The pusher has stopped by now, so the ball must have been given a speed of its own.
    EXPECT_GT(rb.velocity().x, 0.5f);
    EXPECT_GT(ball.transform().position().x, 0.0f);
}

TEST(Contacts, EveryComponentOnBothObjectsAndOnTheBodysObjectHearsEvenDisabledOnes) {
    World w;
    // The fish has the body but no collider, and the head has the collider but no body; both must
    // hear the one contact.
    auto& fish = w.object("Fish", {0, 1.0f, 0});
    World::body(fish);
    auto& onFish = World::record(fish);
    auto& head = w.object("Head", {0, 1.0f, 0}, &fish.transform());
    head.addComponent<SphereCollider>(0.3f);
    auto& onHead = World::record(head);
    auto& floor = w.floor();
    auto& first = World::record(floor);
    auto& second = World::record(floor);
    // Disabling the component doesn't stop its callbacks: the second recorder must count the same
    // enter as the first.
    second.setEnabled(false);
    w.frames(40);

    EXPECT_EQ(onFish.count("enter Floor"), 1);
    EXPECT_EQ(onHead.count("enter Floor"), 1);
    EXPECT_EQ(first.count("enter Head"), 1);
    EXPECT_EQ(second.count("enter Head"), 1);
    ASSERT_EQ(onFish.enters.size(), 1u);
    EXPECT_EQ(onFish.enters[0].thisCollider, head.getComponent<SphereCollider>());
    EXPECT_EQ(first.enters[0].rigidbody, fish.getComponent<Rigidbody>());
    // The other side is named by the object that holds the collider, here the head, while the body
    // beside it is the fish's.
    EXPECT_EQ(first.enters[0].gameObject, &head);
}

TEST(Contacts, ABodyWithDetectionOffTouchesNothingAndHearsNothing) {
    BallOverFloor w(0.6f);
    // Switched off before the first step, so there is never a contact to end.
    w.rb.setDetectCollisions(false);
    w.frames(50);
    EXPECT_TRUE(w.onBall.calls.empty());
    EXPECT_TRUE(w.onFloor.calls.empty());
    EXPECT_LT(w.ball.transform().position().y, -2.0f);  // fell through
}

TEST(Contacts, DetectionTurnedOffMidContactEndsItForTheOtherSideOnly) {
    // The ball starts where it just touches the floor, so a few steps are enough for the contact
    // to begin.
    BallOverFloor w(0.5f);
    w.frames(5);
    ASSERT_EQ(w.onBall.count("enter"), 1);
    w.rb.setDetectCollisions(false);
    // Counted after the switch, so even an exit sent to the ball in the following steps would
    // show. The floor, whose detection is still on, hears its exit once.
    std::size_t heard = w.onBall.calls.size();
    w.frames(5);
    EXPECT_EQ(w.onBall.calls.size(), heard);
    EXPECT_EQ(w.onFloor.calls.back(), "exit Ball");
    EXPECT_EQ(w.onFloor.count("exit"), 1);
}

TEST(Contacts, IgnoredLayerPairsNeitherCollideNorReport) {
    World w;
    auto& floor = w.floor();
    floor.setLayer(9);
    auto& ball = w.sphere("Ball", {0, 0.6f, 0});
    ball.setLayer(8);
    World::body(ball);
    auto& onBall = World::record(ball);
    // Falls beside the first ball on a layer that isn't part of the ignored pair, to show that
    // only that pair is cut and not the floor as a whole.
    auto& other = w.sphere("Other", {3, 0.6f, 0});
    other.setLayer(10);
    World::body(other);
    physics::ignoreLayerCollision(8, 9);
    // Asked with the layers the other way round, because a pair has no order.
    EXPECT_TRUE(physics::getIgnoreLayerCollision(9, 8));
    w.frames(50);
    EXPECT_TRUE(onBall.calls.empty());
    EXPECT_LT(ball.transform().position().y, -2.0f);
    EXPECT_NEAR(other.transform().position().y, 0.5f, 0.02f);  // another layer still lands
}

TEST(Contacts, IgnoringALayerPairMidContactEndsItAndLetsGo) {
    World w;
    auto& floor = w.floor();
    floor.setLayer(9);
    auto& ball = w.sphere("Ball", {0, 0.5f, 0});
    World::body(ball);
    auto& onBall = World::record(ball);
    w.frames(5);
    ASSERT_EQ(onBall.count("enter"), 1);
    // The ball is left on layer 0, so this cuts a contact that is already resting. Unlike turning
    // detection off, it lets the ball itself hear the exit, and the ball must then start to fall.
    physics::ignoreLayerCollision(0, 9);
    w.frames(30);
    EXPECT_EQ(onBall.calls.back(), "exit Floor");
    EXPECT_LT(ball.transform().position().y, -0.5f);
    // Passing false lifts the rule for the pair again.
    physics::ignoreLayerCollision(0, 9, false);
    EXPECT_FALSE(physics::getIgnoreLayerCollision(0, 9));
}

TEST(Contacts, ChangingAnObjectsLayerRefiltersIt) {
    World w;
    w.floor().setLayer(9);
    auto& ball = w.sphere("Ball", {0, 0.5f, 0});
    World::body(ball);
    // Set while the ball is still on layer 0, so at first the rule doesn't touch it and the ball
    // rests on the floor. Moving the ball to layer 8 is then the only change that can make it
    // fall.
    physics::ignoreLayerCollision(8, 9);
    w.frames(10);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    ball.setLayer(8);
    w.frames(30);
    EXPECT_LT(ball.transform().position().y, -0.5f);
}

// A 5 cm ball at 100 m/s crosses 2 m a step, twenty times the 10 cm box: only a swept body hits it.
struct FastCase : Named {
    CollisionDetectionMode mode;
    // Dynamic and Kinematic give the target a body; Static leaves it a bare box.
    Side target;
    bool hits;
};

class FastBodies : public ::testing::TestWithParam<FastCase> {};

TEST_P(FastBodies, ASweptSmallFastBodyHitsAThinBoxInsteadOfTunnelling) {
    const FastCase c = GetParam();
    World w;
    auto& target = w.box("Target", {0, 0, 1.0f}, Vec3(0.1f));
    // A hundred times the ball's mass, so the hit barely moves the box.
    if (c.target == Side::Dynamic) World::body(target, false, false).setMass(5.0f);
    if (c.target == Side::Kinematic) World::body(target, true);
    auto& ball = w.sphere("Ball", {0, 0, -0.6f}, 0.025f);  // discrete steps land at 1.4, 3.4, ...
    Rigidbody& rb = World::body(ball, false, false);
    rb.setMass(0.05f);
    rb.setCollisionDetectionMode(c.mode);
    rb.setVelocity({0, 0, 100.0f});
    auto& onBall = World::record(ball);
    auto& onTarget = World::record(target);

    float furthest = -1.0f;
    for (int i = 0; i < 10; ++i) {
        w.frames(1);
        // Measured against the target's current place, since a dynamic target may move when
        // struck.
        furthest = std::max(furthest, ball.transform().position().z - target.transform().position().z);
    }
    if (c.hits) {
        EXPECT_EQ(onBall.count("enter Target"), 1);
        EXPECT_EQ(onTarget.count("enter Ball"), 1);
        EXPECT_LT(furthest, 0.05f);  // never past the box's middle
        ASSERT_FALSE(onBall.enters.empty());
        // The speed at which they met, not what is left of it after the hit.
        EXPECT_GT(onBall.enters[0].relativeVelocity.z, 50.0f);
    } else {
        EXPECT_EQ(onBall.count("enter"), 0);
        // Ten steps of 2 m from -0.6 end near z = 19.4, well past the box.
        EXPECT_GT(ball.transform().position().z, 5.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, FastBodies,
    ::testing::Values(FastCase{"ContinuousIntoStatic", CollisionDetectionMode::Continuous, Side::Static,
                               true},
                      FastCase{"ContinuousDynamicIntoDynamic", CollisionDetectionMode::ContinuousDynamic,
                               Side::Dynamic, true},
                      FastCase{"SpeculativeIntoKinematic", CollisionDetectionMode::ContinuousSpeculative,
                               Side::Kinematic, true},
                      // What the sweep is for: a discrete body steps right over the box.
                      FastCase{"DiscreteTunnels", CollisionDetectionMode::Discrete, Side::Static, false}),
    caseName);

// The spear's strike: a fast shaft meets a fish made of named colliders, learns which one it hit, goes
// kinematic and blind inside the callback, sticks under that collider and rides along with the fish.
TEST(Contacts, AShaftLearnsTheColliderItHitSticksUnderItAndMovesWithTheFish) {
    World w;
    auto& fish = w.object("Fish", {0, 0, 3.0f});
    World::body(fish, false, false).setMass(3.0f);
    // The body spans z 3.1 to 3.7 and the head z 2.8 to 3.1, so a shaft coming along +z has to
    // meet the head first.
    auto& body = w.object("Body", {0, 0, 3.4f}, &fish.transform());
    body.addComponent<BoxCollider>(Vec3(0.3f, 0.3f, 0.6f));
    auto& head = w.object("Head", {0, 0, 2.95f}, &fish.transform());
    head.addComponent<SphereCollider>(0.15f);
    auto& onFish = World::record(fish);

    auto& shaft = w.object("Shaft", {0, 0, 0});
    shaft.setLayer(8);
    // Half a unit long, so its tip starts at z = 0.25. At 60 m/s it covers 1.2 m a step and
    // reaches the head at 2.8 in the third step.
    shaft.addComponent<CapsuleCollider>(0.01f, 0.5f, CapsuleCollider::Z);
    Rigidbody& rb = World::body(shaft, false, false);
    rb.setMass(0.2f);
    rb.setCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    rb.setVelocity({0, 0, 60.0f});
    auto& onShaft = World::record(shaft);
    std::vector<std::string> struck;
    onShaft.onEnter = [&](const Collision& c) {
        // Once the first hit has turned detection off, a further enter is passed over, so the
        // shaft can't be moved under a second collider.
        if (!rb.detectCollisions()) return;
        struck.push_back(c.collider->name());
        EXPECT_EQ(c.rigidbody, fish.getComponent<Rigidbody>());
        rb.setKinematic(true);
        rb.setDetectCollisions(false);
        // The local position is set to zero right after the change of parent, so the shaft ends at
        // the head's centre wherever it was when it struck.
        shaft.transform().setParent(&c.collider->transform(), false);
        shaft.transform().setLocalPosition(Vec3(0.0f));
    };
    w.frames(10);
    ASSERT_EQ(struck, std::vector<std::string>{"Head"});
    EXPECT_EQ(onShaft.count("enter"), 1);
    // Detection went off inside the enter callback, so no later step may report the contact to the
    // shaft. The fish still hears its own enter.
    EXPECT_EQ(onShaft.count("stay"), 0);
    EXPECT_EQ(onFish.count("enter Shaft"), 1);
    EXPECT_EQ(shaft.transform().parent(), &head.transform());

    // The fish swims on by its transform; the shaft's body follows, as a cast finds.
    for (int i = 0; i < 5; ++i) {
        fish.transform().translate({0.5f, 0, 0}, Space::World);
        w.frames(1);
    }
    Vec3 at = head.transform().position();
    EXPECT_NEAR(shaft.transform().position().x, at.x, 1e-4f);
    // The body's position is read apart from the transform's: the shaft is moved only through its
    // parents, and both have to arrive.
    EXPECT_NEAR(rb.position().x, at.x, 1e-4f);
    // The shaft lies inside the head, so the mask takes layer 8 alone to keep the head from
    // stopping the cast. The shaft must be found although its detection is off.
    auto hit = physics::linecast(at + Vec3(0, 1, 0), at - Vec3(0, 1, 0), layers::maskOf(8));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Shaft");
}

}  // namespace
