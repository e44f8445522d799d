/*
 * Turns shader names into compiled programs and caches the outcome, good or bad. A lookup maps the
 * name to a file, builds its passes and stores the entry; folded runs have a second cache. The
 * constructor installs Shader's support check, so merely asking about support can trigger a build.
 */
#include "platform/gl/ShaderLibrary.h"

#include "platform/core/Log.h"
#include "platform/render/Shader.h"

namespace engine::gl {

ShaderLibrary::Entry buildShaderFile(std::string_view path) {
    ShaderLibrary::Entry entry;
    StageSources first = stageSources(path, 0);
    if (!first.ok()) {
        entry.error = first.error;
        return entry;
    }
    entry.state = first.state;
    for (int p = 0; p < entry.state.passes; ++p) {
        // Pass 0 was already read to learn the pass count, so it is moved in here and only later
        // passes are read.
        StageSources s = p == 0 ? std::move(first) : stageSources(path, p);
        std::string error;
        std::string label = std::string(path) + (entry.state.passes > 1 ? " pass " + std::to_string(p) : "");
        auto program = s.ok() ? Program::build(s.vertex, s.fragment, label, &error, s.defaults) : nullptr;
        if (!program) {
            entry.error = s.ok() ? error : s.error;
            // One failed pass drops those already built, so an entry holds the full set or none.
            entry.passes.clear();
            return entry;
        }
        entry.passes.push_back(std::move(program));
    }
    return entry;
}

ShaderLibrary::ShaderLibrary() {
    Shader::setSupportCheck([this](const std::string& name) { return get(name).ok(); });
}

ShaderLibrary::~ShaderLibrary() {
    // The check captures this, so it has to go before the maps it reads.
    Shader::setSupportCheck(nullptr);
}

const ShaderLibrary::Entry& ShaderLibrary::get(std::string_view name) {
    if (auto it = entries_.find(name); it != entries_.end()) return it->second;
    Entry entry = buildShaderFile(shaderFileFor(name));
    if (!entry.ok()) log::error("shader '" + std::string(name) + "' cannot run here: " + entry.error);
    // Failures are stored too, which keeps the error to one line a name. Map nodes do not move, so
    // returned references survive later insertions.
    return entries_.emplace(std::string(name), std::move(entry)).first->second;
}

const Program* ShaderLibrary::pass(std::string_view name, int pass) {
    const Entry& e = get(name);
    if (!e.ok() || pass < 0 || pass >= static_cast<int>(e.passes.size())) return nullptr;
    return e.passes[static_cast<std::size_t>(pass)].get();
}

const Program* ShaderLibrary::folded(const std::vector<std::pair<std::string, int>>& passes) {
    // Order and pass number both count: A pass 0, then B pass 2, gives "A#0;B#2;".
    std::string key;
    for (const auto& [name, pass] : passes)
        key += name + "#" + std::to_string(pass) + ";";
    if (auto it = folded_.find(key); it != folded_.end()) return it->second.get();
    std::vector<std::pair<std::string, int>> files;
    for (const auto& [name, pass] : passes)
        files.emplace_back(shaderFileFor(name), pass);
    StageSources s = foldedSources(files);
    std::string error = s.error;
    std::unique_ptr<Program> program =
        s.ok() ? Program::build(s.vertex, s.fragment, "folded " + key, &error, s.defaults) : nullptr;
    // Not an error: the copies run one by one as they were asked for.
    if (!program) log::info("render: the passes " + key + " do not fold: " + error);
    // A null program is stored as well, so a run that does not fold is tried once.
    return folded_.emplace(std::move(key), std::move(program)).first->second.get();
}

}  // namespace engine::gl
