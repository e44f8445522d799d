#pragma once
// Draws the user interface over the finished picture: the scene's draw list, batched on the CPU
// (platform/ui/UiBatch.h), then a draw a run of it: rounded rectangles by their signed distance, fills,
// sprites and glyphs, blended by alpha. Each run is drawn by the pass of the program cut to what it needs
// (the same pixels as the whole program, for less work a pixel). Needs the window's OpenGL context
// current, from creation to destruction.

#include <memory>

#include "platform/gl/UiPainter.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/UiBatch.h"

namespace engine::gl {

class UiRenderer : public UiPainter {
public:
    // Uses the program's glyph atlas unless given one. A program that fails to build is an error line,
    // and the renderer then draws nothing.
    explicit UiRenderer(ui::GlyphAtlas* atlas = nullptr);
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool ready() const;
    // Builds the frame's batch, which the next paint draws.
    bool prepare(Scene& scene, Vec2 screenPixels) override;
    // Leaves blending, depth test, face culling and scissoring as it found them.
    void paint(Scene& scene, Vec2 screenPixels) override;

    // Off: every run is drawn by the whole program (pass 0) and blended, and nothing is said to cover the
    // screen: the plain way, for comparing pixels and times.
    void setCutPrograms(bool on) { cutPrograms_ = on; }

    // The last frame's triangles and how many draw calls they took.
    const ui::UiBatch& batch() const { return batch_; }
    int drawCalls() const { return drawCalls_; }

private:
    struct Gpu;
    std::unique_ptr<Gpu> gpu_;
    ui::GlyphAtlas* atlas_;
    std::vector<ui::DrawItem> items_;
    ui::UiBatch batch_;
    int drawCalls_ = 0;
    bool cutPrograms_ = true;
    bool prepared_ = false;
};

}  // namespace engine::gl
