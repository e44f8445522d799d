#include "platform/ui/UiBatch.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Polyline.h"
#include "platform/ui/Text.h"

namespace engine::ui {
namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;
// A draw call and a change of program cost about what this many pixels do through a dearer pass, so
// quads smaller than it join the run before them (and lift its pass) rather than start their own.
constexpr float kSharedPixels = 128.0f * 128.0f;

UiShader joined(UiShader a, UiShader b) {
    if (a == b) return a;
    const auto shapes = [](UiShader s) { return s == UiShader::Shapes || s == UiShader::SpriteShapes; };
    return shapes(a) && shapes(b) ? UiShader::SpriteShapes : UiShader::Any;
}

// Clamped first, so a colour outside 0 to 1 cannot wrap around; 0.5 gives 127.5, which rounds to
// 128.
std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void setColor(UiVertex& v, Color c) {
    v.color[0] = byte(c.r);
    v.color[1] = byte(c.g);
    v.color[2] = byte(c.b);
    v.color[3] = byte(c.a);
}

bool hasArea(const Rect& r) {
    return r.width() > 0.0f && r.height() > 0.0f;
}

// The picture kept at its own aspect, as large as fits, centred in the rect.
Rect fitted(const Rect& rect, Vec2 picture) {
    // Written as a negated test so that a NaN size also falls back to the whole rect. A 100 by 50
    // picture in a 200 by 200 rect gets k = 2 and is drawn at 200 by 100.
    if (!(picture.x > 0.0f && picture.y > 0.0f)) return rect;
    const float k = std::min(rect.width() / picture.x, rect.height() / picture.y);
    const Vec2 size = picture * k;
    const Vec2 min = rect.center() - size * 0.5f;
    return {min, min + size};
}

}  // namespace

void UiBatch::build(const std::vector<DrawItem>& items, GlyphAtlas& atlas) {
    // A glyph atlas that fills up and starts over moves every glyph placed earlier in the frame; building
    // again puts them all into the fresh atlas.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::uint64_t generation = atlas.generation();
        buildOnce(items, atlas);
        if (atlas.generation() == generation) return;
    }
}

void UiBatch::buildOnce(const std::vector<DrawItem>& items, GlyphAtlas& atlas) {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    runArea_ = 0.0f;
    coversScreen_ = false;
    screen_ = screenSize();
    for (const DrawItem& item : items) {
        if (!item.graphic || !(item.color.a > 0.0f)) continue;
        switch (item.kind) {
            case GraphicKind::Image:
                addImage(item);
                break;
            case GraphicKind::Text:
            case GraphicKind::RichText:
                addText(item, atlas);
                break;
            case GraphicKind::Polyline:
                addPolyline(item);
                break;
            case GraphicKind::Other:
                break;
        }
    }
}

void UiBatch::addImage(const DrawItem& item) {
    const auto& image = static_cast<const Image&>(*item.graphic);
    if (!hasArea(item.rect)) return;
    if (image.fillMethod != FillMethod::None && !(image.clampedFill() > 0.0f)) return;

    const TexturePtr texture = image.sprite.empty() ? nullptr : spriteTexture(image.sprite.name);
    const Vec4 uv = image.sprite.uv;
    Rect rect = item.rect;
    if (texture && image.preserveAspect) {
        Vec2 picture = image.sprite.size;
        if (!(picture.x > 0.0f && picture.y > 0.0f))
            picture = {static_cast<float>(texture->width) * (uv.z - uv.x),
                       static_cast<float>(texture->height) * (uv.w - uv.y)};
        rect = fitted(rect, picture);
    }
    const Rect shown = image.filledRect(rect);
    if (!hasArea(shown)) return;

    UiVertex v;
    v.halfSize = rect.size() * 0.5f;
    v.radius = image.cornerRadiusPixels(rect, item.scale);
    v.mode = static_cast<float>(texture ? UiMode::Sprite : UiMode::Solid);
    if (image.fillMethod == FillMethod::Radial && image.clampedFill() < 1.0f)
        v.radial = {image.radialStartDegrees() * kDegrees, image.radialSweepDegrees() * kDegrees};
    setColor(v, item.color);
    const Vec2 center = rect.center();
    auto at = [&](Vec2 p) {
        UiVertex out = v;
        out.position = p;
        out.local = p - center;
        const Vec2 t = (p - rect.min) / rect.size();
        out.uv = {uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y};
        return out;
    };
    const UiShader shader = v.radial.y != 0.0f ? UiShader::Any
                            : texture          ? UiShader::SpriteShapes
                                               : UiShader::Shapes;
    const bool solid = opaque(v, texture, shown);
    if (solid && shown.min.x <= 0.0f && shown.min.y <= 0.0f && shown.max.x >= screen_.x &&
        shown.max.y >= screen_.y)
        coversScreen_ = true;
    addQuad(at(shown.min), at({shown.max.x, shown.min.y}), at(shown.max), at({shown.min.x, shown.max.y}),
            texture, shader, solid);
}

