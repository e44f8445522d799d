#pragma once
// Where a label's glyphs go: the text wrapped at spaces to fit the label's rectangle (a word too long for
// a line of its own breaks between letters), each line aligned left, centred or right, the block placed
// at the top, middle or bottom as the label's anchor says. Rich text keeps each run's colour, size, bold
// and italic, and a line's own alignment. Lines that do not fit the height still show, running past the
// rectangle; clipping a player's text helps nobody.
//
// Pixel positions are whole pixels (pen and baselines), so glyphs land on the atlas's pixel grid.

#include <string>
#include <vector>

#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace engine::ui {

// How far an italic glyph leans: x moves this much per pixel above the baseline.
inline constexpr float kItalicShear = 0.2f;

struct PlacedGlyph {
    Rect quad;  // screen pixels, before any italic lean
    Vec4 uv;
    Color color;
    float baseline = 0.0f;  // the line's baseline, which an italic glyph leans about
    bool italic = false;
};

struct PlacedLine {
    float left = 0.0f, width = 0.0f;  // of the line's advances, trailing spaces not counted
    float baseline = 0.0f;
    float top = 0.0f, height = 0.0f;
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;  // only those with pixels: no spaces
    std::vector<PlacedLine> lines;
    void clear() {
        glyphs.clear();
        lines.clear();
    }
};

// What a label draws with, in pixels.
struct TextStyle {
    float pixelSize = 36.0f;  // the label's font size times the canvas scale
    float scale = 1.0f;       // pixels per reference unit, for a rich run's own <size=N>
    Color color = Color::white();
    bool bold = false;
    bool italic = false;
    TextAnchor anchor = TextAnchor::UpperLeft;
};

// Lays out parsed rich text inside `rect`; clears `out` first.
void layoutText(const RichTextLayout& text, const TextStyle& style, const Rect& rect, GlyphAtlas& atlas,
                TextBlock& out);
// A plain label: its text as it is (no markup), lines broken at '\n'.
void layoutText(const std::string& text, const TextStyle& style, const Rect& rect, GlyphAtlas& atlas,
                TextBlock& out);
// A label as drawn: `color` is its colour as drawn (tint included), `scale` its canvas's pixels per unit.
void layoutLabel(const Text& label, const Rect& rect, Color color, float scale, GlyphAtlas& atlas,
                 TextBlock& out);

}  // namespace engine::ui
