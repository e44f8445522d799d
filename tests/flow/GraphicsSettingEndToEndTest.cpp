// The settings window's "Graphics" row: each press shows the next choice, SAVE stores it and the renderer
// draws the next frame at its scale; CANCEL forgets it. Whatever is stored is what the next dive starts
// with.
#include <gtest/gtest.h>

#include "flow/GraphicsSetting.h"
#include "platform/render/Blit.h"
#include "platform/render/RenderScale.h"
#include "support/ScriptedDive.h"

using namespace engine;
using testing_support::ScriptedDive;
namespace paths = content::divePaths;

namespace {

struct GraphicsSettingEndToEnd : ScriptedDive {
    void SetUp() override { equipDefaultGear(); }
    void openSettings() {
        for (const char* click : {"click Canvas/PauseButton", "click Canvas/PauseMenu/SettingsButton"})
            press(click);
    }
    std::string caption() { return text(paths::kGraphicsText); }
};

TEST_F(GraphicsSettingEndToEnd, APressShowsTheNextChoiceAndSaveMakesItTheRenderScale) {
    load();
    EXPECT_EQ(graphics::quality(), GraphicsQuality::Auto) << "nothing stored: AUTO";
    openSettings();
    EXPECT_EQ(caption(), "Graphics: AUTO");
    press("click Canvas/SettingsWindow/GraphicsButton");
    EXPECT_EQ(caption(), "Graphics: SHARP");
    press("click Canvas/SettingsWindow/GraphicsButton");
    EXPECT_EQ(caption(), "Graphics: FAST");

    // Cancelled, nothing is kept and the next opening shows the stored choice again.
    press("click Canvas/SettingsWindow/CancelButton");
    EXPECT_EQ(store->getInt("Graphics", -1), -1);
    EXPECT_EQ(graphics::quality(), GraphicsQuality::Auto);
    openSettings();
    EXPECT_EQ(caption(), "Graphics: AUTO");

    for (int i = 0; i < 2; ++i)
        press("click Canvas/SettingsWindow/GraphicsButton");
    press("click Canvas/SettingsWindow/SaveButton");
    EXPECT_EQ(store->getInt("Graphics", -1), graphicsSetting::kFast);
    EXPECT_EQ(store->events().back().kind, engine::MemoryPrefs::Event::Kind::Save);
    EXPECT_EQ(graphics::quality(), GraphicsQuality::Fast);
    engine.frame(1.0f / 60.0f);
    const FrameRecord& r = frameRecord();
    EXPECT_FLOAT_EQ(r.scale, 0.5f);
    EXPECT_EQ(r.view.width(), r.screen.width() / 2);
    EXPECT_EQ(r.view.height(), r.screen.height() / 2);
}

TEST_F(GraphicsSettingEndToEnd, TheStoredChoiceIsWhatTheDiveStartsWith) {
    store->setInt("Graphics", graphicsSetting::kSharp);
    load();
    EXPECT_EQ(graphics::quality(), GraphicsQuality::Sharp);
    openSettings();
    EXPECT_EQ(caption(), "Graphics: SHARP");
    // Saving the other settings leaves the choice, and its key, as they were.
    const std::size_t writes = store->events().size();
    press("click Canvas/SettingsWindow/SaveButton");
    for (std::size_t i = writes; i < store->events().size(); ++i)
        EXPECT_NE(store->events()[i].key, "Graphics");
    EXPECT_EQ(graphics::quality(), GraphicsQuality::Sharp);
}

}  // namespace
