/*
 * Works out how many bytes this process may take and how large a picture they pay for. The budget
 * is the smallest of several limits; one that is absent or unreadable counts as the largest 64-bit
 * value and so drops out. The need is a fixed base plus a cost per pixel, and the fitting function
 * turns that formula round, so both must go on using the same constants.
 */
#include "platform/app/MemoryBudget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

namespace engine::app {
namespace {

// Measured with Mesa's software renderer at 16384x16384: about 16 bytes a pixel for a window, 36 with
// a screenshot, over some 150 MB for the game itself.
constexpr std::uint64_t kWindowBytesPerPixel = 20;
constexpr std::uint64_t kScreenshotBytesPerPixel = 40;
constexpr std::uint64_t kBaseBytes = 256ull << 20;

std::uint64_t limitOf(int resource) {
    rlimit r{};
    if (::getrlimit(resource, &r) != 0 || r.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<std::uint64_t>::max();
    return r.rlim_cur;
}

// A missing file fails the read just as the word does, so both mean no limit.
std::uint64_t cgroupLimit() {
    std::ifstream in("/sys/fs/cgroup/memory.max");
    std::uint64_t value = 0;
    if (in >> value) return value;  // "max" reads as nothing
    return std::numeric_limits<std::uint64_t>::max();
}

}  // namespace

std::uint64_t memoryBudget() {
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    std::uint64_t budget = pages > 0 && pageSize > 0
                               ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize)
                               : std::numeric_limits<std::uint64_t>::max();
    budget = std::min({budget, limitOf(RLIMIT_AS), limitOf(RLIMIT_DATA), cgroupLimit()});
    return budget;
}

std::uint64_t windowMemoryNeed(int width, int height, bool screenshot) {
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(std::max(width, 0)) * static_cast<std::uint64_t>(std::max(height, 0));
    // 1920x1080 is 2,073,600 pixels: at 20 bytes each over the base that makes 309,907,456 bytes.
    // The sides are widened before multiplying, so large ones do not overflow an int.
    return kBaseBytes + pixels * (screenshot ? kScreenshotBytesPerPixel : kWindowBytesPerPixel);
}

PictureSize affordablePicture(int width, int height, int largestWidth, int largestHeight,
                              std::uint64_t budget) {
    const double w = std::max(width, 1), h = std::max(height, 1);
    double scale = std::min({1.0, std::max(largestWidth, 1) / w, std::max(largestHeight, 1) / h});
    const std::uint64_t spare = budget > kBaseBytes ? budget - kBaseBytes : 0;
    const double pixels = static_cast<double>(spare / kWindowBytesPerPixel);
    // Pixels go with the square of the scale, hence the root: 1,000,000 affordable pixels for a
    // 2000x2000 window give 0.5, so 1000x1000. A budget at or below the base gives 0, which ends
    // as 1x1.
    scale = std::min(scale, std::sqrt(pixels / (w * h)));
    PictureSize fit{std::max(1, static_cast<int>(w * scale)), std::max(1, static_cast<int>(h * scale))};
    // The floor above can still land a pixel over the budget's square root; step down until it fits.
    while (windowMemoryNeed(fit.width, fit.height, false) > budget && (fit.width > 1 || fit.height > 1)) {
        // Each side loses a 64th, at least one pixel (1280 becomes 1260), so the loop ends at 1x1
        // even when the budget cannot cover the base.
        fit.width = std::max(1, fit.width - std::max(1, fit.width / 64));
        fit.height = std::max(1, fit.height - std::max(1, fit.height / 64));
    }
    return fit;
}

std::string bytesText(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
    return text;
}

}  // namespace engine::app
