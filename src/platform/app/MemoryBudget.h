#pragma once
// How much memory this process may use, and what a window of a given size needs of it, so that a
// window too large for the machine is refused with a message instead of dying half-way through
// allocating it.

#include <cstdint>
#include <string>

namespace engine::app {

// The least of the machine's memory, the process's address-space and data limits and its control
// group's limit, in bytes.
std::uint64_t memoryBudget();

// A generous estimate of what the game needs with a window of `width` by `height` pixels: the
// driver's buffers, the post-processing's targets and, for a screenshot, the picture read back and
// encoded (software rendering keeps all of it in main memory).
std::uint64_t windowMemoryNeed(int width, int height, bool screenshot);

// The largest picture of a window's shape, `width` by `height` pixels, that the driver draws (no side
// past `largestWidth` and `largestHeight`) and `budget` bytes afford; the window's own size when it fits.
// A side of 0 (a minimised window) draws one pixel.
struct PictureSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};
PictureSize affordablePicture(int width, int height, int largestWidth, int largestHeight,
                              std::uint64_t budget);

// "10.7 GB", for messages.
std::string bytesText(std::uint64_t bytes);

}  // namespace engine::app
