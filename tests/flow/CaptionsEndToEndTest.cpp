// Captions of the sound cues for a muted phone: with the setting on, going under, the shot, the low-oxygen
// warning and the gulps each show a line at the left edge that fades; with it off, none. The setting
// itself is a switch of the settings window.
#include <gtest/gtest.h>

#include <set>

#include "flow/Captions.h"
#include "platform/core/Random.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "support/ScriptedDive.h"

using namespace engine;
using testing_support::ScriptedDive;
namespace paths = content::divePaths;

namespace {

struct CaptionsEndToEnd : ScriptedDive {
    std::set<std::string> seen;  // every caption on screen at some frame

    void SetUp() override {
        equipDefaultGear();
        Random::initState(23);
    }
    std::string line(int i) {
        return std::string(paths::kCaptions).append("/Line").append(std::to_string(i));
    }
    void watch(double seconds) {
        const double end = engine.time() + seconds;
        while (engine.time() < end && state() != State::LevelFailed) {
            engine.frame(1.0f / 60.0f);
            for (int i = 0; i < paths::kCaptionLines; ++i)
                if (shown(line(i))) seen.insert(text(line(i) + "/Text"));
        }
    }
};

TEST_F(CaptionsEndToEnd, TheDivesCuesAreCaptionedWhileTheSettingIsOn) {
    store->setInt("Captions", 1);
    load();
    input({"click Canvas/DiveButton"});
    watch(3.0);
    EXPECT_TRUE(seen.count(Captions::kSplash)) << "going under";
    input({"click Canvas/FireButton"});
    watch(1.0);
    EXPECT_TRUE(seen.count(Captions::kShot));
    EXPECT_TRUE(shown(line(0)));
    EXPECT_EQ(text(line(0) + "/Text"), Captions::kShot) << "the newest lowest";
    watch(4.0);
    EXPECT_FALSE(shown(line(0))) << "a caption fades after a few seconds";

    // Held on the floor until the breath runs out: the warning, then gulps for air.
    watch(300.0);
    EXPECT_TRUE(seen.count(Captions::kLowOxygen));
    EXPECT_TRUE(seen.count(Captions::kGulp));
    EXPECT_FALSE(seen.count(Captions::kHit)) << "nothing was struck";
}

TEST_F(CaptionsEndToEnd, NoCaptionShowsWithTheSettingOff) {
    load();
    input({"click Canvas/DiveButton"});
    watch(3.0);
    input({"click Canvas/FireButton"});
    watch(2.0);
    EXPECT_TRUE(seen.empty());
}

TEST_F(CaptionsEndToEnd, TheSettingsWindowSwitchesThemOnAndSavesIt) {
    load();
    for (const char* click : {"click Canvas/PauseButton", "click Canvas/PauseMenu/SettingsButton"})
        press(click);
    auto* toggle = ui::component<ui::Toggle>(canvasChild(paths::kCaptionsToggle));
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isOn());
    // A finger on the switch.
    const Vec2 at = toggle->getComponent<ui::RectTransform>()->screenRect().center();
    press("tap " + std::to_string(at.x) + " " + std::to_string(at.y));
    EXPECT_TRUE(toggle->isOn());
    press("click Canvas/SettingsWindow/SaveButton");
    EXPECT_EQ(store->getInt("Captions"), 1);
    EXPECT_EQ(store->events().back().kind, engine::MemoryPrefs::Event::Kind::Save);
    press("click Canvas/PauseMenu/ResumeButton");
    input({"click Canvas/DiveButton"});
    watch(3.0);
    EXPECT_TRUE(seen.count(Captions::kSplash));
}

}  // namespace
