#pragma once
// Textures known by name. A user-interface sprite names its picture; content registers its pictures here
// at start-up and the renderer finds them when it draws. Adding under a name already known replaces it.

#include <map>
#include <string>
#include <string_view>

#include "platform/render/Texture.h"

namespace engine {

class TextureLibrary {
public:
    // Registers `texture` under its own name and returns it; an unnamed or null texture is not kept.
    TexturePtr add(TexturePtr texture);
    TexturePtr find(std::string_view name) const;  // null when nothing has that name
    bool contains(std::string_view name) const { return static_cast<bool>(find(name)); }
    std::size_t size() const { return byName_.size(); }
    void clear() { byName_.clear(); }

private:
    std::map<std::string, TexturePtr, std::less<>> byName_;
};

// The program's library; it outlives scenes, as the textures do.
TextureLibrary& textures();

}  // namespace engine
