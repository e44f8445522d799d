#include "platform/app/MemoryBudget.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::app::memoryBudget;
using engine::app::windowMemoryNeed;

// The process's own limit counts as much as the machine's memory: under 3 GB of address space the
// largest window with a screenshot no longer fits, the usual one still does.
TEST(MemoryBudget, AProcessLimitBoundsWhatAWindowMayNeed) {
    EXPECT_GT(windowMemoryNeed(16384, 16384, true), windowMemoryNeed(16384, 16384, false));
    EXPECT_GT(windowMemoryNeed(16384, 16384, false), windowMemoryNeed(1280, 720, false));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit{};
        ::getrlimit(RLIMIT_DATA, &limit);
        limit.rlim_cur = 3'000'000'000;
        if (::setrlimit(RLIMIT_DATA, &limit) != 0) ::_exit(10);
        const auto budget = memoryBudget();
        if (budget > 3'000'000'000) ::_exit(11);
        if (windowMemoryNeed(16384, 16384, true) <= budget) ::_exit(12);
        if (windowMemoryNeed(1280, 720, true) > budget) ::_exit(13);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no limit set, 11: the limit not counted, 12: the large window "
                                         "fits, 13: the usual one does not";
}

TEST(MemoryBudget, TheMachinesMemoryIsCounted) {
    const long pages = ::sysconf(_SC_PHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
    ASSERT_GT(pages, 0);
    EXPECT_LE(memoryBudget(), static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size));
    EXPECT_GT(memoryBudget(), 0u);
}

// What a resize may ask for is brought down, in the window's shape, to what the driver draws and the
// budget affords; what fits is left as it is.
TEST(MemoryBudget, APictureTooLargeShrinksInItsShapeToWhatFits) {
    using engine::app::affordablePicture;
    using engine::app::PictureSize;
    const std::uint64_t ample = 1ull << 40;
    EXPECT_EQ(affordablePicture(1280, 720, 16384, 16384, ample), (PictureSize{1280, 720}));
    EXPECT_EQ(affordablePicture(32767, 32767, 16384, 16384, ample), (PictureSize{16384, 16384}));
    EXPECT_EQ(affordablePicture(32000, 16000, 16384, 16384, ample), (PictureSize{16384, 8192}));
    EXPECT_EQ(affordablePicture(0, 0, 16384, 16384, ample), (PictureSize{1, 1}));
    const std::uint64_t budget = 3'000'000'000;
    const PictureSize fit = affordablePicture(16384, 9216, 16384, 16384, budget);
    EXPECT_LE(windowMemoryNeed(fit.width, fit.height, false), budget);
    EXPECT_GT(windowMemoryNeed(fit.width + 64, fit.height + 36, false), budget)
        << "no smaller than it must be";
    EXPECT_NEAR(static_cast<double>(fit.width) / fit.height, 16.0 / 9.0, 0.01);
}

}  // namespace
