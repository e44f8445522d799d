/*
 * Checks the way from a string to placed glyphs: parseRichText splits tagged text into runs,
 * layoutText breaks and aligns the lines inside a rect, and a GlyphAtlas draws each glyph on
 * demand and supplies its size and its place in the texture. Most layout tests share glyphAtlas(),
 * while tests that watch the atlas itself create their own, so that earlier glyphs can't affect
 * its counters. Expected widths are measured with the same font rather than written down, and y
 * grows upwards, so later lines have smaller values.
 */
#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/GlyphAtlas.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Wide enough that the unwrapped tests get a new line only where the text has a break.
const Rect kWide{{0, 0}, {4000, 600}};

TextStyle style(float px = 40.0f, TextAnchor anchor = TextAnchor::UpperLeft) {
    TextStyle s;
    s.pixelSize = px;
    s.anchor = anchor;
    return s;
}

// Lays out plain text in a fresh block, so nothing is carried over from an earlier call.
TextBlock layout(const std::string& text, const Rect& rect, const TextStyle& s = style()) {
    TextBlock block;
    layoutText(text, s, rect, glyphAtlas(), block);
    return block;
}

// The same for tagged text: layoutText has an overload that takes the parsed runs.
TextBlock layoutRich(const std::string& text, const Rect& rect, const TextStyle& s = style()) {
    TextBlock block;
    layoutText(parseRichText(text), s, rect, glyphAtlas(), block);
    return block;
}

// Measures at the default style, so the result only fits layouts made at 40 pixels; at() throws if
// there is no line.
float widthOf(const std::string& text) {
    return layout(text, kWide).lines.at(0).width;
}

std::vector<float> lineWidths(const TextBlock& b) {
    std::vector<float> out;
    for (const PlacedLine& l : b.lines)
        out.push_back(l.width);
    return out;
}

TEST(GlyphAtlas, RasterisesAGlyphOnceAndItsPixelsAreInTheAtlas) {
    GlyphAtlas atlas;
    ASSERT_TRUE(atlas.hasFace(FontFace::Regular));
    ASSERT_TRUE(atlas.hasFace(FontFace::Bold));
    // Glyphs are kept by face, pixel size and character. Asking again returns the same pointer and
    // leaves the version alone, while the bold face and size 80 further down give glyphs of their
    // own.
    const Glyph* a = atlas.glyph(FontFace::Regular, 40, 'A');
    ASSERT_TRUE(a);
    const std::uint64_t version = atlas.version();
    EXPECT_EQ(atlas.glyph(FontFace::Regular, 40, 'A'), a);
    EXPECT_EQ(atlas.version(), version);  // nothing new was drawn
    EXPECT_GT(a->size.y, 20.0f);
    EXPECT_GT(a->advance, 20.0f);

    int lit = 0;
    // The uv holds the glyph's min corner in x and y and its max corner in z and w, as fractions
    // of the atlas; multiplying by the atlas size gives pixels, with the far edges exclusive.
    const int x0 = static_cast<int>(a->uv.x * atlas.width()), x1 = static_cast<int>(a->uv.z * atlas.width());
    const int y0 = static_cast<int>(a->uv.y * atlas.height()),
              y1 = static_cast<int>(a->uv.w * atlas.height());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            lit += atlas.pixels()[static_cast<std::size_t>(y * atlas.width() + x)] > 128;
    EXPECT_GT(lit, 40);
    // An "A" is wide at the bottom and pointed at the top: the atlas keeps the bitmap the right way up.
    auto rowCoverage = [&](int y) {
        int sum = 0;
        for (int x = x0; x < x1; ++x)
            sum += atlas.pixels()[static_cast<std::size_t>(y * atlas.width() + x)];
        return sum;
    };
    // Row y0 is the glyph's bottom. Both samples lie one row in from the edge, hence y1 - 2, as y1
    // itself is past the end.
    EXPECT_GT(rowCoverage(y0 + 1), rowCoverage(y1 - 2));

    const Glyph* bold = atlas.glyph(FontFace::Bold, 40, 'A');
    EXPECT_NE(bold, a);
    EXPECT_GT(bold->advance, a->advance);
    // Twice the size should be about twice as tall; 1.8 leaves room for rounding to whole pixels.
    EXPECT_GT(atlas.glyph(FontFace::Regular, 80, 'A')->size.y, a->size.y * 1.8f);
}

