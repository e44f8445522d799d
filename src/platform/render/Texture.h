#pragma once
// A texture as plain RGBA8 pixels, made procedurally; the backend uploads it. A texture made with a
// painter is painted the first time its pixels are asked for, so a headless run, which draws nothing,
// never pays for its pictures; its name and size are known from the start.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct Texture {
    using Painter = std::function<void(Texture&)>;

    std::string name;
    int width = 0;
    int height = 0;
    bool repeat = true;  // wrap (true) or clamp at the edges
    std::uint64_t version = 0;

    Texture() = default;
    // White all over, at once.
    Texture(std::string name, int width, int height);
    // White, then `painter` over it (with setPixel) when the pixels are first read. Main thread only.
    Texture(std::string name, int width, int height, Painter painter);

    void setPixel(int x, int y, Color c);
    Color pixel(int x, int y) const;
    // width * height * 4 bytes, row 0 at the bottom.
    const std::vector<std::uint8_t>& pixels() const;
    bool painted() const { return !painter_; }

private:
    void paintNow() const;

    mutable std::vector<std::uint8_t> rgba_;
    mutable Painter painter_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
