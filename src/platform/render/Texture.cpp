/*
 * Holds the pixels and puts off a painter's work until they are needed. setPixel, pixel and pixels
 * all go through paintNow first, which allocates the storage and runs the painter at most once.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Values outside 0 to 1 are pinned, the rest rounded to the nearest step: 0.5 becomes 128.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
std::size_t byteCount(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}
}  // namespace

// width and height are declared before rgba_, so they are already clamped when the storage is
// sized from them.
Texture::Texture(std::string name_, int width_, int height_)
    : name(std::move(name_)),
      width(std::max(width_, 0)),
      height(std::max(height_, 0)),
      rgba_(byteCount(width, height), 255) {}

Texture::Texture(std::string name_, int width_, int height_, Painter painter)
    : name(std::move(name_)),
      width(std::max(width_, 0)),
      height(std::max(height_, 0)),
      painter_(std::move(painter)) {}

void Texture::paintNow() const {
    if (!painter_) return;
    // Taken out first: the painter's own setPixel calls come back here.
    const Painter paint = std::move(painter_);
    // A moved-from function has no guaranteed state; clearing it ends the recursion and makes
    // painted() true.
    painter_ = nullptr;
    rgba_.assign(byteCount(width, height), 255);
    paint(const_cast<Texture&>(*this));
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    paintNow();
    return rgba_;
}

void Texture::setPixel(int x, int y, Color c) {
    // Painting first keeps a later paint from overwriting this write.
    paintNow();
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    rgba_[i] = toByte(c.r);
    rgba_[i + 1] = toByte(c.g);
    rgba_[i + 2] = toByte(c.b);
    rgba_[i + 3] = toByte(c.a);
}

Color Texture::pixel(int x, int y) const {
    paintNow();
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    return {rgba_[i] / 255.0f, rgba_[i + 1] / 255.0f, rgba_[i + 2] / 255.0f, rgba_[i + 3] / 255.0f};
}

}  // namespace engine
