#pragma once
// A texture as plain RGBA8 pixels, made procedurally at start-up; the backend uploads it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, row 0 at the bottom
    bool repeat = true;              // wrap (true) or clamp at the edges
    std::uint64_t version = 0;

    Texture() = default;
    Texture(std::string name, int width, int height);
    void setPixel(int x, int y, Color c);
    Color pixel(int x, int y) const;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
