#pragma once
// A photograph of the 3D view: the cameras' picture of a frame as the screen shows it, before the
// screen effects and the user interface are drawn over it, scaled down to fit a size. The game asks for
// one; the frame rendered next takes it, and the game collects it after. The window's backend reads it
// back from the screen; headless nothing is drawn, and the picture is the first camera's clear colour,
// so a headless run still gets a picture of the right size at the right moment.

#include <optional>

#include "platform/render/Picture.h"

namespace engine::graphics {

// Asks for a picture of the next frame rendered, within `maxWidth` × `maxHeight` pixels; a request not
// yet taken is replaced.
void requestViewPicture(int maxWidth, int maxHeight);
bool viewPictureRequested();
// The picture, once a frame has taken it; each picture is handed out once.
std::optional<Picture> takeViewPicture();
// Forgets a waiting request and a picture not collected (a scene starting).
void clearViewPicture();

}  // namespace engine::graphics
