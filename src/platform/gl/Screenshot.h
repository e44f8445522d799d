#pragma once
// Pictures of the screen as PNG files.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gl {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // row 0 at the bottom
};

// Writes the image (row 0 at the bottom, as OpenGL reads it) top row first, opaque. False with the
// reason in `error` when the file cannot be written.
bool writePng(const RgbaImage& image, const std::string& path, std::string* error);

}  // namespace engine::gl
