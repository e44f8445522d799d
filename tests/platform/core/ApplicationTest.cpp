/*
 * Checks the application-level services: which addresses may be opened, quitting, the sleep and
 * platform settings, and the local clock in ticks. These are free functions over process-wide
 * state, so tests replace the URL opener or clock with their own and put the default back before
 * they end. The address cases run through one parameterised test that looks at the return value,
 * the opener, the record and the log together.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

struct LinkCase {
    const char* url;
    bool openable;
};

// GoogleTest finds this overload by argument lookup and shows the address in place of raw bytes
// when a case fails.
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << '"' << c.url << '"';
}

class Links : public ::testing::TestWithParam<LinkCase> {
protected:
    void TearDown() override { application::clearOpenedURLs(); }
};

TEST_P(Links, OnlyWebAndStoreAddressesOpen) {
    const LinkCase c = GetParam();
    int launched = 0;
    // The comma expression counts the call and then returns true, so the opener reports success
    // without launching anything.
    application::setURLOpener([&](const std::string&) { return ++launched, true; });
    log::Capture capture;
    EXPECT_EQ(application::openURL(c.url), c.openable);
    // A refused address must fail on all counts: the opener is not reached, nothing is recorded
    // and an error is logged.
    EXPECT_EQ(launched, c.openable ? 1 : 0);
    EXPECT_EQ(application::openedURLs().size(), c.openable ? 1u : 0u);
    EXPECT_EQ(capture.contains(log::Level::Error, "refused"), !c.openable);
    // The opener holds a reference to the local counter, so it must be removed before this
    // function returns.
    application::setURLOpener(nullptr);
}

// The refused cases show that a permitted scheme is not enough: an address with nothing after it,
// or with a space or line break inside, is turned down too.
INSTANTIATE_TEST_SUITE_P(Application, Links,
                         ::testing::Values(LinkCase{"market://details?id=com.apnea.game", true},
                                           LinkCase{"itms-apps://itunes.apple.com/app/id1", true},
                                           LinkCase{"https://example.org/apnea", true},
                                           LinkCase{"http://example.org", true},
                                           LinkCase{"file:///etc/passwd", false}, LinkCase{"https://", false},
                                           LinkCase{"https://a.b/x; rm -rf ~", false},
                                           LinkCase{"https://a.b/\nx", false}, LinkCase{"--help", false},
                                           LinkCase{"", false}));

TEST(Application, QuitEndsTheLoopOfTheCurrentEngine) {
    Engine engine;
    EXPECT_FALSE(engine.quitRequested());
    // No engine is passed; the call has to find the one constructed above.
    application::quit();
    EXPECT_TRUE(engine.quitRequested());
}

TEST(Application, SleepTimeoutAndPlatformAreSettable) {
    application::setSleepTimeout(application::kNeverSleep);
    EXPECT_EQ(application::sleepTimeout(), -1);
    application::setPlatform(RuntimePlatform::Android);
    EXPECT_EQ(application::platform(), RuntimePlatform::Android);
    EXPECT_STREQ(application::platformName(application::platform()), "Android");
    application::setPlatform(RuntimePlatform::LinuxPlayer);
    application::setSleepTimeout(application::kSystemSetting);
}

TEST(Application, LocalTicksCountHundredNanosecondsFromYearOne) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Whole seconds from 0001-01-01 in local time, the slow way: days of the years and months gone by.
    auto isLeap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
    int year = local.tm_year + 1900;
    std::int64_t days = 0;
    for (int y = 1; y < year; ++y)
        days += isLeap(y) ? 366 : 365;
    // tm_yday counts from 0, so on 1 January no day of the current year is added.
    days += local.tm_yday;
    std::int64_t seconds = days * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    std::int64_t ticks = application::realLocalDateTimeTicks();
    // One second is 10000000 ticks. The two clocks are read at slightly different moments, hence
    // the tolerance of two seconds.
    EXPECT_NEAR(static_cast<double>(ticks / 10000000), static_cast<double>(seconds), 2.0);

    application::setClock([] { return std::int64_t{0x1234567890LL}; });
    EXPECT_EQ(application::localDateTimeTicks(), 0x1234567890LL);
    // Narrowing to 32 bits drops the leading 0x12 and keeps 0x34567890.
    EXPECT_EQ(static_cast<std::uint32_t>(application::localDateTimeTicks()), 0x34567890u);
    application::setClock(nullptr);
}

}  // namespace
