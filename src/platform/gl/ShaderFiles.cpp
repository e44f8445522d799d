#include "platform/gl/ShaderFiles.h"

#include <algorithm>
#include <array>
#include <set>

#include "platform/core/CharConv.h"

namespace engine::gl {

// A linear search by exact path. The text comes back empty both for a missing file and for an
// empty one, so only `found` tells them apart.
std::string_view embeddedShader(std::string_view path, bool* found) {
    for (const EmbeddedFile& f : embeddedShaderFiles()) {
        if (f.path == path) {
            if (found) *found = true;
            return f.text;
        }
    }
    if (found) *found = false;
    return {};
}

std::string shaderFileFor(std::string_view shaderName) {
    return std::string(shaderName) + ".glsl";
}

std::vector<std::string_view> programFiles() {
    std::vector<std::string_view> out;
    for (const EmbeddedFile& f : embeddedShaderFiles())
        if (!f.path.starts_with("include/")) out.push_back(f.path);
    return out;
}

namespace {

// A carriage return is dropped at the end only, so lines ending in CR LF read like plain ones.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The whole text must be one number. from_chars takes neither a leading plus nor GLSL's f suffix,
// so both are skipped first: "+0.5f" is parsed as "0.5". Empty text fails.
bool number(std::string_view text, float& out) {
    text = trim(text);
    if (text.ends_with('f') || text.ends_with('F')) text.remove_suffix(1);
    const char* first = text.data();
    if (!text.empty() && text.front() == '+') ++first;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, out);
    return first != last && ec == std::errc() && end == last;
}

// The value of `uniform TYPE NAME = VALUE;` for the float and vector types; false for anything else.
bool initialValue(std::string_view type, std::string_view text, UniformDefault& out) {
    static constexpr std::array<std::string_view, 4> kTypes{"float", "vec2", "vec3", "vec4"};
    const auto kind = std::find(kTypes.begin(), kTypes.end(), type);
    if (kind == kTypes.end()) return false;
    // The place in kTypes gives the count: vec3 is at index 2, so 3 components.
    out.components = static_cast<int>(kind - kTypes.begin()) + 1;
    text = trim(text);
    if (out.components == 1) return number(text, out.value.x);
    // The constructor must be the declared type itself: a vec3 given as vec4(1.0) is refused.
    if (!text.starts_with(type) || !text.ends_with(')')) return false;
    text = trim(text.substr(type.size()));
    if (!text.starts_with('(')) return false;
    // Both brackets are known to be there by now, so cutting one character off each end leaves the
    // bare list.
    text = text.substr(1, text.size() - 2);
    std::vector<float> values;
    while (true) {
        const auto comma = text.find(',');
        float v = 0.0f;
        // Without a comma the substr takes all that is left. An empty piece, as after a trailing
        // comma, is no number and fails the whole value.
        if (!number(text.substr(0, comma), v)) return false;
        values.push_back(v);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    // As in GLSL, one number fills the vector: vec4(1.0) becomes four ones, while vec3(1.0, 2.0)
    // fails the count below.
    if (values.size() == 1) values.assign(static_cast<std::size_t>(out.components), values.front());
    if (values.size() != static_cast<std::size_t>(out.components)) return false;
    for (std::size_t i = 0; i < values.size(); ++i)
        out.value[static_cast<int>(i)] = values[i];
    return true;
}

// What is gathered over one expansion, nested includes included: they write to the same state,
// defaults and error. The transparent comparator lets `included` be searched with a string_view.
struct Expander {
    std::set<std::string, std::less<>> included;
    DrawState state;
    std::vector<UniformDefault> defaults;
    bool blendSet = false;
    // Tells a written `queue geometry` from the default, so that stageSources leaves a blended
    // shader's chosen queue alone.
    bool queueSet = false;
    std::string error;

    // Splits at the first space into a word and its value. A known word with a value not listed
    // for it, such as `cull on`, ends in the same error as an unknown word.
    void pragma(std::string_view words, std::string_view where) {
        const auto space = words.find(' ');
        const std::string_view key = trim(words.substr(0, space));
        const std::string_view value = space == std::string_view::npos ? "" : trim(words.substr(space + 1));
        if (key == "passes") {
            int n = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // The check on `end` refuses trailing characters, so "2x" does not pass as 2.
            if (ec != std::errc() || end != value.data() + value.size() || n < 1 || n > 16) {
                error = std::string(where) + ": '#pragma apnea passes' needs a count from 1 to 16";
                return;
            }
            state.passes = n;
        } else if (key == "cull" && value == "off") {
            state.cull = false;
        } else if (key == "blend" && (value == "alpha" || value == "add")) {
            state.blend = value == "alpha" ? Blend::Alpha : Blend::Add;
            blendSet = true;
        } else if (key == "zwrite" && value == "off") {
            state.depthWrite = false;
        } else if (key == "queue" && (value == "transparent" || value == "geometry")) {
            state.transparent = value == "transparent";
            queueSet = true;
        } else if (key == "grab" && value.empty()) {
            state.grab = true;
        } else if (key == "skipzero" && !value.empty()) {
            state.skipWhenZero = std::string(value);
        } else if (key == "paints" && !value.empty()) {
            state.paints = std::string(value);
        } else if (key == "placed" && value.empty()) {
            state.placed = true;
        } else if (key == "fold") {
            // The value may be empty here: the shader then folds with no condition on a material
            // float.
            state.fold = true;
            state.foldWhenZero = std::string(value);
        } else {
            error = std::string(where) + ": unknown '#pragma apnea " + std::string(words) + "'";
        }
    }

    void uniform(std::string_view line, const std::string& where, std::string& out) {
        std::optional<LiftedUniform> lifted = liftUniformValue(line);
        if (!lifted) {
            error = where + ": a uniform's initial value must be a number or vecN(numbers) of its type";
            return;
        }
        const std::string& name = lifted->value.name;
        // The first value met for a name is kept. Later declarations still lose their initialiser
        // in the text, but add no second default.
        if (std::none_of(defaults.begin(), defaults.end(), [&](const auto& d) { return d.name == name; }))
            defaults.push_back(lifted->value);
        out += lifted->declaration;
        out += '\n';
    }

    void expand(std::string_view path, std::string& out) {
        if (!error.empty() || included.count(path)) return;
        // Marked before its text is read, so files that include each other end instead of
        // recursing for ever.
        included.emplace(path);
        bool found = false;
        const std::string_view text = embeddedShader(path, &found);
        if (!found) {
            error = "no shader file '" + std::string(path) + "'";
            return;
        }
        int lineNo = 0;
        std::size_t at = 0;
        while (at <= text.size() && error.empty()) {
            const auto nl = text.find('\n', at);
            const std::string_view line =
                text.substr(at, nl == std::string_view::npos ? text.size() - at : nl - at);
            ++lineNo;
            const std::string_view t = trim(line);
            if (t.starts_with("#include")) {
                const auto open = t.find('"'), close = t.rfind('"');
                // With a single quote mark both searches find the same place, which the test below
                // refuses.
                if (open == std::string_view::npos || close <= open) {
                    error = std::string(path) + ":" + std::to_string(lineNo) + ": #include needs a \"file\"";
                    return;
                }
                // An error inside the included file lands in the shared `error`, which ends this
                // loop too.
                expand(t.substr(open + 1, close - open - 1), out);
                out += '\n';
            } else if (t.starts_with("#pragma apnea")) {
                pragma(trim(t.substr(13)), std::string(path) + ":" + std::to_string(lineNo));
                out += '\n';
            } else if (t.starts_with("uniform ") && line.find('=') != line.npos) {
                uniform(line, std::string(path) + ":" + std::to_string(lineNo), out);
            } else {
                out.append(line);
                out += '\n';
            }
            if (nl == std::string_view::npos) break;
            at = nl + 1;
        }
    }
};

}  // namespace

std::optional<LiftedUniform> liftUniformValue(std::string_view line) {
    const auto eq = line.find('=');
    const auto semicolon = line.find(';', eq);
    const std::string_view declared = trim(line.substr(0, eq));  // "uniform TYPE NAME"
    if (eq == line.npos || semicolon == line.npos || !declared.starts_with("uniform ")) return std::nullopt;
    // 7 is the length of "uniform". In "uniform vec4 _Color" the type starts at 8 and the last
    // blank is at 12; in "uniform vec4" that blank is at 7, before the type, so the missing name
    // is noticed.
    const auto typeAt = declared.find_first_not_of(" \t", 7);
    const auto nameAt = declared.find_last_of(" \t");
    if (typeAt == declared.npos || nameAt <= typeAt) return std::nullopt;
    LiftedUniform lifted;
    // A precision word would become part of the type here ("highp float"), which initialValue does
    // not know, so such a line is refused.
    const std::string_view type = trim(declared.substr(typeAt, nameAt - typeAt));
    if (!initialValue(type, line.substr(eq + 1, semicolon - eq - 1), lifted.value)) return std::nullopt;
    lifted.value.name = std::string(declared.substr(nameAt + 1));
    // Joins the part before the equals sign to the rest from the semicolon on, which keeps a
    // trailing note.
    lifted.declaration = std::string(declared) + std::string(line.substr(semicolon));
    return lifted;
}

namespace {
// GLSL wants #version ahead of any other code, so callers put this text first.
std::string versionLine(Dialect dialect) {
    // GLSL ES has no default precision for floats in the fragment stage; high everywhere keeps both
    // dialects computing alike.
    return dialect == Dialect::Es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                  : "#version 330 core\n";
}
}  // namespace

StageSources foldedSources(const std::vector<std::pair<std::string, int>>& passes, Dialect dialect) {
    StageSources s;
    // One expander for all: the files' shared includes come in once.
    Expander e;
    std::string body;
    for (std::size_t k = 0; k < passes.size() && e.error.empty(); ++k) {
        const std::string n = std::to_string(k);
        // Each file defines functions of the same two names; the defines rename them per pass,
        // foldUv_0, foldUv_1 and so on, so they can live in one program.
        body += "#define PASS " + std::to_string(passes[k].second) + "\n#define foldUv foldUv_" + n +
                "\n#define foldColor foldColor_" + n + "\n";
        e.state = DrawState{};
        e.expand(passes[k].first, body);
        if (e.error.empty() && (!e.state.fold || passes[k].second >= e.state.passes))
            e.error = passes[k].first + " pass " + std::to_string(passes[k].second) + " does not fold";
        body += "#undef PASS\n#undef foldUv\n#undef foldColor\n";
    }
    if (passes.empty()) e.error = "nothing to fold";
    if (!e.error.empty()) {
        s.error = e.error;
        return s;
    }
    std::string main = "#ifdef FRAGMENT_SHADER\nvoid main() {\n    vec2 uv = v_UV;\n";
    // Where the source is read: each pass's uv through the passes before it, the last one's first. Each
    // copy between them clamped its reads to its picture; so does the chain.
    for (std::size_t k = passes.size(); k-- > 0;)
        main += "    uv = foldUv_" + std::to_string(k) + "(uv);" +
                (k > 0 ? " uv = clamp(uv, 0.0, 1.0);\n" : "\n");
    main += "    vec4 c = texture(_MainTex, uv);\n";
    for (std::size_t k = 0; k < passes.size(); ++k)
        main += "    c = foldColor_" + std::to_string(k) + "(c);\n";
    main += "    fragColor = c;\n}\n#endif\n";
    s.defaults = std::move(e.defaults);
    const std::string head = versionLine(dialect) + "#define APNEA_FOLDED\n";
    // main comes after the body because it calls the functions defined there; its #ifdef keeps it
    // out of the vertex stage.
    s.vertex = head + "#define VERTEX_SHADER\n" + body + main;
    s.fragment = head + "#define FRAGMENT_SHADER\n" + body + main;
    return s;
}

StageSources stageSources(std::string_view path, int pass, Dialect dialect) {
    StageSources s;
    Expander e;
    std::string body;
    e.expand(path, body);
    if (!e.error.empty()) {
        s.error = e.error;
        return s;
    }
    s.state = e.state;
    s.defaults = std::move(e.defaults);
    // Alpha and additive shaders both go to the transparent queue unless the file names a queue.
    if (!e.queueSet && s.state.blend != Blend::Opaque) s.state.transparent = true;
    if (pass < 0 || pass >= s.state.passes) {
        s.error = std::string(path) + " has no pass " + std::to_string(pass);
        return s;
    }
    const std::string head = versionLine(dialect) + "#define PASS " + std::to_string(pass) + "\n";
    // #line keeps the compiler's line numbers close to the file's (includes shift them; the log names the
    // file).
    s.vertex = head + "#define VERTEX_SHADER\n#line 1\n" + body;
    s.fragment = head + "#define FRAGMENT_SHADER\n#line 1\n" + body;
    return s;
}

}  // namespace engine::gl
