/*
 * Sends touches at canvas points through the event system and checks which widget takes them, when
 * a press becomes a click and what the listeners hear. Tests place widgets by x, y, width and
 * height with the fixture's helpers, then call press, drag, release or tap. The event system
 * remembers a target for each finger from press to release, so the order of these calls decides
 * the outcome. Buttons are also clicked directly and by path, which must obey the same refusals.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

struct EventSystemTest : ui_testing::UiFixture {
    // Gives "-" for a miss, so a table can list misses and hits alike. It only looks up the
    // graphic and presses nothing.
    std::string hitName(Vec2 p) {
        Graphic* g = raycast(scene, p);
        return g ? g->gameObject().name() : "-";
    }
    // A button that counts its clicks.
    Button& counted(const std::string& name, float x, float y, float w, float h, int& clicks) {
        Button& b = widget<Button>(name, x, y, w, h);
        // The listener keeps a reference to the caller's counter, so the counter must outlive the
        // last click.
        b.onClick.addListener([&clicks] { ++clicks; });
        return b;
    }
};

// The topmost graphic that catches touches wins; hidden subtrees, disabled graphics and images that do
// not catch touches are looked through.
TEST_F(EventSystemTest, HitsTheTopmostTouchCatchingGraphic) {
    GameObject& window = box("Window", 100, 100, 800, 600);
    window.addComponent<Image>();
    // Positions count from the parent: Inner starts at 200, OkButton at 250 and ends at 350, and
    // Outside starts at (900, 700), beyond both of its ancestors.
    GameObject& inner = box("Inner", window, 100, 100, 400, 300);
    inner.addComponent<Image>();
    box("OkButton", inner, 50, 50, 100, 50).addComponent<Image>();
    box("Outside", inner, 700, 500, 50, 50).addComponent<Image>();  // past its parents' edges, still hit
    // Glass, Curtain and Disabled each cover the whole canvas above the window. If one of them
    // were not looked through, it would take the points below.
    box("Glass", 0, 0, 1920, 1080).addComponent<Image>().raycastTarget = false;
    GameObject& hiddenParent = box("HiddenParent", 0, 0, 1920, 1080);
    box("Curtain", hiddenParent, 0, 0, 1920, 1080).addComponent<Image>();
    hiddenParent.setActive(false);
    box("Disabled", 0, 0, 1920, 1080).addComponent<Image>().setEnabled(false);

    // The far edge is outside: x = 350 already falls to Inner, while 349.99 still hits the button.
    // Neighbours that touch therefore never share a point.
    struct {
        Vec2 point;
        const char* expected;
    } cases[] = {
        {{260, 260}, "OkButton"}, {{250, 250}, "OkButton"},  // min edge inside
        {{350, 260}, "Inner"},    {{349.99f, 260}, "OkButton"},
        {{150, 150}, "Window"},   {{920, 720}, "Outside"},
        {{50, 50}, "-"},          {{1500, 900}, "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hitName(c.point), c.expected) << c.point.x << "," << c.point.y;

    // Shown again, the curtain lies above the window because its parent comes later among the
    // siblings.
    hiddenParent.setActive(true);
    EXPECT_EQ(hitName({260, 260}), "Curtain");
}

TEST_F(EventSystemTest, APressAndAReleaseOnTheSameButtonClickItOnce) {
    int clicks = 0;
    counted("DiveButton", 100, 100, 200, 100, clicks);
    int other = 0;
    counted("UpButton", 400, 100, 200, 100, other);

    // Each row is one whole gesture. Press and release must both be on the button; where the
    // finger wandered in between does not matter.
    struct {
        const char* what;
        Vec2 down;
        std::vector<Vec2> drags;
        Vec2 up;
        int expected;
    } cases[] = {
        {"tap", {150, 150}, {}, {150, 150}, 1},
        {"slide within", {150, 150}, {{200, 160}, {290, 190}}, {290, 190}, 1},
        {"off and back", {150, 150}, {{1000, 800}}, {160, 160}, 1},
        {"released elsewhere", {150, 150}, {}, {1000, 800}, 0},
        {"released on another button", {150, 150}, {}, {450, 150}, 0},
        {"pressed elsewhere", {1000, 800}, {{150, 150}}, {150, 150}, 0},
        {"pressed on the other", {450, 150}, {}, {150, 150}, 0},
    };
    for (const auto& c : cases) {
        // Only this counter starts afresh for each row. The other button must stay at zero
        // throughout, even in the row that presses it.
        clicks = 0;
        events.press(c.down);
        for (Vec2 d : c.drags)
            events.drag(d);
        events.release(c.up);
        EXPECT_EQ(clicks, c.expected) << c.what;
        EXPECT_EQ(other, 0) << c.what;
    }
}

TEST_F(EventSystemTest, ALabelPassesItsPressToItsButton) {
    int clicks = 0;
    Button& button = counted("PlayButton", 100, 100, 300, 100, clicks);
    // The label spans x 110 to 390 and y 110 to 190, so the tap at (200, 150) falls on the text,
    // and the press has to find the button above it in the hierarchy.
    box("Text", button.gameObject(), 10, 10, 280, 80).addComponent<Text>().text = "PLAY";
    events.tap({200, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ANonInteractableButtonNeverClicks) {
    int clicks = 0;
    Button& button = counted("NextLevelButton", 100, 100, 200, 100, clicks);
    button.setInteractable(false);
    // All three ways in must refuse: a touch, the button's own click() and a click by path.
    events.tap({150, 150});
    EXPECT_FALSE(button.click());
    EXPECT_FALSE(ui::click(scene, "Canvas/NextLevelButton"));
    EXPECT_EQ(clicks, 0);

    // turned off while held
    button.setInteractable(true);
    events.press({150, 150});
    // Switching off ends the press for good. By the release the button looks ready again, so a
    // check made only then would let the click through.
    button.setInteractable(false);
    button.setInteractable(true);
    events.release({150, 150});
    EXPECT_EQ(clicks, 0);

    // pressed while off, turned on before the release
    button.setInteractable(false);
    // A press is judged when it begins, so becoming interactable later does not make it count.
    events.press({150, 150});
    button.setInteractable(true);
    events.release({150, 150});
    EXPECT_EQ(clicks, 0);

    // it still takes the touch from what lies under it
    int under = 0;
    // As first sibling it lies beneath the button and fills the canvas, so it would get the tap if
    // a non-interactable button were looked through like a disabled graphic.
    counted("Under", 0, 0, 1920, 1080, under).transform().setAsFirstSibling();
    button.setInteractable(false);
    events.tap({150, 150});
    EXPECT_EQ(under, 0);
}

TEST_F(EventSystemTest, AButtonHiddenWhileHeldDoesNotClick) {
    int clicks = 0;
    Button& button = counted("RestartButton", 100, 100, 200, 100, clicks);
    events.press({150, 150});
    // Hidden and shown again with no frame in between. Hiding must itself drop the press, since
    // nothing looks different at the release.
    button.gameObject().setActive(false);
    button.gameObject().setActive(true);
    events.release({150, 150});
    EXPECT_EQ(clicks, 0);
    // A fresh tap works, so the dropped press leaves nothing behind.
    events.tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PressedTintWhileHeldAndOverTheButton) {
    int clicks = 0;
    Button& button = counted("FireButton", 100, 100, 200, 100, clicks);
    // Dereferenced unchecked: this counts on the fixture's widget() giving the button an Image.
    Graphic& image = *button.getComponent<Image>();
    events.press({150, 150});
    EXPECT_TRUE(button.isPressed());
    EXPECT_EQ(image.tint(), button.pressedColor);
    // The finger is still down, but the pressed colour shows only while it is over the button, and
    // returns when it comes back.
    events.drag({1000, 1000});
    EXPECT_EQ(image.tint(), button.normalColor);
    events.drag({160, 160});
    EXPECT_EQ(image.tint(), button.pressedColor);
    events.release({160, 160});
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(image.tint(), button.normalColor);
    // The tint follows at once; no frame has to run.
    button.setInteractable(false);
    EXPECT_EQ(image.tint(), button.disabledColor);
}

TEST_F(EventSystemTest, ListenersAreAddedAndRemovedAllAtOnce) {
    Button& yes = widget<Button>("YesButton", 100, 100, 200, 100);
    std::vector<std::string> calls;
    yes.onClick.addListener([&] { calls.push_back("first"); });
    ListenerId second = yes.onClick.addListener([&] { calls.push_back("second"); });
    yes.onClick.addListener([&] { calls.push_back("third"); });
    // Removal goes by the id that addListener returned, and the remaining listeners keep their
    // order.
    yes.onClick.removeListener(second);
    EXPECT_TRUE(yes.click());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));

    yes.onClick.removeAllListeners();
    calls.clear();
    events.tap({150, 150});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(yes.onClick.listenerCount(), 0u);
    yes.onClick.addListener(nullptr);  // an empty listener is not kept
    EXPECT_EQ(yes.onClick.listenerCount(), 0u);
}

// The confirmation dialog's "yes" closes the dialog, which removes every listener of its buttons while
// they are being called.
TEST_F(EventSystemTest, AListenerMayRemoveEveryListenerWhileBeingCalled) {
    Button& yes = widget<Button>("YesButton", 100, 100, 200, 100);
    int purchases = 0, later = 0;
    yes.onClick.addListener([&] {
        ++purchases;
        yes.onClick.removeAllListeners();
        yes.onClick.addListener([&] { ++later; });
    });
    yes.onClick.addListener([&] { ++later; });  // called this time: it was there when the click began
    // The first tap runs the buying listener and the one already present, though that was just
    // removed: purchases 1, later 1. The listener added during the call waits for the second tap,
    // where it is the only one left: later 2.
    events.tap({150, 150});
    EXPECT_EQ(purchases, 1);
    EXPECT_EQ(later, 1);
    events.tap({150, 150});
    EXPECT_EQ(purchases, 1);
    EXPECT_EQ(later, 2);
}

TEST_F(EventSystemTest, ListenersOfDestroyedOwnersAndThrowingListenersDoNotStopTheClick) {
    Button& button = widget<Button>("SaveButton", 100, 100, 200, 100);
    GameObject& owner = scene.createObject("SettingsOwner");
    int owned = 0, plain = 0;
    // Tied to an owner other than the button, so this listener stops being called once that object
    // is gone.
    button.onClick.addListener(owner, [&] { ++owned; });
    button.onClick.addListener([] { throw std::runtime_error("boom"); });
    button.onClick.addListener([&] { ++plain; });
    log::Capture capture;
    // The throwing listener sits between the other two. Its exception is logged as an error, the
    // next listener still runs, and the click counts as done.
    EXPECT_TRUE(button.click());
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(plain, 1);
    EXPECT_TRUE(capture.contains(log::Level::Error, "boom"));

    destroy(&owner);
    // Lets the destruction take effect before the second click.
    engine.frame(0.02f);
    EXPECT_TRUE(button.click());
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(plain, 2);
}

TEST_F(EventSystemTest, AToggleFlipsOnClickAndTellsItsListeners) {
    Toggle& toggle = widget<Toggle>("SoundsToggle", 100, 100, 100, 100);
    Image& check = box("Checkmark", toggle.gameObject(), 10, 10, 80, 80).addComponent<Image>();
    // The toggle enables and disables this graphic to show its state.
    toggle.graphic = check;
    std::vector<bool> heard;
    toggle.onValueChanged.addListener([&](bool on) { heard.push_back(on); });

    toggle.setIsOn(true);  // already on: nothing to tell
    // The check mark covers this point and is enabled, so the press has to pass from it to the
    // toggle. At the second tap it is disabled and looked through.
    events.tap({150, 150});
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(check.enabled());
    events.tap({120, 120});  // on the check mark
    EXPECT_TRUE(toggle.isOn());
    toggle.setIsOnWithoutNotify(false);
    toggle.setInteractable(false);
    events.tap({150, 150});
    EXPECT_FALSE(toggle.isOn());
    // Two entries only: setting the value it already has, the silent setter and the tap while not
    // interactable add none.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(EventSystemTest, ASliderFollowsTheFingerAlongItsLength) {
    Slider& slider = widget<Slider>("SensitivitySlider", 100, 100, 400, 40);
    slider.minValue = 0.5f;
    slider.maxValue = 2.5f;
    // The slider moves these two through their anchors, as a share of its length from 0 to 1.
    auto& fill = scene.createObject("Fill", &slider.transform()).addComponent<RectTransform>();
    auto& handle = scene.createObject("Handle", &slider.transform()).addComponent<RectTransform>();
    slider.fillRect = fill;
    slider.handleRect = handle;
    std::vector<float> heard;
    slider.onValueChanged.addListener([&](float v) { heard.push_back(v); });

    // (200 - 100) / 400 = 0.25, and 0.25 of the way from 0.5 to 2.5 is 1.0.
    events.press({200, 120});  // a quarter along
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(handle.anchorMin.x, 0.25f);
    // The slider keeps the finger it was pressed with: the height is ignored and the position is
    // held at the end.
    events.drag({1500, 900});  // past the end, far off it: still the slider's finger
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    events.drag({1600, 900});  // no change, no event
    // Released far to the left, yet the value stays, because only a press or a drag moves it.
    events.release({0, 0});
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    EXPECT_EQ(heard, (std::vector<float>{1.0f, 2.5f}));

    slider.setInteractable(false);
    // This is the left end, so the value would drop to 0.5 if the tap were obeyed.
    events.tap({100, 120});
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
}

TEST_F(EventSystemTest, ASliderOfWholeNumbersRoundsAndStaysInItsRange) {
    Slider& slider = widget<Slider>("LevelSlider", 0, 0, 1000, 40);
    slider.maxValue = 10.0f;
    slider.wholeNumbers = true;
    // Halves go up, as 3.5 to 4, and the limits hold at 0 and 10. NaN fails every comparison, so
    // an ordinary clamp would pass it on; it has to end at the minimum instead.
    struct {
        float set;
        float expected;
    } cases[] = {{3.4f, 3.0f}, {3.5f, 4.0f}, {-2.0f, 0.0f}, {12.0f, 10.0f}, {std::nanf(""), 0.0f}};
    for (const auto& c : cases) {
        slider.setValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expected) << c.set;
    }
    // 340 / 1000 of the range 0 to 10 is 3.4, which rounds to 3.
    events.tap({340, 20});
    EXPECT_FLOAT_EQ(slider.value(), 3.0f);
    slider.setValue(8.0f);
    // Nothing sets the value again after this, so the new limit has to show in value() itself: 8
    // reads as 5.
    slider.maxValue = 5.0f;  // a new range holds the value inside it
    EXPECT_FLOAT_EQ(slider.value(), 5.0f);
}

TEST_F(EventSystemTest, ClickByPathRefusesWhatAFingerCouldNotPress) {
    int resumes = 0;
    GameObject& pause = box("PauseMenu", 0, 0, 1920, 1080);
    Button& resume = widget<Button>("ResumeButton", pause, 100, 100, 200, 100);
    resume.onClick.addListener([&] { ++resumes; });
    box("Title", pause, 0, 900, 400, 100).addComponent<Text>();
    GameObject& loose = scene.createObject("Loose");  // on no canvas
    loose.addComponent<Button>();

    EXPECT_TRUE(ui::click(scene, "Canvas/PauseMenu/ResumeButton"));
    // The same button by two routes: from the scene the path begins with the root object, from an
    // object it begins with a child.
    EXPECT_TRUE(ui::click(canvasObject, "PauseMenu/ResumeButton"));
    EXPECT_EQ(resumes, 2);

    // Each row spoils one thing, or names a path that cannot work, and gives words the warning
    // must contain. The path must be in the warning as well.
    struct {
        const char* path;
        std::function<void()> arrange;
        const char* reason;
    } cases[] = {
        {"Canvas/PauseMenu/Nope", [] {}, "no such object"},
        {"Nope/PauseMenu/ResumeButton", [] {}, "no such object"},
        {"Canvas/PauseMenu/Title", [] {}, "no button"},
        {"Loose", [] {}, "no shown canvas"},
        {"Canvas/PauseMenu/ResumeButton", [&] { pause.setActive(false); }, "hidden"},
        {"Canvas/PauseMenu/ResumeButton", [&] { canvas.setEnabled(false); }, "no shown canvas"},
        {"Canvas/PauseMenu/ResumeButton", [&] { resume.setEnabled(false); }, "disabled"},
        {"Canvas/PauseMenu/ResumeButton", [&] { resume.setInteractable(false); }, "not interactable"},
    };
    for (const auto& c : cases) {
        c.arrange();
        // Opened after the arranging, so only messages from the click itself are caught.
        log::Capture capture;
        EXPECT_FALSE(ui::click(scene, c.path)) << c.path << " " << c.reason;
        EXPECT_TRUE(capture.contains(log::Level::Warning, c.reason)) << c.path << " " << c.reason;
        EXPECT_TRUE(capture.contains(log::Level::Warning, c.path)) << c.path;
        // All four switches are put back after every row, whichever was changed, so that no row is
        // refused for an earlier row's reason.
        pause.setActive(true);
        canvas.setEnabled(true);
        resume.setEnabled(true);
        resume.setInteractable(true);
    }
    // Still the two clicks from before the table: a refusal must not call the listener.
    EXPECT_EQ(resumes, 2);
}

TEST_F(EventSystemTest, EachFingerKeepsItsOwnPress) {
    int dive = 0, fire = 0;
    counted("DiveButton", 100, 100, 200, 100, dive);
    counted("FireButton", 1500, 100, 200, 100, fire);
    // The last argument is the finger. Finger 1 presses and releases while finger 0 is down, and
    // neither may disturb the other's target.
    events.press({150, 150}, 0);
    events.press({1550, 150}, 1);
    events.release({1550, 150}, 1);
    EXPECT_EQ(fire, 1);
    EXPECT_EQ(dive, 0);
    events.release({150, 150}, 0);
    EXPECT_EQ(dive, 1);

    // a lost release: the next press of that finger ends the old one without a click
    events.press({150, 150}, 3);
    // The same finger goes down again without a release, so its target moves from one button to
    // the other: dive stays at 1 and fire goes to 2.
    events.press({1550, 150}, 3);
    events.release({1550, 150}, 3);
    EXPECT_EQ(dive, 1);
    EXPECT_EQ(fire, 2);
    events.release({150, 150}, 9);  // never pressed: nothing
    events.drag({150, 150}, 9);
    EXPECT_EQ(dive, 1);
}

TEST_F(EventSystemTest, LeavingTheSceneForgetsHeldFingers) {
    int clicks = 0;
    counted("RestartButton", 100, 100, 200, 100, clicks);
    engine.scenes().add("Game", 2, [](Scene&) {});
    events.press({150, 150});
    EXPECT_TRUE(events.isHeld(0));
    EXPECT_NE(events.pressTarget(0), nullptr);
    // The press must be forgotten with the scene, or the release would reach for a button that
    // belonged to the old one.
    engine.loadSceneNow("Game");
    EXPECT_FALSE(events.isHeld(0));
    events.release({150, 150});
    EXPECT_EQ(clicks, 0);
}

TEST(EventSystemInstall, TheLastOneMadeIsCurrentUntilItGoes) {
    Engine engine;
    EXPECT_EQ(EventSystem::current(), nullptr);
    {
        // Making an event system installs it, and destroying it hands the place back to the one
        // before.
        EventSystem outer(engine);
        EXPECT_EQ(EventSystem::current(), &outer);
        {
            EventSystem inner(engine);
            EXPECT_EQ(EventSystem::current(), &inner);
        }
        EXPECT_EQ(EventSystem::current(), &outer);
    }
    EXPECT_EQ(EventSystem::current(), nullptr);

    // out of order: the one left is current, never one that is gone
    auto first = std::make_unique<EventSystem>(engine);
    auto second = std::make_unique<EventSystem>(engine);
    first.reset();
    EXPECT_EQ(EventSystem::current(), second.get());
    second.reset();
    EXPECT_EQ(EventSystem::current(), nullptr);
}

}  // namespace
