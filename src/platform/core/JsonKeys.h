#pragma once
// JSON lets a key stand twice in one object and parsers keep the last without a word, so a hand edit
// that adds a line instead of changing one silently loses the value the editor was looking at. This
// finds such keys, for the readers to refuse them or to say which.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The path of the first key given twice in one object ("levels[2].fogDensity"; the key itself at the
// top level), or nothing when there is none or the text is not JSON (the parser says why then).
std::optional<std::string> firstDoubledKey(std::string_view json);

}  // namespace engine