TEST(GlyphAtlas, AMissingFontIsAnErrorNamingItAndDrawsNoText) {
    // Must exist before the atlas, whose constructor reports the missing files.
    log::Capture log;
    GlyphAtlas atlas("/nowhere/Missing-Regular.ttf", "/nowhere/Missing-Bold.ttf");
    EXPECT_TRUE(log.contains(log::Level::Error, "/nowhere/Missing-Regular.ttf"));
    EXPECT_TRUE(log.contains(log::Level::Error, "/nowhere/Missing-Bold.ttf"));
    EXPECT_FALSE(atlas.hasFace(FontFace::Regular));
    EXPECT_EQ(atlas.glyph(FontFace::Regular, 40, 'A'), nullptr);
    TextBlock block;
    // Uses both faces and a line break, so layout meets a null glyph in each run and must skip it
    // without failing.
    layoutText(parseRichText("DIVE <b>now</b>\nsecond line"), style(), kWide, atlas, block);
    EXPECT_TRUE(block.glyphs.empty());
}

TEST(GlyphAtlas, AFullAtlasStartsOverAndTheLayoutStillPointsAtItsGlyphs) {
    GlyphAtlas atlas(kRegularFontPath, kBoldFontPath, 256);  // room for one alphabet of large glyphs
    TextBlock block;
    layoutText("abcdefghijklmnopqrstuvwxyz0123456789", style(48.0f), kWide, atlas, block);
    // The generation counts how often the atlas was emptied. A restart in the middle of a layout
    // makes places already handed out wrong, so layoutText has to fetch those glyphs again before
    // it returns.
    const std::uint64_t generation = atlas.generation();
    layoutText("ABCDEFGHIJKLMNOPQRSTUVWXYZ", style(48.0f), kWide, atlas, block);
    EXPECT_GT(atlas.generation(), generation);
    ASSERT_FALSE(block.glyphs.empty());
    // Exactly one restart: the 26 capitals fit into the emptied atlas, so the second attempt
    // doesn't overflow it.
    EXPECT_EQ(atlas.generation(), generation + 1);
    // The block was used for the 36 characters before, so 26 also shows that layoutText replaces
    // its contents.
    ASSERT_EQ(block.glyphs.size(), 26u);
    for (const PlacedGlyph& g : block.glyphs) {
        // every glyph's place in the atlas holds ink now
        int ink = 0;
        // A stale place would point at empty space or at parts of other glyphs; counting
        // well-covered pixels catches the empty ones.
        for (int y = static_cast<int>(g.uv.y * atlas.height()); y < static_cast<int>(g.uv.w * atlas.height());
             ++y)
            for (int x = static_cast<int>(g.uv.x * atlas.width());
                 x < static_cast<int>(g.uv.z * atlas.width()); ++x)
                ink += atlas.pixels()[static_cast<std::size_t>(y * atlas.width() + x)] > 128;
        EXPECT_GT(ink, 30);
    }
}

TEST(Utf8, DecodesMultiByteCharactersAndReplacesBrokenOnes) {
    // Sequences of one, two, three and four bytes, then a lead byte whose continuation is missing.
    const std::string text = "a\xC3\x97\xE2\x82\xAC\xF0\x9F\x90\x9F\xC3";  // a × € 🐟 and a cut-off byte
    std::vector<char32_t> got;
    // nextCodepoint moves i forward itself, and must do so for a broken byte too, or this loop
    // would not end.
    for (std::size_t i = 0; i < text.size();)
        got.push_back(nextCodepoint(text, i));
    EXPECT_EQ(got, (std::vector<char32_t>{U'a', U'\u00D7', U'\u20AC', U'\U0001F41F', U'\uFFFD'}));
}

