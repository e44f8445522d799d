#pragma once
// Shared by the tests that draw: a small hidden window, or a skip that says why there is none.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gl/Context.h"

namespace apnea::test {

class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!engine::gl::displayAvailable()) {
            GTEST_SKIP() << "no display and no Xvfb: install xvfb (scripts/install-deps) to run the GL tests";
        }
        const auto options = engine::gl::ContextOptions::offscreen(windowWidth, windowHeight);
        std::string error;
        context = engine::gl::Context::create(options, &error);
        ASSERT_TRUE(context) << error;
    }

    int windowWidth = 160, windowHeight = 90;  // a fixture may ask for more before SetUp
    std::unique_ptr<engine::gl::Context> context;
};

}  // namespace apnea::test
