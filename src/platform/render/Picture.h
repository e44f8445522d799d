#pragma once
// Pictures as plain pixels and as PNG bytes: the album's photographs of the 3D view. Kept apart from
// Texture (which the renderer uploads) so a picture can be read, written and scaled without becoming one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Texture.h"

namespace engine {

// RGBA8, top row first (as files and pages hold pictures).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool valid() const {
        return width > 0 && height > 0 &&
               rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
};

// The largest picture a PNG may decode to: a photograph is a few hundred pixels a side, and a file that
// claims more is not one of ours.
inline constexpr int kMaxPictureSide = 4096;

// The PNG file of a valid picture, opaque; empty for an invalid one.
std::string encodePng(const Picture& picture);
// The picture a PNG holds, or nothing with the reason in `problem`.
std::optional<Picture> decodePng(std::string_view bytes, std::string& problem);

// The picture scaled down to fit within `maxWidth` × `maxHeight`, its aspect kept, each pixel the average
// of the pixels it covers; a picture that already fits is returned as it is. `bottomUp` says the rows of
// `rgba` run from the bottom (as OpenGL reads them); the result is always top row first.
Picture fitPicture(const std::uint8_t* rgba, int width, int height, bool bottomUp, int maxWidth,
                   int maxHeight);

// A texture of the picture, named `name`, clamped at the edges; painted when first drawn.
TexturePtr pictureTexture(Picture picture, std::string name);

}  // namespace engine
