#pragma once
// The user interface's font: DejaVu Sans (bold for <b>) rasterised by FreeType into one coverage atlas,
// glyph by glyph as labels first need them, at the pixel size they are drawn at, so text stays crisp at
// every window size. Plain data: the renderer uploads the atlas whenever its version moves.
//
// A missing font file is an error line naming it; labels in that face then draw nothing, and nothing fails.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace engine::ui {

enum class FontFace { Regular, Bold };

inline constexpr const char* kRegularFontPath = APNEA_FONT_DIR "/DejaVuSans.ttf";
inline constexpr const char* kBoldFontPath = APNEA_FONT_DIR "/DejaVuSans-Bold.ttf";

// One glyph at one pixel size, in pixels with y up.
struct Glyph {
    Vec2 offset{0.0f};  // from the pen on the baseline to the bitmap's bottom-left corner
    Vec2 size{0.0f};    // of the bitmap; zero for a space
    float advance = 0.0f;
    Vec4 uv{0.0f};  // the bitmap in the atlas: min u, min v, max u, max v
};

// The vertical measures of a face at a pixel size.
struct FontMetrics {
    float ascender = 0.0f;    // above the baseline
    float descender = 0.0f;   // below it (negative)
    float lineHeight = 0.0f;  // from one baseline to the next
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(std::string regularPath = kRegularFontPath, std::string boldPath = kBoldFontPath,
                        int size = 1024);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    bool hasFace(FontFace face) const;
    // Sizes are clamped to 1 to 256 pixels. Zero metrics without the face.
    FontMetrics metrics(FontFace face, int pixelSize);
    // Rasterised into the atlas on first use; null without the face. A character the font lacks gets the
    // font's own missing-glyph box. The pointer stays valid until the atlas next starts over.
    const Glyph* glyph(FontFace face, int pixelSize, char32_t codepoint);

    // One byte of coverage a pixel, row 0 at the bottom.
    int width() const { return size_; }
    int height() const { return size_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Bumped whenever pixels change.
    std::uint64_t version() const { return version_; }
    // Bumped when a full atlas starts over: every glyph handed out before is gone, so a caller that
    // laid text out in the meantime lays it out again.
    std::uint64_t generation() const { return generation_; }
    std::size_t glyphCount() const { return glyphs_.size(); }

private:
    struct Face;
    bool place(int w, int h, int& x, int& y);
    void startOver();

    std::unique_ptr<Face> faces_[2];
    int size_;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    std::uint64_t version_ = 1;
    std::uint64_t generation_ = 0;
};

// The program's atlas over the system's DejaVu Sans, opened on first use.
GlyphAtlas& glyphAtlas();

// The next code point of UTF-8 text at `i`, moving `i` past it; a malformed byte reads as U+FFFD.
char32_t nextCodepoint(const std::string& text, std::size_t& i);

}  // namespace engine::ui