// Sizes are given in words and spaces rather than pixels, so a case holds whatever the font's
// measurements are.
struct WrapCase {
    const char* name;
    std::string text;
    // the rect's width in widths of "aaaa" (w) and of a space (s): width = words * w + spaces * s + 1
    int words, spaces;
    // the lines expected, each as (words of "aaaa", spaces between them)
    std::vector<std::pair<int, int>> lines;
};

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, BreaksAtSpacesThatFitElseBetweenLetters) {
    const WrapCase& c = GetParam();
    // The space is measured as what it adds between two words.
    const float w = widthOf("aaaa"), s = widthOf("aaaa aaaa") - 2 * w;
    ASSERT_GT(s, 0.0f);
    // The extra pixel keeps float rounding from wrapping a line that just fits. The rect starts at
    // 100, so the check on the right edge below also covers the offset.
    const Rect rect{{100, 100}, {100 + c.words * w + c.spaces * s + 1, 700}};
    const TextBlock block = layout(c.text, rect);
    std::vector<float> expected;
    for (auto [words, spaces] : c.lines)
        expected.push_back(words * w + spaces * s);
    EXPECT_EQ(lineWidths(block), expected);
    for (const PlacedLine& line : block.lines)
        EXPECT_LE(line.left + line.width, rect.max.x);
}

