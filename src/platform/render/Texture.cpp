#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Texture::Texture(std::string name_, int width_, int height_)
    : name(std::move(name_)),
      width(std::max(width_, 0)),
      height(std::max(height_, 0)),
      rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255) {}

void Texture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    rgba[i] = toByte(c.r);
    rgba[i + 1] = toByte(c.g);
    rgba[i + 2] = toByte(c.b);
    rgba[i + 3] = toByte(c.a);
}

Color Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

}  // namespace engine
