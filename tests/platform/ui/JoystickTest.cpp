#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "support/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The dive's heads-up layout in small: the joystick's touch area covers the left half, a fire button sits
// inside that area on top of it, and the knob's base is 256 wide (a radius of 128).
struct JoystickTest : ui_testing::UiFixture {
    FloatingJoystick& joystick = makeJoystick();
    int fires = 0;
    Button& fire = makeFire();

    FloatingJoystick& makeJoystick() {
        FloatingJoystick& j = widget<FloatingJoystick>("Joystick", 0, 0, 960, 1080);
        j.getComponent<Image>()->color = Color::clear();
        auto& bg = *box("Background", j.gameObject(), 0, 0, 256, 256).getComponent<RectTransform>();
        bg.pivot = {0.5f, 0.5f};
        bg.gameObject().addComponent<Image>().raycastTarget = false;
        auto& knob = scene.createObject("Handle", &bg.transform()).addComponent<RectTransform>();
        knob.sizeDelta = {100, 100};
        j.background = bg;
        j.handle = knob;
        return j;
    }
    Button& makeFire() {
        Button& b = widget<Button>("FireButton", 700, 100, 200, 200);
        b.onClick.addListener([this] { ++fires; });
        return b;
    }
};

TEST_F(JoystickTest, ATouchInItsAreaPlacesItUnderTheFinger) {
    engine.frame(0.02f);  // the base set up after creation is hidden by the first frame
    EXPECT_FALSE(joystick.background->gameObject().activeSelf());
    EXPECT_FALSE(joystick.held());
    events.press({300, 400});
    EXPECT_TRUE(joystick.held());
    ASSERT_TRUE(joystick.background->gameObject().activeSelf());
    EXPECT_NEAR(joystick.background->screenRect().center().x, 300.0f, 1e-3f);
    EXPECT_NEAR(joystick.background->screenRect().center().y, 400.0f, 1e-3f);
    EXPECT_EQ(joystick.horizontal(), 0.0f);
    EXPECT_EQ(joystick.vertical(), 0.0f);
}

struct Drag {
    Vec2 offset;  // pixels from where the finger went down
    Vec2 axes;
};

class JoystickDrag : public JoystickTest, public ::testing::WithParamInterface<Drag> {};

