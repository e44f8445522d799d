#pragma once
// A picture an image shows: which texture, which part of it, and its size in pixels. Plain data here;
// the renderer looks the texture up by name and uploads its pixels.

#include <string>

#include "platform/core/Math.h"

namespace engine::ui {

struct Sprite {
    std::string name;                 // the texture's name; empty means no picture
    Vec2 size{0.0f};                  // pixels of the picture, for keeping its aspect
    Vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // the part of the texture: min u, min v, max u, max v

    bool empty() const { return name.empty(); }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace engine::ui
