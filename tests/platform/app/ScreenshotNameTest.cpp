#include <gtest/gtest.h>

#include <regex>

#include "platform/app/Window.h"

namespace {

// F12's screenshots are named for the moment and the frame, and say when the run is being recorded.
TEST(ScreenshotName, NamesTheMomentTheFrameAndARecording) {
    EXPECT_TRUE(std::regex_match(engine::app::screenshotName(42), std::regex(R"(apnea-\d{8}-\d{6}-f42\.png)")))
        << engine::app::screenshotName(42);
    EXPECT_TRUE(std::regex_match(engine::app::screenshotName(7, true),
                                 std::regex(R"(apnea-\d{8}-\d{6}-f7-recording\.png)")))
        << engine::app::screenshotName(7, true);
}

}  // namespace
