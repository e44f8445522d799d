#include "platform/gl/ShaderFiles.h"

#include <charconv>
#include <set>

namespace engine::gl {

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

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

struct Expander {
    std::set<std::string, std::less<>> included;
    DrawState state;
    bool blendSet = false;
    bool queueSet = false;
    std::string error;

    void pragma(std::string_view words, std::string_view where) {
        const auto space = words.find(' ');
        const std::string_view key = trim(words.substr(0, space));
        const std::string_view value = space == std::string_view::npos ? "" : trim(words.substr(space + 1));
        if (key == "passes") {
            int n = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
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
        } else {
            error = std::string(where) + ": unknown '#pragma apnea " + std::string(words) + "'";
        }
    }

    void expand(std::string_view path, std::string& out) {
        if (!error.empty() || included.count(path)) return;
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
                if (open == std::string_view::npos || close <= open) {
                    error = std::string(path) + ":" + std::to_string(lineNo) + ": #include needs a \"file\"";
                    return;
                }
                expand(t.substr(open + 1, close - open - 1), out);
                out += '\n';
            } else if (t.starts_with("#pragma apnea")) {
                pragma(trim(t.substr(13)), std::string(path) + ":" + std::to_string(lineNo));
                out += '\n';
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

StageSources stageSources(std::string_view path, int pass) {
    StageSources s;
    Expander e;
    std::string body;
    e.expand(path, body);
    if (!e.error.empty()) {
        s.error = e.error;
        return s;
    }
    s.state = e.state;
    if (!e.queueSet && s.state.blend != Blend::Opaque) s.state.transparent = true;
    if (pass < 0 || pass >= s.state.passes) {
        s.error = std::string(path) + " has no pass " + std::to_string(pass);
        return s;
    }
    const std::string head = "#version 330 core\n#define PASS " + std::to_string(pass) + "\n";
    // #line keeps the compiler's line numbers close to the file's (includes shift them; the log names the
    // file).
    s.vertex = head + "#define VERTEX_SHADER\n#line 1\n" + body;
    s.fragment = head + "#define FRAGMENT_SHADER\n#line 1\n" + body;
    return s;
}

}  // namespace engine::gl
