/*
 * Holds a shared pointer under each name, so a replaced or cleared texture lives on for those
 * still holding it.
 */
#include "platform/render/TextureLibrary.h"

namespace engine {

TexturePtr TextureLibrary::add(TexturePtr texture) {
    if (!texture || texture->name.empty()) return texture;
    byName_[texture->name] = texture;
    return texture;
}

TexturePtr TextureLibrary::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

TextureLibrary& textures() {
    static TextureLibrary library;
    return library;
}

}  // namespace engine
