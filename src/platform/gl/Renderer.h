#pragma once
// The window's backend for the render data: replays each frame's record (cameras into their targets,
// the post-processing copies through their materials), lays the screen effects' vignette over the
// picture and lets the user-interface painter draw last.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/gl/GpuResources.h"
#include "platform/gl/SceneDraw.h"
#include "platform/gl/Screenshot.h"
#include "platform/gl/ShaderLibrary.h"
#include "platform/gl/UiPainter.h"
#include "platform/render/RenderSystem.h"

namespace engine::gl {

// Where a frame's drawing time went, in milliseconds (filled while measuring).
struct RenderTimes {
    double sceneDraw = 0.0;
    double postProcessing = 0.0;  // the copies and the vignette
    double ui = 0.0;
};

class Renderer : public RenderBackend {
public:
    // Needs the window's context current; lives no longer than it.
    Renderer();
    ~Renderer() override;

    void drawFrame(Scene& scene, const FrameRecord& record) override;
    std::optional<Picture> viewPicture() override {
        std::optional<Picture> taken = std::move(viewPicture_);
        viewPicture_.reset();
        return taken;
    }

    // Called last each frame with the screen's framebuffer bound, the viewport over the whole screen,
    // and depth testing, face culling and blending off.
    void setUiPainter(UiPainter* painter) { painter_ = painter; }
    // Draws the screen into a framebuffer of the renderer's own instead of the window's back buffer, and
    // copies it across at the end of the frame. Screenshot runs and tests use it: a hidden window's back
    // buffer holds nothing reliable.
    void setOffscreen(bool offscreen);
    // Waits for the GPU at each stage so the times are true (it costs some overlap; off by default).
    void setMeasuring(bool measuring) { measuring_ = measuring; }
    const RenderTimes& lastTimes() const { return times_; }

    // The screen as drawn by the last frame, before the window shows it.
    RgbaImage readScreen() const;

    ShaderLibrary& shaders() { return shaders_; }

    // Folds each run of copies through one-sample passes (`#pragma apnea fold`) whose in-between
    // pictures nothing else reads into one full-screen pass (on by default; tests and benchmarks
    // compare the two).
    void setFolding(bool folding) { folding_ = folding; }
    // The full-screen passes the last frame drew for its copies (a folded run counts once).
    int lastCopyPasses() const { return copyPasses_; }
    // Last frame's commands left out because the interface covered the screen with opaque pixels: what
    // drew into the screen, and what only fed that.
    int lastHiddenCommands() const { return hiddenCommands_; }
    // Whether the last frame cleared the screen before its commands.
    bool lastClearedScreen() const { return clearedScreen_; }

    // Whether the first command kept (hidden false, or hidden empty) that touches the screen writes every
    // one of its pixels without reading them: a plain copy into it, or a camera that clears it. The frame
    // then leaves out its own clear of the screen, which on a software rasteriser costs as much as a
    // full-screen pass (a phone's 3 megapixels: 2 to 3 ms).
    static bool screenOverwrittenFirst(const FrameRecord& record, const std::vector<bool>& hidden);

    // Draws once, where nothing shows, every program the scene can use that has not been drawn yet: the
    // known shaders and those of the scene's materials. The driver finishes its work on a program at
    // its first draw; done while a scene loads (its first frame), no later frame pays for it.
    void prepareScene(Scene& scene);

private:
    void copy(const RenderCommand& c, std::uint64_t frame);
    // How many copies from `first` on fold into one (1: none to fold with).
    std::size_t foldable(const FrameRecord& record, std::size_t first);
    bool foldedCopy(const FrameRecord& record, std::size_t first, std::size_t count);
    // The target a command draws into or reads: the id's own, or the smaller stand-in of this frame.
    GpuTarget& targetOf(const RenderTexture& texture, std::uint64_t frame);
    // Finds the camera pictures whose only reader is one copy down to half their size or less, and
    // draws those at the copy's size: the finer picture would be thrown away unseen.
    void planStandIns(const FrameRecord& record);
    void drawScreenEffects(const FrameRecord& record);
    // The screen as it is now, scaled down to fit.
    Picture readView(int maxWidth, int maxHeight) const;
    // Which commands draw only what an interface covering the screen hides.
    static std::vector<bool> hiddenByInterface(const FrameRecord& record);
    double lap();

    ShaderLibrary shaders_;
    GpuResources gpu_;
    SceneDraw scene_{shaders_, gpu_};
    UiPainter* painter_ = nullptr;
    std::optional<Picture> viewPicture_;
    bool offscreen_ = false;
    GpuTarget screen_;
    int screenWidth_ = 0, screenHeight_ = 0;
    bool measuring_ = false;
    bool folding_ = true;
    int copyPasses_ = 0;
    int hiddenCommands_ = 0;
    bool clearedScreen_ = true;
    RenderTimes times_;
    std::int64_t lapStart_ = 0;
    std::set<std::string> warned_;       // each bad copy is reported once, not every frame
    std::map<int, GpuTarget> standIns_;  // by the id they stand in for; kept from frame to frame
    std::set<int> reducedThisFrame_;
    std::set<std::string> prepared_;  // the shaders already drawn once
    const Scene* lastScene_ = nullptr;
    std::uint64_t lastFrame_ = 0;
};

}  // namespace engine::gl
