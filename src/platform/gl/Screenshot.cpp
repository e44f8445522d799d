#include "platform/gl/Screenshot.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace engine::gl {

bool writePng(const RgbaImage& image, const std::string& path, std::string* error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() <
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        if (error) *error = "no picture to write";
        return false;
    }
    // Flipped here rather than with stb's global flag, which other writers in the process would inherit;
    // the alpha left by blending is nobody's business in a screenshot.
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> top(image.rgba.size());
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* from = image.rgba.data() + static_cast<std::size_t>(image.height - 1 - y) * row;
        std::uint8_t* to = top.data() + static_cast<std::size_t>(y) * row;
        std::memcpy(to, from, row);
        for (std::size_t x = 3; x < row; x += 4)
            to[x] = 255;
    }
    errno = 0;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, top.data(), static_cast<int>(row))) {
        if (error) *error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}

}  // namespace engine::gl