void UiBatch::addText(const DrawItem& item, GlyphAtlas& atlas) {
    const auto& label = static_cast<const Text&>(*item.graphic);
    if (label.text.empty()) return;
    layoutLabel(label, item.rect, item.color, item.scale, atlas, text_);
    if (text_.glyphs.empty()) return;
    UiVertex v;
    v.mode = static_cast<float>(UiMode::Glyph);
    for (const PlacedGlyph& g : text_.glyphs) {
        setColor(v, g.color);
        const float lean = g.italic ? kItalicShear : 0.0f;
        auto at = [&](Vec2 p, Vec2 uv) {
            UiVertex out = v;
            out.position = {p.x + (p.y - g.baseline) * lean, p.y};
            out.uv = uv;
            return out;
        };
        addQuad(at(g.quad.min, {g.uv.x, g.uv.y}), at({g.quad.max.x, g.quad.min.y}, {g.uv.z, g.uv.y}),
                at(g.quad.max, {g.uv.z, g.uv.w}), at({g.quad.min.x, g.quad.max.y}, {g.uv.x, g.uv.w}), nullptr,
                UiShader::Glyphs);
    }
}

void UiBatch::addPolyline(const DrawItem& item) {
    const auto& line = static_cast<const Polyline&>(*item.graphic);
    if (line.points.size() < 2 || !hasArea(item.rect)) return;
    const Rect& rect = item.rect;
    auto at = [&](std::size_t i) { return Polyline::place(rect, line.points[i]); };

    const Color fill = line.fillColor * line.tint();
    if (line.fill && fill.a > 0.0f) {
        UiVertex v;
        // A shape far larger than the quad: every pixel of it is inside, unsmoothed, so neighbouring
        // quads meet without a seam.
        v.halfSize = {1.0e6f, 1.0e6f};
        setColor(v, fill);
        const float level = rect.min.y + line.fillLevel * rect.height();
        auto corner = [&](Vec2 p) {
            UiVertex out = v;
            out.position = p;
            return out;
        };
        for (std::size_t i = 0; i + 1 < line.points.size(); ++i) {
            const Vec2 a = at(i), b = at(i + 1);
            addQuad(corner({a.x, level}), corner({b.x, level}), corner(b), corner(a), nullptr,
                    UiShader::Shapes);
        }
    }

    const float half = 0.5f * line.thickness * item.scale;
    if (!(half > 0.0f)) return;
    // A pixel more on every side, for the smoothed edge.
    const float margin = half + 1.0f;
    for (std::size_t i = 0; i + 1 < line.points.size(); ++i) {
        const Vec2 a = at(i), b = at(i + 1);
        const Vec2 ab = b - a;
        const float length = std::sqrt(ab.x * ab.x + ab.y * ab.y);
        if (!(length > 1.0e-4f)) continue;
        const Vec2 along = ab / length;
        const Vec2 across{-along.y, along.x};
        const Vec2 center = (a + b) * 0.5f;
        const float reach = 0.5f * length + margin;
        UiVertex v;
        v.halfSize = {0.5f * length + half, half};
        v.radius = half;
        auto corner = [&](float s, float t, Color c) {
            UiVertex out = v;
            out.position = center + along * (s * reach) + across * (t * margin);
            out.local = {s * reach, t * margin};
            setColor(out, item.color * c);
            return out;
        };
        const Color ca = line.colorAt(i), cb = line.colorAt(i + 1);
        addQuad(corner(-1, -1, ca), corner(1, -1, cb), corner(1, 1, cb), corner(-1, 1, ca), nullptr,
                UiShader::Shapes);
    }
}

