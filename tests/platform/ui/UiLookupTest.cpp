/*
 * Checks the helpers that start from an object, follow a slash-separated path of child names and
 * then return, relabel, show or hide what they reach. The tests share one small tree, built anew
 * for each of them, with a plain label and a rich one side by side under the panel. Null starts
 * and broken paths are tried throughout, and must give an empty result or change nothing.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/Lookup.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

struct UiLookupTest : ::testing::Test {
    // Members are initialised in the order they are declared, and each object needs its parent's
    // transform, so the engine comes first and parents stand above their children.
    Engine engine;
    Scene& scene = engine.scene();
    GameObject& canvas = scene.createObject("Canvas");
    GameObject& window = scene.createObject("Window", &canvas.transform());
    GameObject& panel = scene.createObject("Panel", &window.transform());
    GameObject& title = scene.createObject("Title", &panel.transform());
    ui::Text& plain = title.addComponent<ui::Text>();
    GameObject& note = scene.createObject("Note", &panel.transform());
    ui::RichText& rich = note.addComponent<ui::RichText>();
};

TEST_F(UiLookupTest, FindsByPathAndFindsNothingPastAMissingPart) {
    EXPECT_EQ(ui::child(&canvas, "Window/Panel/Title"), &title);
    EXPECT_EQ(ui::child(Ref<GameObject>(&window), "Panel"), &panel);
    window.setActive(false);  // hidden windows are still found, so they can be shown
    EXPECT_EQ(ui::child(&canvas, "Window/Panel/Note"), &note);
    EXPECT_EQ(ui::child(&canvas, "Window/Title"), nullptr);  // a grandchild is no child
    EXPECT_EQ(ui::child(&canvas, "Window/Panel/Missing"), nullptr);
    EXPECT_EQ(ui::child(nullptr, "Window"), nullptr);
    EXPECT_EQ(ui::child(Ref<GameObject>(), "Window"), nullptr);
    EXPECT_EQ(ui::component<ui::Text>(&canvas, "Window/Panel/Title"), &plain);
    // The object exists but carries the other kind of label, so the path succeeds and the
    // component lookup does not.
    EXPECT_EQ(ui::component<ui::RichText>(&canvas, "Window/Panel/Title"), nullptr);
    EXPECT_EQ(ui::component<ui::Text>(&canvas, "Window/Panel/Nowhere"), nullptr);
}

TEST_F(UiLookupTest, SetsPlainAndRichLabelsAndLeavesTheRestAlone) {
    ui::setText(&canvas, "Window/Panel/Title", "DIVE COMPLETED");
    ui::setText(&panel, "Note", "<b>+80</b>");
    EXPECT_EQ(plain.text, "DIVE COMPLETED");
    EXPECT_EQ(rich.text, "<b>+80</b>");
    EXPECT_EQ(ui::textOf(&note), "<b>+80</b>");
    ui::setText(&canvas, "Window", "no label here");  // an object without a label is left as it is
    ui::setText(&canvas, "Window/Missing", "x");
    ui::setText(nullptr, "x");
    EXPECT_EQ(ui::textOf(&window), "");
    EXPECT_EQ(ui::textOf(nullptr), "");
    EXPECT_EQ(plain.text, "DIVE COMPLETED");
}

TEST_F(UiLookupTest, ShowsAndHidesByPath) {
    ui::show(&canvas, "Window/Panel", false);
    EXPECT_FALSE(panel.activeSelf());
    // Hiding the panel reaches the title through the hierarchy only. The title's own flag stays
    // set, which is why showing the panel again is enough to bring it back below.
    EXPECT_FALSE(title.activeInHierarchy());
    ui::show(Ref<GameObject>(&window), "Panel", true);
    EXPECT_TRUE(title.activeInHierarchy());
    // Without a path the call acts on the given object itself.
    ui::show(Ref<GameObject>(&title), false);
    EXPECT_FALSE(title.activeSelf());
    ui::show(&canvas, "Window/Nowhere", false);  // nothing to hide: nothing changes
    ui::show(nullptr, false);
    EXPECT_TRUE(window.activeSelf());
    EXPECT_TRUE(note.activeSelf());
}

}  // namespace
