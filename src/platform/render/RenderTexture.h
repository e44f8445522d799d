#pragma once
// Render targets: images a camera or a full-screen copy draws into. Headless a target is only its
// description (an id, a size, whether it has a depth buffer); the window backend keeps one framebuffer
// per id and draws into it when it replays the frame record (Blit.h).
//
// Post-processing borrows intermediate targets for the length of a frame:
//
//   RenderTexture* half = RenderTexture::getTemporary(source.width() / 2, source.height() / 2);
//   graphics::blit(source, *half, material);
//   ...
//   RenderTexture::releaseTemporary(half);
//
// A released target goes back to a pool and is handed out again, with its id, to the next request of
// the same size and depth, so a chain that asks for the same targets every frame reuses the same ones.

#include <cstdint>

#include "platform/core/Math.h"

namespace engine {

class RenderTexture {
public:
    // The screen's id; it is never a temporary.
    static constexpr int kScreenId = 0;

    // No target at all (id -1), for records that have none.
    RenderTexture() = default;
    // A target of its own with a fresh id; sizes below one pixel become one pixel. Depth is in bits:
    // 0 (none), 16 or 24.
    RenderTexture(int width, int height, int depthBits = 0);
    // The window's back buffer, at the screen's current size.
    static RenderTexture screen();

    int id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int depthBits() const { return depthBits_; }
    bool isTemporary() const { return temporary_; }
    bool isScreen() const { return id_ == kScreenId; }

    // Some backends keep the image upside down; they say so here, and effects that place things on the
    // picture (a centre, an angle) mirror them. Headless nothing is flipped.
    bool flipped = false;
    // (1 / width, 1 / height, width, height), the y texel negative when the image is flipped.
    Vec4 texelSize() const;

    // A target of this size and depth from the pool, to be released within the frame. Never null.
    static RenderTexture* getTemporary(int width, int height, int depthBits = 0);
    // Gives a temporary back. Null, a target that is not a temporary and one already released are ignored.
    static void releaseTemporary(RenderTexture* target);
    // Temporaries handed out and not yet released: a chain that forgets one shows up here.
    static int temporariesInUse();
    // Render system side, once at the end of a frame: takes back the temporaries still handed out
    // (returning how many there were: a leak in some effect) and forgets the free ones unused for more than
    // `staleFrames` frames, so that a resized screen does not keep the old sizes for ever.
    static int endFrame(int staleFrames);

private:
    RenderTexture(int id, int width, int height, int depthBits, bool temporary);
    int id_ = -1;
    int width_ = 0;
    int height_ = 0;
    int depthBits_ = 0;
    bool temporary_ = false;
};

}  // namespace engine
