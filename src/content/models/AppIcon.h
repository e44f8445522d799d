#pragma once
// The game's icon for the home screen and the browser's app list, painted from the game's own pictures:
// the sea from its surface down to the sand, the boat's hull above and a rock on the floor.

#include "platform/render/Texture.h"

namespace content {

// A square, opaque picture `size` pixels a side; the same bytes on every run.
engine::TexturePtr appIcon(int size);

}  // namespace content