bool UiBatch::opaque(const UiVertex& v, const TexturePtr& sprite, const Rect& shown) {
    if (v.color[3] != 255 || v.radius != 0.0f || v.radial.y != 0.0f) return false;
    // A pixel whose centre is half a pixel or more inside every edge has the shape's full coverage; an edge
    // on a whole pixel leaves no other, and one off the screen draws none near it.
    const auto whole = [](float edge, bool outside) { return outside || edge == std::floor(edge); };
    if (!whole(shown.min.x, shown.min.x <= 0.0f) || !whole(shown.min.y, shown.min.y <= 0.0f) ||
        !whole(shown.max.x, shown.max.x >= screen_.x) || !whole(shown.max.y, shown.max.y >= screen_.y))
        return false;
    return !sprite || opaquePicture(sprite);
}

bool UiBatch::opaquePicture(const TexturePtr& sprite) {
    Opacity& known = opacity_[sprite.get()];
    if (known.texture.lock() != sprite || known.version != sprite->version + 1) {
        known.texture = sprite;
        const std::vector<std::uint8_t>& rgba = sprite->pixels();
        known.opaque = !rgba.empty();
        for (std::size_t i = 3; i < rgba.size() && known.opaque; i += 4)
            known.opaque = rgba[i] == 255;
        known.version = sprite->version + 1;  // 0 stands for never looked at
    }
    return known.opaque;
}

void UiBatch::addQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d,
                      const TexturePtr& sprite, UiShader shader, bool opaque) {
    const Vec2 across = b.position - a.position, up = d.position - a.position;
    useRun(sprite, shader, std::fabs(across.x * up.y - across.y * up.x), opaque);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), {a, b, c, d});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    commands_.back().indexCount += 6;
}

void UiBatch::useRun(const TexturePtr& sprite, UiShader shader, float area, bool opaque) {
    // A small opaque quad blends as well as any: only a large one is worth a run without blending.
    const bool ownRun = opaque && area > kSharedPixels;
    if (!commands_.empty()) {
        UiDrawCommand& run = commands_.back();
        // Triangles without a sprite do not care what is bound, so a run of them takes the first sprite
        // that comes; only a second, different sprite needs a draw call of its own.
        const bool spriteFits = !sprite || !run.sprite || run.sprite == sprite;
        const UiShader both = joined(run.shader, shader);
        // The pixels that would go through a dearer pass than they need.
        const float dearer = (both != run.shader ? runArea_ : 0.0f) + (both != shader ? area : 0.0f);
        if (spriteFits && dearer <= kSharedPixels && (run.opaque ? opaque : !ownRun)) {
            if (sprite) run.sprite = sprite;
            run.shader = both;
            runArea_ += area;
            return;
        }
    }
    commands_.push_back({sprite, shader, ownRun, static_cast<std::uint32_t>(indices_.size()), 0});
    runArea_ = area;
}

TexturePtr UiBatch::spriteTexture(const std::string& name) {
    TexturePtr texture = textures().find(name);
    // insert reports true only for a new name, so a missing texture is logged once and not in
    // every frame.
    if (!texture && reportedMissing_.insert(name).second)
        log::warning("no texture named \"" + name + "\" for a sprite: the image draws in its colour alone");
    return texture;
}

}  // namespace engine::ui
