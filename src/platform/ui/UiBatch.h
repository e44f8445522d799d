#pragma once
// The draw list turned into one stream of triangles for the renderer: every image, sprite and glyph of a
// frame as quads in drawing order, cut into as few draw calls as the sprites' textures allow. Plain data,
// built without a window, so tests and benchmarks read exactly what the GPU is given.
//
// A polyline is a quad a segment, turned along it, whose shape is a capsule of the line's thickness, and
// a quad a segment for the area under it.
//
// Each quad carries what its fragment needs: the shape (its half size and corner radius, and the pixel's
// place from the shape's centre, for the rounded-rectangle distance), the radial fill's sweep, and a mode:
// a plain colour, a sprite (texture unit 0) or a glyph (coverage from the atlas on unit 1). A horizontal
// or vertical fill is the quad cut to the filled part, still measured from the whole shape's centre, so
// the rounded ends stay where the whole bar's are and the fill's edge is cut straight.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/TextLayout.h"

namespace engine::ui {

enum class UiMode : std::uint8_t { Solid = 0, Sprite = 1, Glyph = 2 };

// The least a run of quads needs of the painter's program (the passes of shaders/Hidden/UI.glsl): any quad,
// glyphs alone, shapes in colour, or shapes in colour or with a sprite. A software rasteriser pays for
// every line of the program on every pixel, so a run that needs less is drawn by a program with less.
enum class UiShader : std::uint8_t { Any = 0, Glyphs = 1, Shapes = 2, SpriteShapes = 3 };

struct UiVertex {
    Vec2 position{0.0f};  // screen pixels
    Vec2 uv{0.0f};
    Vec2 local{0.0f};     // from the shape's centre, pixels
    Vec2 halfSize{0.0f};  // of the whole shape
    float radius = 0.0f;  // corner radius, pixels
    float mode = 0.0f;    // a UiMode
    // Radial fill: where the sweep starts (radians, counter-clockwise from +x) and its signed extent;
    // a sweep of 0 draws the whole shape.
    Vec2 radial{0.0f};
    std::uint8_t color[4] = {255, 255, 255, 255};
};

struct UiDrawCommand {
    TexturePtr sprite;  // on unit 0 for this run of triangles; null when none of them shows a sprite
    UiShader shader = UiShader::Any;
    // Every pixel of these quads is drawn at full alpha (a rectangle of whole pixels, an opaque colour
    // and picture): drawn without blending, the same pixels for less work.
    bool opaque = false;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class UiBatch {
public:
    // Rebuilds from a draw list (storage is reused from frame to frame).
    void build(const std::vector<DrawItem>& items, GlyphAtlas& atlas);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<UiDrawCommand>& commands() const { return commands_; }
    std::size_t quadCount() const { return indices_.size() / 6; }
    // Whether one opaque quad covers the whole screen (the layout's size): nothing drawn before the
    // interface shows.
    bool coversScreen() const { return coversScreen_; }

private:
    void buildOnce(const std::vector<DrawItem>& items, GlyphAtlas& atlas);
    void addImage(const DrawItem& item);
    void addText(const DrawItem& item, GlyphAtlas& atlas);
    void addPolyline(const DrawItem& item);
    // A quad with corners a (bottom-left), b (bottom-right), c (top-right), d (top-left), showing
    // `sprite` (or none) and needing `shader`.
    void addQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d,
                 const TexturePtr& sprite, UiShader shader, bool opaque = false);
    void useRun(const TexturePtr& sprite, UiShader shader, float area, bool opaque);
    // Whether every pixel of the image's quad `shown` is drawn at full alpha.
    bool opaque(const UiVertex& v, const TexturePtr& sprite, const Rect& shown);
    bool opaquePicture(const TexturePtr& sprite);
    TexturePtr spriteTexture(const std::string& name);

    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<UiDrawCommand> commands_;
    float runArea_ = 0.0f;  // pixels of the last command's quads
    bool coversScreen_ = false;
    Vec2 screen_{0.0f};
    struct Opacity {
        std::weak_ptr<const Texture> texture;  // the picture looked at, not another at its address since
        std::uint64_t version = 0;
        bool opaque = false;
    };
    std::map<const Texture*, Opacity> opacity_;  // of the pictures seen, by their version
    TextBlock text_;
    std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace engine::ui
