/*
 * Feeds touch and key events to the input module and checks what each following frame sees. Events
 * are queued by free functions such as touchDown() and keyUp(), and take effect when frame()
 * samples them; the getters then describe that frame until the next sample. A test therefore has
 * to call frame() between sending an event and asking about it.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"

using namespace engine;

namespace {

// The events and states belong to the input namespace and not to the fixture, so they are cleared
// on both sides of a test; otherwise a finger left down would show up in the next one.
struct InputTest : ::testing::Test {
    InputSystem system;
    InputTest() { input::reset(); }
    ~InputTest() override { input::reset(); }
    void frame() { system.sampleInput(); }
};

TEST_F(InputTest, ATouchGoesThroughBeganMovedStationaryEndedAndIsThenGone) {
    input::touchDown(0, {100, 200});
    frame();
    ASSERT_EQ(input::touchCount(), 1);
    EXPECT_EQ(input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input::getTouch(0).position, Vec2(100, 200));

    input::touchMove(0, {110, 190});
    input::touchMove(0, {130, 180});
    frame();
    EXPECT_EQ(input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input::getTouch(0).position, Vec2(130, 180));
    // Measured from where the last frame left the finger: (100, 200) to (130, 180) gives (30,
    // -20), though the last move alone was (20, -10).
    EXPECT_EQ(input::getTouch(0).deltaPosition, Vec2(30, -20));  // both moves add up

    frame();
    EXPECT_EQ(input::getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input::getTouch(0).deltaPosition, Vec2(0, 0));

    input::touchUp(0, {130, 180});
    frame();
    EXPECT_EQ(input::getTouch(0).phase, TouchPhase::Ended);
    // Ended is shown for one frame, and the touch leaves the list on the next.
    frame();
    EXPECT_EQ(input::touchCount(), 0);
}

// All three events arrive before one sample, yet a game that looks once a frame must not miss the
// tap. The release is therefore held back to the second frame, which also carries the final
// position (7, 5).
TEST_F(InputTest, ATapWithinOneFrameIsSeenAsAPressThenARelease) {
    input::touchDown(0, {5, 5});
    input::touchMove(0, {6, 5});
    input::touchUp(0, {7, 5});
    frame();
    ASSERT_EQ(input::touchCount(), 1);
    EXPECT_EQ(input::getTouch(0).phase, TouchPhase::Began);
    frame();
    ASSERT_EQ(input::touchCount(), 1);
    EXPECT_EQ(input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input::getTouch(0).position, Vec2(7, 5));
    frame();
    EXPECT_EQ(input::touchCount(), 0);
}

TEST_F(InputTest, FingersKeepTheOrderTheyWentDownIn) {
    input::touchDown(3, {1, 1});
    frame();
    input::touchDown(1, {2, 2});
    frame();
    ASSERT_EQ(input::touchCount(), 2);
    EXPECT_EQ(input::getTouch(0).fingerId, 3);
    EXPECT_EQ(input::getTouch(1).fingerId, 1);
    EXPECT_EQ(input::getTouch(1).phase, TouchPhase::Began);
    input::touchUp(3, {1, 1});
    // Two frames are needed: the first shows finger 3 as Ended, the second drops it, and finger 1
    // moves from index 1 to index 0.
    frame();
    frame();
    ASSERT_EQ(input::touchCount(), 1);
    EXPECT_EQ(input::getTouch(0).fingerId, 1);
    // Reading past the end gives an empty touch instead of undefined behaviour.
    EXPECT_EQ(input::getTouch(5).fingerId, 0);
}

TEST_F(InputTest, KeyEdgesLastOneFrameAndAPressAndReleaseInOneFrameAreBothSeen) {
    input::keyDown(Key::Escape);
    input::keyUp(Key::Escape);
    frame();
    EXPECT_TRUE(input::getKeyDown(Key::Escape));
    // The key counts as held for this frame although its release has already been sent; the
    // release shows a frame later.
    EXPECT_TRUE(input::getKey(Key::Escape));
    frame();
    EXPECT_FALSE(input::getKeyDown(Key::Escape));
    EXPECT_TRUE(input::getKeyUp(Key::Escape));
    EXPECT_FALSE(input::getKey(Key::Escape));
    frame();
    EXPECT_FALSE(input::getKeyUp(Key::Escape));
    EXPECT_FALSE(input::getKeyDown(Key::F12));
}

// Neither event may create a touch, so the count stays at zero after the sample.
TEST_F(InputTest, MovesAndReleasesOfAFingerThatIsNotDownAreIgnored) {
    input::touchMove(9, {1, 1});
    input::touchUp(9, {1, 1});
    frame();
    EXPECT_EQ(input::touchCount(), 0);
}

}  // namespace