// Knob offset over the radius, kept inside the unit circle.
TEST_P(JoystickDrag, ReportsAxesInsideTheUnitCircle) {
    Vec2 start{400, 500};
    events.press(start);
    events.drag(start + GetParam().offset);
    EXPECT_NEAR(joystick.horizontal(), GetParam().axes.x, 1e-5f);
    EXPECT_NEAR(joystick.vertical(), GetParam().axes.y, 1e-5f);
    EXPECT_LE(std::hypot(joystick.horizontal(), joystick.vertical()), 1.0f + 1e-6f);
    // the drawn knob follows the axes
    EXPECT_NEAR(joystick.handle->anchoredPosition.x, GetParam().axes.x * 128.0f, 1e-3f);
    EXPECT_NEAR(joystick.handle->anchoredPosition.y, GetParam().axes.y * 128.0f, 1e-3f);

    events.release(start + GetParam().offset);
    EXPECT_EQ(joystick.horizontal(), 0.0f);
    EXPECT_EQ(joystick.vertical(), 0.0f);
    EXPECT_FALSE(joystick.held());
    EXPECT_FALSE(joystick.background->gameObject().activeSelf());
    EXPECT_EQ(joystick.handle->anchoredPosition, Vec2(0.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Table, JoystickDrag,
    ::testing::Values(Drag{{64, 0}, {0.5f, 0}}, Drag{{0, -128}, {0, -1}}, Drag{{-32, 96}, {-0.25f, 0.75f}},
                      Drag{{256, 0}, {1, 0}},          // past the rim: clamped
                      Drag{{300, 400}, {0.6f, 0.8f}},  // diagonal past the rim
                      Drag{{-1000, -1000}, {-0.70710678f, -0.70710678f}}, Drag{{0, 0}, {0, 0}},
                      Drag{{700, 0}, {1, 0}}));  // far outside its area: still its finger

TEST_F(JoystickTest, TheRadiusIsInReferenceUnits) {
    setScreenSize({3840, 2160});  // scale 2: the 128-unit radius is 256 pixels
    events.press({600, 800});
    events.drag({728, 800});
    EXPECT_NEAR(joystick.horizontal(), 0.5f, 1e-5f);
    joystick.radius = 64.0f;  // a configured radius wins over the background's
    events.drag({664, 800});
    EXPECT_NEAR(joystick.horizontal(), 0.5f, 1e-5f);
}

TEST_F(JoystickTest, AFingerDownBeforeTheFirstFrameKeepsItsBase) {
    events.press({300, 400});
    engine.frame(0.02f);
    EXPECT_TRUE(joystick.background->gameObject().activeSelf());
    events.release({300, 400});
    EXPECT_FALSE(joystick.background->gameObject().activeSelf());
}

TEST_F(JoystickTest, ADeadZoneSwallowsSmallDeflections) {
    joystick.deadZone = 0.2f;
    events.press({400, 500});
    events.drag({420, 500});
    EXPECT_EQ(joystick.horizontal(), 0.0f);
    events.drag({432, 500});
    EXPECT_NEAR(joystick.horizontal(), 0.25f, 1e-5f);
}

TEST_F(JoystickTest, APressThatBeganOnAButtonNeverMovesIt) {
    events.press({800, 200});  // the fire button, inside the joystick's area
    events.drag({200, 900});
    EXPECT_FALSE(joystick.held());
    EXPECT_EQ(joystick.direction(), Vec2(0.0f));
    events.release({800, 200});
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(joystick.direction(), Vec2(0.0f));
}

TEST_F(JoystickTest, OneFingerSteersWhileAnotherFires) {
    events.press({300, 400}, 0);
    events.drag({364, 400}, 0);
    events.press({800, 200}, 1);
    events.drag({810, 210}, 1);
    events.release({810, 210}, 1);
    EXPECT_EQ(fires, 1);
    EXPECT_NEAR(joystick.horizontal(), 0.5f, 1e-5f);
    // a second finger landing in the area does not take it over or move its centre
    events.press({100, 100}, 2);
    events.drag({100, 100}, 2);
    EXPECT_NEAR(joystick.horizontal(), 0.5f, 1e-5f);
    events.release({100, 100}, 2);
    EXPECT_TRUE(joystick.held());
    events.drag({300, 528}, 0);
    EXPECT_NEAR(joystick.vertical(), 1.0f, 1e-5f);
    EXPECT_NEAR(joystick.horizontal(), 0.0f, 1e-5f);
    events.release({300, 528}, 0);
    EXPECT_EQ(joystick.direction(), Vec2(0.0f));
}

TEST_F(JoystickTest, HidingItWhileHeldLetsGo) {
    events.press({300, 400});
    events.drag({428, 400});
    EXPECT_NEAR(joystick.horizontal(), 1.0f, 1e-5f);
    joystick.gameObject().setActive(false);
    EXPECT_EQ(joystick.direction(), Vec2(0.0f));
    events.drag({200, 400});
    joystick.gameObject().setActive(true);
    events.drag({200, 400});
    EXPECT_EQ(joystick.direction(), Vec2(0.0f));
    EXPECT_FALSE(joystick.held());
    events.press({300, 400}, 1);  // and it can be taken again
    EXPECT_TRUE(joystick.held());
}

TEST_F(JoystickTest, TouchesOutsideItsAreaAreNotItsToTake) {
    events.press({1500, 500});
    events.drag({1600, 500});
    EXPECT_FALSE(joystick.held());
    EXPECT_EQ(joystick.direction(), Vec2(0.0f));
}

}  // namespace
