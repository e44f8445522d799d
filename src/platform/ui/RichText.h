#pragma once
// A label whose text carries markup: <b>, <i>, <color=#RRGGBB> or #RRGGBBAA (also #RGB, #RGBA and a few
// names), <size=N>, <align=left|center|right>, <br> and line breaks.
//
// Markup is forgiving, the way designers and players expect: an unknown or malformed tag is shown as the
// text it is, a known closing tag with nothing open is dropped, and tags still open at the end simply
// run to the end. No input makes the parser fail.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Text.h"

namespace engine::ui {

struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;  // the label's colour when absent
    std::optional<float> size;   // the label's font size when absent

    // The colour drawn: the run's own, its alpha scaled by the label's so that fading the label fades
    // every run.
    Color resolvedColor(Color label) const;
    bool sameStyle(const TextRun& o) const {
        return bold == o.bold && italic == o.italic && color == o.color && size == o.size;
    }
};

struct TextLine {
    std::vector<TextRun> runs;             // never empty runs; an empty line has none
    std::optional<HorizontalAlign> align;  // the label's alignment when absent
};

struct RichTextLayout {
    std::vector<TextLine> lines;    // at least one
    std::string plainText() const;  // the shown characters, lines joined by '\n'
};

RichTextLayout parseRichText(std::string_view source);

class RichText : public Text {
public:
    GraphicKind kind() const override { return GraphicKind::RichText; }
    // The parsed text, parsed again only when `text` has changed.
    const RichTextLayout& layout() const;

private:
    mutable std::string parsedSource_;
    mutable RichTextLayout parsed_ = parseRichText({});
};

}  // namespace engine::ui
