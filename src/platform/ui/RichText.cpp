/*
 * Turns marked-up text into lines of styled runs in a single pass. The parser keeps the open
 * styles as counters and stacks; a recognised tag changes them, and each plain character is added
 * with the style in force at that moment. A tag that apply() refuses has only its '<' written out,
 * and scanning goes on with the next character, so the rest of it shows as text too. RichText
 * keeps the last result and parses again when its text differs.
 */
#include "platform/ui/RichText.h"

#include <cmath>

#include "platform/core/CharConv.h"

namespace engine::ui {
namespace {

// Longer than any tag we know, so a stray '<' in a long line is not searched to its end.
constexpr std::size_t kMaxTagLength = 32;
// A size tag above this is refused as malformed, so <size=1001> shows as text.
constexpr float kMaxSize = 1000.0f;

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::string_view unquoted(std::string_view v) {
    // Only a matching pair is stripped; a value with mixed or single quotes keeps them and then
    // fails to parse.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<Color> parseColor(std::string_view v) {
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {
        {"black", Color::black()},
        {"white", Color::white()},
        {"red", Color::red()},
        {"green", Color::green()},
        {"blue", Color::blue()},
        {"yellow", Color::rgba8(255, 255, 0)},
        {"orange", Color::rgba8(255, 128, 0)},
        {"purple", Color::rgba8(160, 32, 240)},
    };
    v = unquoted(v);
    for (const Named& n : kNames)
        if (equalsNoCase(v, n.name)) return n.color;
    // The length test comes first because front() must not be called on an empty value.
    if (v.size() < 2 || v.front() != '#') return std::nullopt;
    v.remove_prefix(1);
    // Alpha stays at 255 when only three channels are given.
    int channels[4] = {255, 255, 255, 255};
    if (v.size() == 3 || v.size() == 4) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            int d = hexDigit(v[i]);
            if (d < 0) return std::nullopt;
            // Multiplying by 17 repeats the digit, as the short form means: 'f' gives 255 and '8'
            // gives 136, the same as "88".
            channels[i] = d * 17;
        }
    } else if (v.size() == 6 || v.size() == 8) {
        for (std::size_t i = 0; i < v.size(); i += 2) {
            int hi = hexDigit(v[i]), lo = hexDigit(v[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            channels[i / 2] = hi * 16 + lo;
        }
    } else {
        return std::nullopt;
    }
    return Color::rgba8(channels[0], channels[1], channels[2], channels[3]);
}

std::optional<float> parseSize(std::string_view v) {
    v = unquoted(v);
    // A bare "px" is not stripped; it then fails as a number.
    if (v.size() > 2 && equalsNoCase(v.substr(v.size() - 2), "px")) v.remove_suffix(2);
    float size = 0.0f;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
    // from_chars stops at the first character it cannot use, so ptr must have reached the end:
    // "40px" gives 40, but "40abc" is refused.
    if (ec != std::errc() || ptr != v.data() + v.size() || v.empty()) return std::nullopt;
    if (!(size > 0.0f && size <= kMaxSize)) return std::nullopt;  // NaN fails too
    return size;
}

std::optional<HorizontalAlign> parseAlign(std::string_view v) {
    v = unquoted(v);
    if (equalsNoCase(v, "left")) return HorizontalAlign::Left;
    if (equalsNoCase(v, "center")) return HorizontalAlign::Center;
    if (equalsNoCase(v, "right")) return HorizontalAlign::Right;
    return std::nullopt;
}

// Good for one run() only, since the result is moved out and the open styles are not reset.
class Parser {
public:
    RichTextLayout run(std::string_view s) {
        out_.lines.emplace_back();
        std::size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            if (c == '\n') {
                newLine();
                ++i;
            } else if (c == '\r') {
                // "\r\n" and a lone '\r' are both one break
                newLine();
                i += (i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
            } else if (c == '<') {
                std::size_t length = tagLength(s.substr(i));
                // The body is the tag without its two brackets: "<b>" has length 3 and a body of
                // 1.
                if (length > 0 && apply(s.substr(i + 1, length - 2))) {
                    i += length;
                } else {
                    append('<');
                    ++i;
                }
            } else {
                append(c);
                ++i;
            }
        }
        return std::move(out_);
    }

private:
    // The length of a tag "<...>" at the front of `s` including both brackets, or 0 when there is none.
    static std::size_t tagLength(std::string_view s) {
        // The limit counts both brackets, so a tag of exactly 32 characters is still found.
        std::size_t limit = std::min(s.size(), kMaxTagLength);
        for (std::size_t j = 1; j < limit; ++j) {
            // "<>" is no tag. This also guarantees apply() a non-empty body, which its front()
            // call needs.
            if (s[j] == '>') return j >= 2 ? j + 1 : 0;
            if (s[j] == '<' || s[j] == '\n' || s[j] == '\r') return 0;
        }
        return 0;
    }

    // Applies a tag body ("b", "/color", "size=40"); false when it is no tag we know, so it shows as text.
    bool apply(std::string_view body) {
        bool closing = body.front() == '/';
        if (closing) body.remove_prefix(1);
        std::size_t eq = body.find('=');
        // Without '=' eq is npos and the name is the whole body. For "</>" the name is empty,
        // matches nothing and shows as text.
        std::string_view name = body.substr(0, eq);
        std::string_view value = eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
        bool hasValue = eq != std::string_view::npos;
        if (closing && hasValue) return false;

        if (equalsNoCase(name, "b") || equalsNoCase(name, "i")) {
            if (hasValue) return false;
            // A depth rather than a flag, so nested tags pair up: in "<b><b>x</b>y</b>" the y is
            // still bold.
            int& depth = lower(name.front()) == 'b' ? bold_ : italic_;
            if (!closing)
                ++depth;
            else if (depth > 0)
                --depth;
            return true;
        }
        if (equalsNoCase(name, "br")) {
            if (hasValue || closing) return false;
            newLine();
            return true;
        }
        if (equalsNoCase(name, "color")) return stacked(colors_, closing, hasValue, parseColor(value));
        if (equalsNoCase(name, "size")) return stacked(sizes_, closing, hasValue, parseSize(value));
        if (equalsNoCase(name, "align")) {
            if (!stacked(aligns_, closing, hasValue, parseAlign(value))) return false;
            // An alignment belongs to lines; it takes the line it opens on if nothing was written yet.
            TextLine& line = out_.lines.back();
            if (line.runs.empty()) line.align = currentAlign();
            return true;
        }
        return false;
    }

    // Opens or closes a tag that carries a value. Closing goes back to the enclosing value, so
    // after "<color=red>a<color=blue>b</color>" the text is red again. Closing with an empty stack
    // still returns true, which drops the tag from the output; an opening tag without a usable
    // value returns false and leaves the stack alone.
    template <class T>
    static bool stacked(std::vector<T>& stack, bool closing, bool hasValue, std::optional<T> value) {
        if (closing) {
            if (!stack.empty()) stack.pop_back();
            return true;
        }
        if (!hasValue || !value) return false;
        stack.push_back(*value);
        return true;
    }

    std::optional<HorizontalAlign> currentAlign() const {
        return aligns_.empty() ? std::nullopt : std::optional(aligns_.back());
    }

    void newLine() {
        out_.lines.emplace_back();
        out_.lines.back().align = currentAlign();
    }

    void append(char c) {
        TextRun style;
        style.bold = bold_ > 0;
        style.italic = italic_ > 0;
        if (!colors_.empty()) style.color = colors_.back();
        if (!sizes_.empty()) style.size = sizes_.back();
        auto& runs = out_.lines.back().runs;
        // A run is created only when a character is about to go into it, so no run stays empty.
        // Tags that change nothing do not split the text: "a<b></b>c" is one run, "ac".
        if (runs.empty() || !runs.back().sameStyle(style)) runs.push_back(std::move(style));
        runs.back().text += c;
    }

    RichTextLayout out_;
    int bold_ = 0;
    int italic_ = 0;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    std::vector<HorizontalAlign> aligns_;
};

}  // namespace

Color TextRun::resolvedColor(Color label) const {
    if (!color) return label;
    Color c = *color;
    // A run at alpha 0.5 under a label at 0.5 is drawn at 0.25; the label's red, green and blue do
    // not affect it.
    c.a *= label.a;
    return c;
}

std::string RichTextLayout::plainText() const {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        for (const TextRun& r : lines[i].runs)
            out += r.text;
    }
    return out;
}

RichTextLayout parseRichText(std::string_view source) {
    return Parser().run(source);
}

const RichTextLayout& RichText::layout() const {
    // The returned reference is to the stored layout, so a later call after a text change replaces
    // what it refers to.
    if (text != parsedSource_) {
        parsed_ = parseRichText(text);
        parsedSource_ = text;
    }
    return parsed_;
}

}  // namespace engine::ui
