#include <gtest/gtest.h>

#include "content/ui/MenuCanvas.h"
#include "platform/core/Application.h"
#include "support/MenuScene.h"

using namespace engine;
using testing_support::MenuScene;

namespace {

struct UpdateNotice : MenuScene {
    ~UpdateNotice() override {
        application::setUpdateReady(false);
        application::setUpdater(nullptr);
    }
};

// Nothing is offered until the page says a new build waits; then the home screen shows the notice, and
// tapping it hands over to the updater (the page, which reloads into the new build).
TEST_F(UpdateNotice, ShowsOnTheHomeScreenOnceANewBuildWaitsAndItsTapUpdates) {
    int updates = 0;
    application::setUpdater([&] { ++updates; });
    loadMenu();
    const std::string notice = content::menuPaths::kHomeUpdateButton;
    EXPECT_FALSE(menuShown(notice));
    EXPECT_FALSE(press(notice));
    EXPECT_TRUE(menuShown("Home/TitleText"));

    application::setUpdateReady(true);
    engine.frame(1.0f / 60.0f);
    ASSERT_TRUE(menuShown(notice));
    EXPECT_FALSE(menuShown("Home/TitleText"));  // the notice stands in its place
    EXPECT_EQ(menuText(notice + "/Label"), "New version \u2014 tap to update");
    EXPECT_EQ(updates, 0);
    ASSERT_TRUE(press(notice));
    EXPECT_EQ(updates, 1);
}

}  // namespace
