#pragma once
// The game's icon for the home screen and the browser's app list, painted from the game's own pictures:
// the sea from its surface down to the sand, the boat's hull above and a rock on the floor.

#include "platform/render/Texture.h"

namespace content {

// How the home screen shows the icon: as it is, or cut to its own shape (a circle, a rounded square).
// A maskable icon keeps the boat and the rock inside the middle circle of 80% of its side, the part every
// shape keeps; the sea fills it to the edges either way.
enum class IconShape { AsIs, Maskable };

// A square, opaque picture `size` pixels a side; the same bytes on every run.
engine::TexturePtr appIcon(int size, IconShape shape = IconShape::AsIs);

}  // namespace content
