/*
 * Reads a material's properties back, one map per value type, with a fallback standing in for a
 * name that was not set.
 */
#include "platform/render/Material.h"

namespace engine {
namespace {
// Uses find rather than operator[], so a read works on a const map and adds no entry.
template <class Map, class V>
V lookup(const Map& map, const std::string& key, V fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}
}  // namespace

float Material::getFloat(const std::string& property, float fallback) const {
    return lookup(floats_, property, fallback);
}
Vec4 Material::getVector(const std::string& property, Vec4 fallback) const {
    return lookup(vectors_, property, fallback);
}
Mat4 Material::getMatrix(const std::string& property) const {
    return lookup(matrices_, property, Mat4(1.0f));
}
Color Material::getColor(const std::string& property, Color fallback) const {
    return lookup(colors_, property, fallback);
}
TexturePtr Material::getTexture(const std::string& property) const {
    return lookup(textures_, property, TexturePtr());
}
Vec2 Material::getTextureOffset(const std::string& property) const {
    return lookup(textureOffsets_, property, Vec2(0.0f));
}
Vec2 Material::getTextureScale(const std::string& property) const {
    return lookup(textureScales_, property, Vec2(1.0f));
}
// Names are separate per type: after setFloat("x", 2) this is true for "x", yet getColor("x")
// still gives its fallback. An offset or scale alone counts too.
bool Material::hasProperty(const std::string& p) const {
    return floats_.count(p) || vectors_.count(p) || matrices_.count(p) || colors_.count(p) ||
           textures_.count(p) || textureOffsets_.count(p) || textureScales_.count(p);
}

}  // namespace engine
