/*
 * Turns text into glyph items, wraps them into visual lines, then places lines and glyphs on whole
 * pixels. layoutLabel picks the plain or the rich path; plain text is first put into the same form
 * of lines and runs, so both end in layoutOnce. Items and lines live in a scratch kept per thread,
 * whose storage is reused from call to call. The atlas's generation, compared before and after a
 * pass, tells whether glyphs already copied have gone stale.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

struct Item {
    Glyph glyph;  // a copy: a full atlas that starts over mid-layout must not leave it dangling
    Color color;
    float ascender = 0.0f;
    float lineHeight = 0.0f;
    bool italic = false;
    bool space = false;  // a line may break after it
};

// A half-open range of items that share one drawn line; begin == end is a blank line, which still
// takes up height.
struct Visual {
    std::size_t begin, end;
    HorizontalAlign align;
};

struct Scratch {
    std::vector<Item> items;
    std::vector<Visual> lines;
    // Kept apart from the two vectors above, because layoutOnce clears those while it reads this
    // as its input.
    RichTextLayout plain;
};

Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

// Never below 1, so a size of 0.4 still asks the atlas for a one-pixel font.
int pixels(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

// Greedy wrapping of items [first, last) into visual lines no wider than `maxWidth` (none when it is not
// positive): at the last space that fits, else between letters.
void wrap(const std::vector<Item>& items, std::size_t first, std::size_t last, float maxWidth,
          HorizontalAlign align, std::vector<Visual>& out) {
    std::size_t start = first;
    std::size_t lastBreak = 0;  // the first item after a space; 0 while there is none on this line
    float width = 0.0f;
    for (std::size_t i = first; i < last; ++i) {
        const Item& it = items[i];
        // A space never forces a break, so it may hang past the edge, and `i > start` keeps one
        // item on each line, so a glyph wider than the rectangle cannot loop forever. With a width
        // of 50 and advances of 10, "aaa bbb" overflows at its second b: the cut goes to item 4,
        // the first b, whose 10 pixels are then counted again for the new line.
        while (maxWidth > 0.0f && !it.space && i > start && width + it.glyph.advance > maxWidth) {
            const std::size_t cut = lastBreak > start ? lastBreak : i;
            out.push_back({start, cut, align});
            start = cut;
            lastBreak = 0;
            width = 0.0f;
            for (std::size_t k = start; k < i; ++k)
                width += items[k].glyph.advance;
        }
        width += it.glyph.advance;
        if (it.space) lastBreak = i + 1;
    }
    // Pushed even when first == last, so an empty source line keeps its place in the block.
    out.push_back({start, last, align});
}

// Measures every line before placing any, because a middle or lower block needs the total height
// to find its top. Screen y grows upwards, so `top` falls from line to line.
void place(const Scratch& s, const TextStyle& style, const Rect& rect, const FontMetrics& base,
           TextBlock& out) {
    float total = 0.0f;
    out.lines.reserve(s.lines.size());
    for (const Visual& v : s.lines) {
        PlacedLine line;
        float ascender = 0.0f, height = 0.0f;
        for (std::size_t i = v.begin; i < v.end; ++i) {
            ascender = std::max(ascender, s.items[i].ascender);
            height = std::max(height, s.items[i].lineHeight);
        }
        // A blank line has no item to take its metrics from, so it uses the label's base font.
        if (v.begin == v.end) {
            ascender = base.ascender;
            height = base.lineHeight;
        }
        // Trailing spaces are left out of the width, so centred and right-aligned lines line up by
        // their visible letters.
        std::size_t end = v.end;
        while (end > v.begin && s.items[end - 1].space)
            --end;
        for (std::size_t i = v.begin; i < end; ++i)
            line.width += s.items[i].glyph.advance;
        line.height = std::round(height);
        line.baseline = std::round(ascender);  // from the line's top, for now
        total += line.height;
        out.lines.push_back(line);
    }

    // The anchors are listed in rows of three, so MiddleRight, which is 5, gives 1.
    const int vertical = static_cast<int>(style.anchor) / 3;  // upper, middle, lower
    // In a rectangle from 0 to 100 with 40 of text, the top is at 100, 70 or 40.
    float top = vertical == 0   ? rect.max.y
                : vertical == 1 ? rect.center().y + total * 0.5f
                                : rect.min.y + total;
    top = std::round(top);
    for (std::size_t n = 0; n < s.lines.size(); ++n) {
        const Visual& v = s.lines[n];
        PlacedLine& line = out.lines[n];
        line.top = top;
        // The distance below the top becomes a screen position: top 100 and ascender 12 give 88.
        line.baseline = top - line.baseline;
        top -= line.height;
        const float left = v.align == HorizontalAlign::Left     ? rect.min.x
                           : v.align == HorizontalAlign::Center ? rect.center().x - line.width * 0.5f
                                                                : rect.max.x - line.width;
        line.left = std::round(left);
        float pen = line.left;
        for (std::size_t i = v.begin; i < v.end; ++i) {
            const Item& it = s.items[i];
            if (it.glyph.size.x > 0.0f && it.glyph.size.y > 0.0f) {
                PlacedGlyph g;
                // Only the quad is rounded; the pen keeps its fraction, so rounding errors do not
                // add up along the line.
                g.quad.min = {std::round(pen + it.glyph.offset.x), line.baseline + it.glyph.offset.y};
                g.quad.max = g.quad.min + it.glyph.size;
                g.uv = it.glyph.uv;
                g.color = it.color;
                g.baseline = line.baseline;
                g.italic = it.italic;
                out.glyphs.push_back(g);
            }
            pen += it.glyph.advance;
        }
    }
}

void layoutOnce(const RichTextLayout& text, const TextStyle& style, const Rect& rect, GlyphAtlas& atlas,
                TextBlock& out) {
    out.clear();
    Scratch& s = scratch();
    s.items.clear();
    s.lines.clear();
    const FontFace baseFace = style.bold ? FontFace::Bold : FontFace::Regular;
    const int basePx = pixels(style.pixelSize);
    const HorizontalAlign labelAlign = horizontalAlign(style.anchor);
    for (const TextLine& line : text.lines) {
        // The items of all lines share one vector, so this marks where the present line's begin.
        const std::size_t first = s.items.size();
        for (const TextRun& run : line.runs) {
            const FontFace face = run.bold || style.bold ? FontFace::Bold : FontFace::Regular;
            const int px = run.size ? pixels(*run.size * style.scale) : basePx;
            // A run whose face the atlas lacks adds no items, but its line still goes to wrap and
            // keeps its height.
            if (!atlas.hasFace(face)) continue;
            const FontMetrics m = atlas.metrics(face, px);
            Item item;
            item.color = run.resolvedColor(style.color);
            item.italic = run.italic || style.italic;
            item.ascender = m.ascender;
            item.lineHeight = m.lineHeight;
            for (std::size_t i = 0; i < run.text.size();) {
                char32_t cp = nextCodepoint(run.text, i);
                // A tab is laid out as one space, so a line may also break after it.
                if (cp == '\t') cp = ' ';
                item.space = cp == ' ';
                if (const Glyph* g = atlas.glyph(face, px, cp)) {
                    item.glyph = *g;
                    s.items.push_back(item);
                }
            }
        }
        wrap(s.items, first, s.items.size(), rect.width(), line.align.value_or(labelAlign), s.lines);
    }
    place(s, style, rect, atlas.metrics(baseFace, basePx), out);
}

}  // namespace

void layoutText(const RichTextLayout& text, const TextStyle& style, const Rect& rect, GlyphAtlas& atlas,
                TextBlock& out) {
    // A full atlas that starts over part way through moves glyphs laid out before; the second pass finds
    // them all in the fresh atlas.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::uint64_t generation = atlas.generation();
        layoutOnce(text, style, rect, atlas, out);
        if (atlas.generation() == generation) return;
    }
}

void layoutText(const std::string& text, const TextStyle& style, const Rect& rect, GlyphAtlas& atlas,
                TextBlock& out) {
    RichTextLayout& plain = scratch().plain;
    plain.lines.resize(1);
    std::size_t count = 0;
    std::size_t start = 0;
    auto addLine = [&](std::size_t end) {
        if (plain.lines.size() <= count) plain.lines.emplace_back();
        TextLine& line = plain.lines[count++];
        // An empty line gets no run, and so ends up as a blank line of base height.
        line.runs.resize(start < end ? 1 : 0);
        if (start < end) line.runs[0].text.assign(text, start, end - start);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        addLine(i);
        // A "\r\n" pair is one break: "a\r\nb" gives two lines, not three.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // The rest after the last break is a line even when empty, so "a\n" gives two lines.
    addLine(text.size());
    plain.lines.resize(count);
    layoutText(plain, style, rect, atlas, out);
}

void layoutLabel(const Text& label, const Rect& rect, Color color, float scale, GlyphAtlas& atlas,
                 TextBlock& out) {
    TextStyle style;
    style.pixelSize = label.fontSize * scale;
    style.scale = scale;
    style.color = color;
    style.bold = label.bold;
    style.italic = label.italic;
    style.anchor = label.alignment;
    if (label.kind() == GraphicKind::RichText)
        layoutText(static_cast<const RichText&>(label).layout(), style, rect, atlas, out);
    else
        layoutText(label.text, style, rect, atlas, out);
}

}  // namespace engine::ui
