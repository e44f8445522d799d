/*
 * Renders characters through FreeType into one shared coverage image and remembers where they
 * went. A lookup tries the cache first; on a miss it sets the face's size, renders, finds room
 * with place, copies the pixels in and stores the result. When no room is left, startOver empties
 * image and cache together and bumps the generation. nextCodepoint stands apart and decodes UTF-8
 * text one character at a time.
 */
#include "platform/ui/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "platform/core/Log.h"

namespace engine::ui {

struct GlyphAtlas::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int pixelSize = 0;
    std::unordered_map<int, FontMetrics> metrics;

    // The face belongs to its library, so it must go first. The checks cover an open that failed
    // part way.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    bool open(const std::string& path) {
        if (FT_Init_FreeType(&library) != 0) return false;
        return FT_New_Face(library, path.c_str(), 0, &face) == 0;
    }
    void setSize(int px) {
        if (px == pixelSize) return;
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
        pixelSize = px;
    }
};

namespace {

int clampSize(int px) {
    return std::clamp(px, 1, 256);
}

// The bold flag is bit 0, the size sits above it and the character starts at bit 16: 'A' (65) at
// 20 pixels is 65 * 65536 + 40 = 4259880, or 4259881 in bold. Sizes must be clamped first, so that
// they stay clear of the character's bits.
std::uint64_t glyphKey(FontFace face, int px, char32_t cp) {
    return static_cast<std::uint64_t>(cp) << 16 | static_cast<std::uint64_t>(px) << 1 |
           (face == FontFace::Bold ? 1u : 0u);
}

// Padding between glyphs, so that filtering at a glyph's edge never picks up its neighbour.
constexpr int kPad = 1;

}  // namespace

GlyphAtlas::GlyphAtlas(std::string regularPath, std::string boldPath, int size)
    : size_(std::max(size, 16)),
      pixels_(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_), 0) {
    const std::string* paths[2] = {&regularPath, &boldPath};
    for (int i = 0; i < 2; ++i) {
        auto face = std::make_unique<Face>();
        if (face->open(*paths[i])) {
            faces_[i] = std::move(face);
        } else {
            log::error("user-interface font missing or unreadable: " + *paths[i] +
                       " (its labels draw no text)");
        }
    }
}

GlyphAtlas::~GlyphAtlas() = default;

bool GlyphAtlas::hasFace(FontFace face) const {
    return faces_[face == FontFace::Bold ? 1 : 0] != nullptr;
}

FontMetrics GlyphAtlas::metrics(FontFace which, int pixelSize) {
    Face* face = faces_[which == FontFace::Bold ? 1 : 0].get();
    if (!face) return {};
    const int px = clampSize(pixelSize);
    auto it = face->metrics.find(px);
    if (it != face->metrics.end()) return it->second;
    face->setSize(px);
    const FT_Size_Metrics& m = face->face->size->metrics;
    FontMetrics out{static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.descender) / 64.0f,
                    static_cast<float>(m.height) / 64.0f};
    face->metrics.emplace(px, out);
    return out;
}

const Glyph* GlyphAtlas::glyph(FontFace which, int pixelSize, char32_t codepoint) {
    Face* face = faces_[which == FontFace::Bold ? 1 : 0].get();
    if (!face) return nullptr;
    const int px = clampSize(pixelSize);
    const std::uint64_t key = glyphKey(which, px, codepoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

    face->setSize(px);
    Glyph g;
    if (FT_Load_Char(face->face, codepoint, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        const FT_GlyphSlot slot = face->face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        int w = static_cast<int>(bitmap.width);
        const int h = static_cast<int>(bitmap.rows);
        // Set before room is sought, so a space or a glyph too large for the atlas still moves the
        // pen.
        g.advance = static_cast<float>(slot->advance.x) / 64.0f;
        int x = 0, y = 0;
        if (w > 0 && h > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            if (!place(w, h, x, y)) {
                startOver();
                if (!place(w, h, x, y)) w = 0;  // larger than the whole atlas: drawn as nothing
            }
            if (w > 0) {
                for (int r = 0; r < h; ++r) {
                    const std::uint8_t* src = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
                    // Flips the bitmap, whose first row is the top one, to suit an atlas with row
                    // 0 at the bottom: with y = 1 and h = 10, source row 0 goes to atlas row 10
                    // and source row 9 to row 1.
                    std::uint8_t* dst = &pixels_[static_cast<std::size_t>(y + h - 1 - r) * size_ + x];
                    std::copy(src, src + w, dst);
                }
                ++version_;
                const float s = static_cast<float>(size_);
                g.offset = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top - h)};
                g.size = {static_cast<float>(w), static_cast<float>(h)};
                g.uv = {x / s, y / s, (x + w) / s, (y + h) / s};
            }
        }
    }
    // Failed loads and empty glyphs are stored too, so they are not tried again on the next
    // lookup. Growth of the map does not move its elements, so the pointer holds until glyphs_ is
    // cleared.
    return &glyphs_.emplace(key, g).first->second;
}

bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    if (w + 2 * kPad > size_ || h + 2 * kPad > size_) return false;
    // A glyph that does not fit beside the others opens a new shelf above the tallest of them:
    // from shelfY_ 1 and height 12 the next starts at row 14, leaving row 13 empty.
    if (shelfX_ + w + kPad > size_) {
        shelfY_ += shelfHeight_ + kPad;
        shelfX_ = kPad;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPad > size_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPad;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

void GlyphAtlas::startOver() {
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    shelfX_ = shelfY_ = kPad;
    shelfHeight_ = 0;
    ++version_;
    ++generation_;
}

GlyphAtlas& glyphAtlas() {
    static GlyphAtlas atlas;
    return atlas;
}

char32_t nextCodepoint(const std::string& text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i++);
    if (c < 0x80) return c;
    const int extra = c >= 0xF8 ? -1 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Strips the length marker from the lead byte. For the bytes C3 A9, C3 leaves 3 and A9 adds
    // its low six bits, 41, so 3 * 64 + 41 = 233, which is U+00E9.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed, so the next call reads it afresh as a
        // possible lead byte.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = cp << 6 | (byte(i++) & 0x3F);
    }
    return cp;
}

}  // namespace engine::ui
