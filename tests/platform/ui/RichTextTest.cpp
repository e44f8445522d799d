/*
 * Checks how parseRichText splits tagged text into lines of styled runs, and how a RichText label
 * keeps that result. describe flattens a layout into one short string, so the tables can pair a
 * source with its expected outcome and share a single test body. A seeded random test then covers
 * input no table lists, and the last tests look at colour resolving and at the label's stored
 * layout.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "platform/ui/RichText.h"
#include "support/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Rounds instead of truncating, so a channel parsed from 80 (128 / 255) prints as 80 again even if
// the float lands just under 128.
std::string hex(Color c) {
    char buf[16];
    auto ch = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", ch(c.r), ch(c.g), ch(c.b), ch(c.a));
    return buf;
}

// One line of text per parse: runs as "(style)text" joined by '|', lines by " // ", a line's own
// alignment as "[center]" in front.
std::string describe(const RichTextLayout& layout) {
    std::string out;
    for (std::size_t l = 0; l < layout.lines.size(); ++l) {
        const TextLine& line = layout.lines[l];
        if (l > 0) out += " // ";
        if (line.align) {
            // Indexed by the alignment's enum value, so the names must stay in the enum's order.
            const char* names[] = {"left", "center", "right"};
            out += std::string("[") + names[static_cast<int>(*line.align)] + "]";
        }
        for (std::size_t r = 0; r < line.runs.size(); ++r) {
            const TextRun& run = line.runs[r];
            if (r > 0) out += "|";
            std::string style;
            // Styles are added in a fixed order, bold, italic, colour, size, so the expected
            // strings don't depend on how the tags were nested.
            auto add = [&style](const std::string& s) { style += (style.empty() ? "" : ",") + s; };
            if (run.bold) add("b");
            if (run.italic) add("i");
            // Colour and size print only when the run has its own; their absence means the run
            // takes the label's value.
            if (run.color) add(hex(*run.color));
            if (run.size) add(std::to_string(static_cast<int>(*run.size)));
            if (!style.empty()) out += "(" + style + ")";
            out += run.text;
        }
    }
    return out;
}

// One source and the description expected for it. Both are C strings, so a source with a zero byte
// would end early; the random test covers those with std::string.
struct Case {
    const char* source;
    const char* expected;
};

// GoogleTest finds this through the argument's namespace and names the failing source with it;
// otherwise it would print the struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << '"' << c.source << '"';
}

// Shared by the tables below, each of which runs the same test body under its own prefix.
class RichTextParsing : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextParsing, GivesRunsAndLines) {
    EXPECT_EQ(describe(parseRichText(GetParam().source)), GetParam().expected);
}

// Short colours double each digit (#abc8 is AABBCC88), and a colour without alpha is opaque. Tags
// nest like a stack: after green closes inside red, "c" is red again. Neighbouring text of equal
// style joins into one run, and an unclosed tag lasts to the end.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextParsing,
    ::testing::Values(Case{"plain", "plain"}, Case{"", ""}, Case{"<b>bold</b> text", "(b)bold| text"},
                      Case{"<i>it</i>", "(i)it"}, Case{"<b><i>both</i></b>", "(b,i)both"},
                      Case{"<color=#FF0000>red</color>", "(#FF0000FF)red"},
                      Case{"<color=#00FF0080>half</color>", "(#00FF0080)half"},
                      Case{"<COLOR=#abc>x</Color>", "(#AABBCCFF)x"}, Case{"<color=#abc8>x", "(#AABBCC88)x"},
                      Case{"<color=red>r</color>", "(#FF0000FF)r"},
                      Case{"<color=\"#0000FF\">q</color>", "(#0000FFFF)q"},
                      Case{"<size=40>big</size> small", "(40)big| small"}, Case{"<size=40px>x", "(40)x"},
                      Case{"<color=#FF0000>a<color=#00FF00>b</color>c</color>d",
                           "(#FF0000FF)a|(#00FF00FF)b|(#FF0000FF)c|d"},
                      Case{"<b>a</b><b>b</b>", "(b)ab"},  // same style, one run
                      Case{"<b>open to the end", "(b)open to the end"}));

// A carriage return with a line feed is one break, and each alone is one too. Open styles carry
// over a break. Alignment belongs to a whole line and is taken at its start: in
// "x<align=right>y\nz" the first line already has text, so just "z" is aligned right.
INSTANTIATE_TEST_SUITE_P(Lines, RichTextParsing,
                         ::testing::Values(Case{"STONED!\n+0.2 XP", "STONED! // +0.2 XP"},
                                           Case{"a<br>b", "a // b"}, Case{"a\r\nb\rc", "a // b // c"},
                                           Case{"\n", " // "}, Case{"<b>a\nb</b>", "(b)a // (b)b"},
                                           Case{"<align=center>mid\nnext</align>\nlast",
                                                "[center]mid // [center]next // last"},
                                           Case{"x<align=right>y\nz", "xy // [right]z"}));

// Whatever a designer or a player's name puts between angle brackets, it shows as typed unless it is a
// tag we know, written correctly.
INSTANTIATE_TEST_SUITE_P(
    Malformed, RichTextParsing,
    ::testing::Values(Case{"<color=#12>x", "<color=#12>x"}, Case{"<color=#GGGGGG>x", "<color=#GGGGGG>x"},
                      Case{"<color>x", "<color>x"}, Case{"<color=>x", "<color=>x"}, Case{"<b", "<b"},
                      Case{"a < b > c", "a < b > c"}, Case{"<unknown>x</unknown>", "<unknown>x</unknown>"},
                      Case{"<size=abc>x", "<size=abc>x"}, Case{"<size=0>x", "<size=0>x"},
                      Case{"<size=-5>x", "<size=-5>x"}, Case{"<size=99999>x", "<size=99999>x"},
                      Case{"<size=nan>x", "<size=nan>x"}, Case{"<>", "<>"}, Case{"</>", "</>"},
                      Case{"<b=1>x", "<b=1>x"}, Case{"</b=1>x", "</b=1>x"}, Case{"<<b>>", "<|(b)>"},
                      Case{"<align=middle>x", "<align=middle>x"}, Case{"<b\n>x", "<b // >x"},
                      Case{"<color=#FF0000 extra>x", "<color=#FF0000 extra>x"}));

// Closing tags with nothing open are dropped rather than shown.
INSTANTIATE_TEST_SUITE_P(Unbalanced, RichTextParsing,
                         ::testing::Values(Case{"</b>x", "x"}, Case{"</b></i><b><i>x", "(b,i)x"},
                                           Case{"</color></size><size=20>x", "(20)x"},
                                           Case{"x</color></size></i></align>", "x"},
                                           Case{"<b>a</b></b>b", "(b)a|b"},
                                           Case{"<i><b>a</i>b</b>c", "(b,i)a|(b)b|c"}));

TEST(RichText, ALongRunWithoutAClosingBracketStaysText) {
    // No known tag is this long, so the brackets stay too and 202 characters come back.
    std::string source = "<" + std::string(200, 'a') + ">";
    EXPECT_EQ(parseRichText(source).plainText(), source);
}

// A few thousand strings made of tag fragments and arbitrary bytes: parsing never fails, never makes
// text up, and leaves text without brackets exactly as it was.
TEST(RichText, AnyInputParses) {
    // The zero byte needs the counted constructor, since "\0" as a literal would give an empty
    // string.
    const std::string fragments[] = {
        "<",       ">",    "/",     "b",      "i",  "color",    "=",
        "#FF0000", "#abc", "size",  "12",     "\n", "\r",       "x",
        " ",       "br",   "align", "center", "\"", "\xc3\xa9", std::string(1, '\0')};
    // The fixed seed and plain remainders, rather than library distributions, give the same
    // strings on every platform, so a failure can be repeated.
    std::mt19937 rng(1234);
    for (int n = 0; n < 3000; ++n) {
        std::string source;
        int parts = static_cast<int>(rng() % 24);
        for (int k = 0; k < parts; ++k) {
            // About one part in five is a raw byte, which often makes the UTF-8 invalid.
            if (rng() % 5 == 0)
                source += static_cast<char>(rng() % 256);
            else
                source += fragments[rng() % std::size(fragments)];
        }
        RichTextLayout layout = parseRichText(source);
        // Even empty input has one line, so callers may read lines[0]; a line may have no runs,
        // but a run is never empty.
        ASSERT_FALSE(layout.lines.empty()) << source;
        std::size_t shown = 0;
        for (const TextLine& line : layout.lines) {
            for (const TextRun& run : line.runs) {
                ASSERT_FALSE(run.text.empty()) << source;
                shown += run.text.size();
            }
        }
        // Tags and line breaks aren't counted as shown, so the sum may fall below the source's
        // size but must not exceed it.
        ASSERT_LE(shown, source.size()) << source;
        // Without '<' no tag can begin. Sources with a carriage return are left out because it
        // turns into a line break, and plainText gives that back as a line feed.
        if (source.find('<') == std::string::npos && source.find('\r') == std::string::npos) {
            ASSERT_EQ(layout.plainText(), source);
        }
    }
}

TEST(RichText, RunColoursFadeWithTheLabel) {
    RichTextLayout layout = parseRichText("a<color=#FF000080>b");
    Color label{1.0f, 1.0f, 1.0f, 0.5f};
    // A run without its own colour takes the label's whole colour. One that has its own keeps its
    // red, green and blue and multiplies the alphas: 128 / 255 * 0.5 is about 0.25.
    EXPECT_EQ(layout.lines[0].runs[0].resolvedColor(label), label);
    Color red = layout.lines[0].runs[1].resolvedColor(label);
    EXPECT_FLOAT_EQ(red.r, 1.0f);
    EXPECT_FLOAT_EQ(red.g, 0.0f);
    EXPECT_NEAR(red.a, 128.0f / 255.0f * 0.5f, 1e-6f);
}

// RichText is added to a scene object here, so these tests need the fixture, unlike the parsing
// ones.
struct RichTextLabel : ui_testing::UiFixture {};

TEST_F(RichTextLabel, ParsesAgainOnlyAfterTheTextChanges) {
    auto& label = box("FeedbackText", 0, 0, 400, 100).addComponent<RichText>();
    label.text = "<b>SPINE SHOT!</b>\n+0.1 XP";
    const RichTextLayout* first = &label.layout();
    EXPECT_EQ(describe(*first), "(b)SPINE SHOT! // +0.1 XP");
    EXPECT_EQ(&label.layout(), first);
    label.setAlpha(0.25f);  // fading leaves the parse alone
    EXPECT_EQ(describe(label.layout()), "(b)SPINE SHOT! // +0.1 XP");
    // Assigning the text is enough: nothing else is called before layout() gives the new result,
    // and the alpha set earlier survives the change.
    label.text = "STONED!";
    EXPECT_EQ(describe(label.layout()), "STONED!");
    EXPECT_FLOAT_EQ(label.alpha(), 0.25f);
}

}  // namespace
