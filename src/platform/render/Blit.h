#pragma once
// Full-screen copies, and the frame record they go into.
//
// Headless nothing is drawn: the render system writes down, in order, what a frame would draw, and the
// window backend replays that record. A frame's record is a list of commands:
//
//   DrawCamera  `camera` draws its view into `destination` (cleared the way the camera says).
//   Copy        every pixel of `destination` is drawn from `source` through `material` (none: a plain
//               copy) with one pass of its shader (`pass` -1: every pass in order). A four-tap copy
//               (`taps` 4) samples the source at the four `offsets`, in source texels, and averages them.
//               `material` is a snapshot of the material's properties when the copy was asked for, so the
//               replay sees each copy's values even when the game changes the material between copies.
//
// Targets are recorded by value (id, size, depth); the screen is id 0. Temporary targets may be handed out
// again later in the frame, which is safe because the replay runs in the recorded order. Below a render
// scale of 1 the cameras draw into the frame's `view`, and its last command copies the view up to the
// screen.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"

namespace engine {

struct RenderCommand {
    enum class Kind { DrawCamera, Copy };
    Kind kind = Kind::Copy;
    Ref<Camera> camera;    // DrawCamera only
    RenderTexture source;  // Copy only
    RenderTexture destination;
    std::optional<Material> material;
    int pass = -1;
    int taps = 1;
    std::array<Vec2, 4> offsets{};
};

struct FrameRecord {
    std::uint64_t frame = 0;
    RenderTexture screen;
    // What the cameras drew into: the screen at scale 1, else a target of scale × its pixels that the
    // frame's last copy brings up to the screen.
    RenderTexture view;
    float scale = 1.0f;
    std::vector<RenderCommand> commands;
    // The largest photograph of the view the game asked this frame for (ViewPicture.h); 0 × 0 for none.
    int viewPictureWidth = 0;
    int viewPictureHeight = 0;

    // The copies alone, in order.
    std::vector<const RenderCommand*> copies() const;
};

// The record of the last frame rendered (or of the one being rendered).
const FrameRecord& frameRecord();

namespace graphics {

// A plain copy.
void blit(const RenderTexture& source, RenderTexture& destination);
// Through a material (null: a plain copy); `pass` -1 runs every pass of its shader.
void blit(const RenderTexture& source, RenderTexture& destination, const Material* material, int pass = -1);
// The four-tap copy: each pixel averages the source at four offsets, in source texels.
void blitFourTap(const RenderTexture& source, RenderTexture& destination, const Material* material,
                 const std::array<Vec2, 4>& offsets);

}  // namespace graphics

namespace detail {
// Render system side.
FrameRecord& frameRecordForWriting();
}  // namespace detail

}  // namespace engine