// In the first case the width is two words and a space, so the third word moves down: {2, 1}, then
// {1, 0}. Spaces at a break add nothing to the line before it, and twelve letters in a one-word
// rect split four by four. The last argument turns each name into the test's name, so names must
// be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Text, Wrapping,
    ::testing::Values(WrapCase{"TwoWordsALine", "aaaa aaaa aaaa", 2, 1, {{2, 1}, {1, 0}}},
                      WrapCase{"OneWordALine", "aaaa aaaa aaaa", 2, 0, {{1, 0}, {1, 0}, {1, 0}}},
                      WrapCase{"TrailingSpacesDoNotCount", "aaaa   aaaa", 1, 1, {{1, 0}, {1, 0}}},
                      WrapCase{
                          "ALongWordBreaksBetweenLetters", "aaaaaaaaaaaa", 1, 0, {{1, 0}, {1, 0}, {1, 0}}},
                      WrapCase{"LineBreaksAlwaysBreak", "aaaa\naaaa", 5, 0, {{1, 0}, {1, 0}}},
                      WrapCase{"AnEmptyLineKeepsItsPlace", "aaaa\n\naaaa", 5, 0, {{1, 0}, {0, 0}, {1, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayout, LinesStackDownwardsOneLineHeightApart) {
    const TextBlock block = layout("aaaa\n\naaaa", kWide);
    ASSERT_EQ(block.lines.size(), 3u);
    const float h = block.lines[0].height;
    EXPECT_GT(h, 40.0f);  // DejaVu's line is taller than its size
    // The empty line takes the full height, so the third line lies two heights down.
    EXPECT_FLOAT_EQ(block.lines[1].baseline, block.lines[0].baseline - h);
    EXPECT_FLOAT_EQ(block.lines[2].baseline, block.lines[0].baseline - 2 * h);
    for (const PlacedGlyph& g : block.glyphs)  // glyphs sit on their line's baseline
        EXPECT_TRUE(g.baseline == block.lines[0].baseline || g.baseline == block.lines[2].baseline);
}

class Alignment : public ::testing::TestWithParam<TextAnchor> {};

TEST_P(Alignment, PlacesTheLineAndTheBlockAsTheAnchorSays) {
    const Rect rect{{200, 100}, {1200, 500}};
    const TextBlock block = layout("Depth 12.5 m", rect, style(40.0f, GetParam()));
    ASSERT_EQ(block.lines.size(), 1u);
    const PlacedLine& line = block.lines[0];
    // The anchors run row by row, three to a row from the top: MiddleRight is 5, so column 5 % 3 =
    // 2 and row 5 / 3 = 1.
    const int column = static_cast<int>(GetParam()) % 3, row = static_cast<int>(GetParam()) / 3;
    // Each entry is the line's distance from one possible alignment: left edge, centre, right
    // edge. Just the one the anchor picks has to be zero; the y values below do the same for top,
    // middle and bottom.
    const float x[3] = {line.left - rect.min.x, line.left + line.width * 0.5f - rect.center().x,
                        line.left + line.width - rect.max.x};
    const float y[3] = {line.top - rect.max.y, line.top - line.height * 0.5f - rect.center().y,
                        line.top - line.height - rect.min.y};
    // One pixel of tolerance leaves room for placing text on whole pixels.
    EXPECT_NEAR(x[column], 0.0f, 1.0f);
    EXPECT_NEAR(y[row], 0.0f, 1.0f);
    for (const PlacedGlyph& g : block.glyphs) {
        // A glyph's quad may reach slightly beyond the width its advance accounts for.
        EXPECT_GE(g.quad.min.x, rect.min.x - 2);
        EXPECT_LE(g.quad.max.x, rect.max.x + 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Text, Alignment,
                         ::testing::Values(TextAnchor::UpperLeft, TextAnchor::UpperCenter,
                                           TextAnchor::UpperRight, TextAnchor::MiddleLeft,
                                           TextAnchor::MiddleCenter, TextAnchor::MiddleRight,
                                           TextAnchor::LowerLeft, TextAnchor::LowerCenter,
                                           TextAnchor::LowerRight));

TEST(RichTextLayout, RunsKeepTheirColourSizeAndBoldAndALineItsAlignment) {
    // A 36-unit label on a canvas at half scale: 18 pixels, and a run's own size is scaled the same way.
    TextStyle s = style(18.0f, TextAnchor::UpperLeft);
    // pixelSize is already in pixels, so the scale matters for sizes written in tags: 72 * 0.5 =
    // 36, twice the label's 18, which is where the factor of 2 below comes from.
    s.scale = 0.5f;
    s.color = {1, 1, 1, 0.5f};
    const TextBlock block =
        layoutRich("<color=#ff0000>H</color>H<size=72>H</size><b>H</b>\n<align=right>H</align>", kWide, s);
    // Five letters, five glyphs: the line break yields none, so the last index is the second
    // line's letter.
    ASSERT_EQ(block.glyphs.size(), 5u);
    const PlacedGlyph &red = block.glyphs[0], &plain = block.glyphs[1], &big = block.glyphs[2],
                      &bold = block.glyphs[3], &right = block.glyphs[4];
    EXPECT_EQ(red.color, Color(1, 0, 0, 0.5f));  // the label's fade reaches the run's own colour
    EXPECT_EQ(plain.color, s.color);
    EXPECT_NEAR(big.quad.height(), plain.quad.height() * 2.0f, 2.0f);
    EXPECT_EQ(big.baseline, plain.baseline);  // one baseline for the whole line
    EXPECT_GT(bold.quad.width(), plain.quad.width());
    // The letter's ink stops a little short of its advance, so it ends near the edge rather than
    // on it.
    EXPECT_NEAR(right.quad.max.x, kWide.max.x, 4.0f);
    // the tall run makes its line taller, and the next line starts under it
    ASSERT_EQ(block.lines.size(), 2u);
    EXPECT_GT(block.lines[0].height, layout("H", kWide, s).lines[0].height * 1.8f);
    // Lines touch without a gap, so the tall run's height moves the next line down by the same
    // amount.
    EXPECT_EQ(block.lines[1].top, block.lines[0].top - block.lines[0].height);
    EXPECT_LT(right.baseline, block.lines[1].top);
}

TEST(RichTextLayout, ItalicRunsAreMarkedForTheLeanAndTheLabelsOwnStylesApply) {
    TextStyle s = style();
    // The label's bold covers runs that have no bold tag; "a" is compared with the same letter
    // from a regular label, where the bold face is wider.
    s.bold = true;
    const TextBlock block = layoutRich("a<i>b</i>", kWide, s);
    ASSERT_EQ(block.glyphs.size(), 2u);
    EXPECT_FALSE(block.glyphs[0].italic);
    EXPECT_TRUE(block.glyphs[1].italic);
    const TextBlock regular = layoutRich("a", kWide);
    EXPECT_GT(block.glyphs[0].quad.width(), regular.glyphs[0].quad.width());  // the label is bold
}

}  // namespace
