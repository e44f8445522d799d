#pragma once
// The window's size in pixels: what the cameras draw into and what the canvases lay out on. Headless it
// stays 1920×1080; the windowed build sets it on every resize.

namespace engine::screen {

int width();
int height();
// Sizes below one pixel become one pixel.
void setSize(int width, int height);

}  // namespace engine::screen
